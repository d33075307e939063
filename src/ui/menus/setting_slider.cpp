/*
 * Shows a stored float on a slider and saves the player's changes. Enabling reads the value,
 * prepares the slider and then starts listening; from there each change goes through
 * OnValueChanged to the store and the text. Disabling stops listening, so repeated showings do not
 * stack handlers.
 */
#include "ui/menus/setting_slider.h"

#include <cstdio>

#include "platform/prefs/prefs.h"
#include "ui/menus/stored_setting.h"

std::string SettingSlider::Format(float v) const {
    char number[32];
    // Digits are held to 0 to 6. With scale 100, decimals 0 and format "{}%", a value of 0.75
    // reads "75%".
    std::snprintf(number, sizeof number, "%.*f", decimals < 0 ? 0 : decimals > 6 ? 6 : decimals, v * scale);
    std::string out = format;
    const size_t at = out.find("{}");
    // Only the first "{}" is replaced; a format without one gets the number at its end.
    return at == std::string::npos ? out + number : out.replace(at, 2, number);
}

void SettingSlider::OnEnable() {
    engine::Slider* slider = Control();
    const float v = StoredSetting(key, defaultValue, minValue, maxValue, "SettingSlider on '" + gameObject().Path() + "'");
    if (slider) {
        slider->minValue = minValue;
        slider->maxValue = maxValue;
        // Set after the range, without notifying and before listening, so that merely showing the
        // page does not write the default into the store.
        slider->SetValueWithoutNotify(v);
        slider->onValueChanged.Add(this, &SettingSlider::OnValueChanged);
        listened_.Reset(slider);
    }
    ShowText(v);
}

void SettingSlider::OnDisable() {
    // Uses the remembered slider, so the handler comes off the same one it was added to.
    if (engine::Slider* slider = listened_.Get()) slider->onValueChanged.Remove(this, &SettingSlider::OnValueChanged);
    listened_.Reset(nullptr);
}

void SettingSlider::OnValueChanged(float v) {
    engine::PlayerPrefs::SetFloat(key, v);
    ShowText(v);
}

void SettingSlider::ShowText(float v) {
    if (engine::Text* t = valueText.Get()) t->text = Format(v);
}

void SettingSlider::Reflect(engine::TypeBuilder<SettingSlider>& t) {
    t.Field("key", &SettingSlider::key)
        .Field("minValue", &SettingSlider::minValue)
        .Field("maxValue", &SettingSlider::maxValue)
        .Field("defaultValue", &SettingSlider::defaultValue)
        .Field("valueText", &SettingSlider::valueText)
        .Field("format", &SettingSlider::format)
        .Field("scale", &SettingSlider::scale)
        .Field("decimals", &SettingSlider::decimals);
}
