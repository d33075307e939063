// Fuzzing the sound definitions: the input is a definitions file (assets/sounds/*.json); what
// it defines is read, short clips are synthesized and WAV files it names are read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "fuzz_file.h"
#include "platform/audio/audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = fuzz::WriteInput("sounds/fuzzed.json", data, size);
    std::vector<std::pair<std::string, engine::SoundDef>> defs;
    engine::AudioClips::ReadDefinitionFile(file, defs);
    for (const auto& [name, def] : defs) {
        if (!def.file.empty()) {
            std::filesystem::path wav(def.file);
            if (wav.is_relative()) wav = fuzz::ScratchDir() / "sounds" / wav;
            engine::AudioClip::LoadWav(wav.string(), name);
            continue;
        }
        // Every definition read is within the synthesizer's limits; only short ones are made,
        // so a run stays quick.
        float seconds = 0;
        for (const engine::ToneDef& t : def.tones) seconds += t.duration;
        if (seconds * static_cast<float>(std::max(def.sampleRate, 8000)) < 20000.0f)
            engine::Synthesizer::Render(def, name);
    }
    return 0;
}
