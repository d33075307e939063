// Fuzzing the headless runner's script parser: the input is a script's text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = app::ParseScript(std::string(reinterpret_cast<const char*>(data), size), "fuzzed.script", error);
    // A refused script says where; an accepted one has no error.
    if (script ? !error.empty() : error.find("fuzzed.script:") == std::string::npos) __builtin_trap();
    return 0;
}
