// The shipped sound definitions made into clips, as a start does it: every clip synthesized
// (an empty data-folder cache, each clip then written to it) against every clip read back from
// the cache a previous run filled.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/app/application.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"

namespace {

std::filesystem::path DataDir() {
    return std::filesystem::temp_directory_path() / ("asset_cache_bench_" + std::to_string(getpid()));
}

void LoadSounds(benchmark::State& state, bool cached) {
    engine::Debug::SetQuiet(true);
    std::filesystem::path data = DataDir();
    engine::Application::SetPersistentDataPath(data.string());
    engine::AudioClips::Clear();
    engine::AudioClips::LoadFolder(ASSET_CACHE_BENCH_ASSETS "/sounds");
    for (auto _ : state) {
        state.PauseTiming();
        engine::AudioClips::Clear();
        if (!cached) std::filesystem::remove_all(data / "cache");
        state.ResumeTiming();
        engine::AudioClips::LoadFolder(ASSET_CACHE_BENCH_ASSETS "/sounds");
    }
    engine::ClipCounts made = engine::AudioClips::Made();
    state.counters["synthesized"] = made.synthesized;
    state.counters["from_cache"] = made.fromCache;
    engine::AudioClips::Clear();
    std::filesystem::remove_all(data);
}

void SoundsSynthesized(benchmark::State& state) { LoadSounds(state, false); }
void SoundsFromCache(benchmark::State& state) { LoadSounds(state, true); }
BENCHMARK(SoundsSynthesized)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(SoundsFromCache)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
