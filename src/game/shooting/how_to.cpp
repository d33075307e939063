/*
 * Rebuilds the help text on each interface pass and, on F, steps the action camera to its next
 * preset.
 */
#include "game/shooting/how_to.h"

#include "game/shooting/as_action_camera.h"
#include "platform/input/input.h"

void HowTo::OnGUI() {
    helpText =
        "Hold a finger (or the left mouse button) on the field to raise the scope\n"
        "Drag to aim, lift to fire\n"
        "F: next camera preset\n" +
        presetname;
    if (!engine::Input::GetKeyDown(engine::KeyCode::F)) return;
    AS_ActionCamera* cam = gameObject().GetEngine().FindObjectOfType<AS_ActionCamera>();
    if (!cam) return;
    cam->PresetIndex += 1;
    presetname = "Preset " + std::to_string(cam->PresetIndex);
    // With three presets, the step from 2 reaches 3 and falls back to -1; the next press gives 0.
    if (cam->PresetIndex >= static_cast<int32_t>(cam->ActionPresets.size())) {
        cam->PresetIndex = -1;
        presetname = "Random Presets";
    }
}
