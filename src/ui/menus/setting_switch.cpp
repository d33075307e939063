/*
 * Keeps the switch's state in on_: enabling loads it from the store, and Flip inverts it, saves it
 * and redraws. The button is listened to only while this component is enabled.
 */
#include "ui/menus/setting_switch.h"

#include "game/play/visibility.h"
#include "platform/prefs/prefs.h"
#include "ui/menus/stored_setting.h"

void SettingSwitch::Flip() {
    on_ = !on_;
    engine::PlayerPrefs::SetInt(key, on_ ? 1 : 0);
    Show();
}

void SettingSwitch::OnEnable() {
    // Any non-zero default counts as on, which keeps it within the 0 to 1 range asked for.
    on_ = StoredSetting(key, defaultValue != 0 ? 1 : 0, 0, 1, "SettingSwitch on '" + gameObject().Path() + "'") == 1;
    Show();
    if (engine::Button* button = GetComponent<engine::Button>()) {
        button->onClick.Add(this, &SettingSwitch::Flip);
        listened_.Reset(button);
    }
}

void SettingSwitch::OnDisable() {
    // Pairs with the Add in OnEnable; without it, a second showing could flip twice per press.
    if (engine::Button* button = listened_.Get()) button->onClick.Remove(this, &SettingSwitch::Flip);
    listened_.Reset(nullptr);
}

void SettingSwitch::Show() {
    SetVisible(onLook, on_);
    SetVisible(offLook, !on_);
}

void SettingSwitch::Reflect(engine::TypeBuilder<SettingSwitch>& t) {
    t.Field("key", &SettingSwitch::key)
        .Field("defaultValue", &SettingSwitch::defaultValue)
        .Field("onLook", &SettingSwitch::onLook)
        .Field("offLook", &SettingSwitch::offLook)
        .Method("Flip", &SettingSwitch::Flip);
}
