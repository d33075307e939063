#pragma once
// Makes the clips definitions describe: WAV files read, and tones synthesized once and then read
// from the data folder's cache by later runs (internal to the audio module).

#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace engine::detail {

struct ClipJob {
    std::string name;
    SoundDef def;
    std::string baseDir;
    AudioClipPtr clip;  // the result; null, after a log line, when it cannot be made
};

// Every job's clip, made before this returns. Files and the cache are read and written on the
// calling thread, which alone logs; the clips to synthesize are shared out over a few threads.
void MakeClips(std::vector<ClipJob>& jobs);
ClipCounts MadeCounts();

}  // namespace engine::detail
