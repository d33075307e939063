// Fuzzing the scene list: the input is scenes.json, read by an engine as it starts, which then
// looks a scene up and requests a load as the game does.

#include <cstddef>
#include <cstdint>

#include "fuzz_file.h"
#include "platform/core/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteInput("scenes/scenes.json", data, size);
    engine::Engine engine(fuzz::ScratchDir().string());
    for (const std::string& name : engine.SceneList())
        if (engine.BuildIndexOf(name) < 0) __builtin_trap();  // a listed name must be found
    if (!engine.SceneList().empty()) engine.RequestLoad(0);
    engine.Step(0.02f);
    return 0;
}
