// Fuzzing the picture reader: the input is a downloaded PNG or JPEG file.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_file.h"
#include "platform/ui/ui.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    engine::LoadPicture(fuzz::WriteInput("picture.jpg", data, size), why);
    return 0;
}
