// Fuzzing the WAV reader: the input is a .wav file.

#include <cstddef>
#include <cstdint>

#include "fuzz_file.h"
#include "platform/audio/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClip::LoadWav(fuzz::WriteInput("sound.wav", data, size));
    return 0;
}
