#pragma once
// The desktop help panel: lists the controls and the action camera's preset; the F key steps
// through the presets, wrapping to "Random Presets" (which uses the first).

#include <string>

#include "platform/core/core.h"

class HowTo : public engine::Component {
public:
    std::string presetname = "Random Presets";
    // The text of the panel, refreshed each interface pass.
    std::string helpText;
    // Where the panel sits and how large it is, in pixels.
    static constexpr float kX = 20, kY = 20, kWidth = 300, kHeight = 170;

    void OnGUI() override;

    static void Reflect(engine::TypeBuilder<HowTo>& t) { t.Field("presetname", &HowTo::presetname); }
};
