#pragma once
// One of the player's on/off settings as a switch: a press on the button on its object flips
// it and writes the integer key (1 on, 0 off) at once; each time it is shown it shows the
// stored value, or the default.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class SettingSwitch : public engine::Component {
public:
    std::string key;
    int32_t defaultValue = 0;
    // The looks of the two states; only the current one shows.
    engine::Ref<engine::GameObject> onLook;
    engine::Ref<engine::GameObject> offLook;

    // Flips the switch; the button on this object calls it.
    void Flip();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<SettingSwitch>& t);

private:
    void Show();
    bool on_ = false;
    engine::Ref<engine::Button> listened_;
};
