/*
 * Turns clip jobs into clips by one of three routes: a definition that names a file is loaded as a
 * WAV, another is taken from the cache, and what the cache lacks is synthesized on several threads
 * and then cached. MakeClips sorts the jobs in a first pass and synthesizes the leftovers
 * together. The counters behind MadeCounts record which route each job took, failed loads
 * included.
 */
#include "platform/audio/detail/clip_making.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/app/asset_cache.h"

namespace engine::detail {

namespace {

// Made on the calling thread only.
ClipCounts& Counts() {
    static ClipCounts counts;
    return counts;
}

// One cache file per clip, so a changed definition makes only its own clip again.
std::string CacheFileOf(const std::string& name) {
    std::string file = "sound_";
    bool renamed = false;
    for (char c : name) {
        bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        file += plain ? c : '_';
        renamed = renamed || !plain;
    }
    // Names that differ only in the characters replaced keep files of their own.
    if (renamed) {
        char tag[20];
        // "boss hit" and "boss_hit" would both become sound_boss_hit; the first gets a hash of its
        // full name added, and the second stays plain.
        std::snprintf(tag, sizeof tag, "_%016llx", static_cast<unsigned long long>(CacheKey().Add(name).Value()));
        file += tag;
    }
    return file + ".bin";
}

// Covers the synthesizer's version and the whole definition as JSON, so a change to either makes
// the cached clip stale.
uint64_t KeyOf(const SoundDef& def) {
    return CacheKey()
        .Add("synthesized clip")
        .Add(Synthesizer::kVersion)
        .Add(WriteRecord(&def, RecordFields<SoundDef>()).ToJson())
        .Value();
}

AudioClipPtr ReadCached(const ClipJob& job) {
    auto bytes = AssetCache::Read(CacheFileOf(job.name), KeyOf(job.def));
    if (!bytes) return nullptr;
    CacheReader in(*bytes);
    int rate = 0, channels = 0;
    std::vector<float> samples;
    // Data that is short, has bytes left over or makes no sense counts as a miss, and the clip is
    // synthesized again.
    if (!in.Get(rate) || !in.Get(channels) || !in.GetArray(samples) || !in.Done() || rate <= 0 ||
        (channels != 1 && channels != 2))
        return nullptr;
    return std::make_shared<AudioClip>(job.name, rate, channels, std::move(samples));
}

void WriteCached(const ClipJob& job) {
    CacheWriter out;
    out.Put(job.clip->SampleRate()).Put(job.clip->Channels()).PutArray(job.clip->Samples());
    AssetCache::Write(CacheFileOf(job.name), KeyOf(job.def), out.Bytes());
}

// Synthesis is pure arithmetic on the definition, so the jobs run side by side.
void SynthesizeAll(std::vector<ClipJob*>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread, so no two threads write the same job.
        for (size_t i = next++; i < jobs.size(); i = next++) jobs[i]->clip = Synthesizer::Render(jobs[i]->def, jobs[i]->name);
    };
    // One less because the calling thread works too: 3 jobs on 8 cores start 2 helpers. The list
    // must not be empty, or the subtraction would wrap around.
    size_t helpers = std::min<size_t>({jobs.size(), std::max(1u, std::thread::hardware_concurrency()), 8}) - 1;
    std::vector<std::thread> threads;
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
}

}  // namespace

ClipCounts MadeCounts() { return Counts(); }

void MakeClips(std::vector<ClipJob>& jobs) {
    std::vector<ClipJob*> toSynthesize;
    for (ClipJob& job : jobs) {
        if (!job.def.file.empty()) {
            std::filesystem::path file(job.def.file);
            if (file.is_relative() && !job.baseDir.empty()) file = std::filesystem::path(job.baseDir) / file;
            job.clip = AudioClip::LoadWav(file.string(), job.name);
            ++Counts().fromFiles;
        } else if ((job.clip = ReadCached(job))) {
            ++Counts().fromCache;
        } else {
            // The pointer stays good because jobs is not resized during the call.
            toSynthesize.push_back(&job);
        }
    }
    if (toSynthesize.empty()) return;
    SynthesizeAll(toSynthesize);
    for (ClipJob* job : toSynthesize) WriteCached(*job);
    Counts().synthesized += static_cast<int>(toSynthesize.size());
}

}  // namespace engine::detail
