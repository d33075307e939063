#pragma once
// The settings page's sound toggle: switches the master volume between 1 and 0. The choice lasts
// for the run only; every start begins with sound on.

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Sound_Pref : public engine::Component {
public:
    static inline bool Sound = true;

    engine::Ref<engine::Image> Sound_Btn;  // not used
    engine::Ref<engine::GameObject> Sound_Off, Sound_On;

    // Bound to the toggle's button.
    void Btn_SoundClick();

    void Start() override;
    static void Reflect(engine::TypeBuilder<Sound_Pref>& t);

private:
    void Show(bool on);
};
