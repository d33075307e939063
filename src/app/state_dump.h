#pragma once
// JSON views of the running game for the headless runner and tools.

#include "platform/core/core.h"
#include "platform/prefs/prefs.h"

namespace app {

// The frame, the time, the active scene and every preference key with its value.
engine::DataValue DumpState(engine::Engine& engine);
// One object: its flags, transform, and every component with its registered fields.
engine::DataValue DumpObject(const engine::GameObject& go);
// A preference value as a number or a text.
engine::DataValue PrefValue(const engine::PrefEntry& entry);

}  // namespace app
