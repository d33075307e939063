#pragma once
// One of the player's settings as a slider: shows the stored value (or the default) each time
// it is shown, and writes the float key at once on every change, with the value as text.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class SettingSlider : public engine::Component {
public:
    std::string key;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float defaultValue = 1.0f;
    // Shows the value: times `scale`, with `decimals` digits, put where `format` says "{}".
    engine::Ref<engine::Text> valueText;
    std::string format = "{}";
    float scale = 1.0f;
    int32_t decimals = 2;

    // The slider on this object.
    engine::Slider* Control() const { return GetComponent<engine::Slider>(); }
    // The text valueText shows for v.
    std::string Format(float v) const;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<SettingSlider>& t);

private:
    void OnValueChanged(float v);
    void ShowText(float v);
    engine::Ref<engine::Slider> listened_;
};
