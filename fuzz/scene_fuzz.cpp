// Fuzzing the scene loader: the input is a scene file, read and checked with every type of
// the game registered, as a load reads it.

#include <cstddef>
#include <cstdint>

#include "app/type_registration.h"
#include "fuzz_file.h"
#include "platform/core/core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        app::RegisterAllTypes();
        return true;
    }();
    (void)registered;
    const std::string file = fuzz::WriteInput("scenes/Fuzzed.json", data, size);
    engine::Engine engine(fuzz::ScratchDir().string());
    engine.CheckSceneFile(file);
    return 0;
}
