#pragma once
// The one way the engine reads a whole file it was given: only a regular file, never more
// than a cap chosen per kind of file, so a FIFO, a device or a runaway file cannot hang the
// game or fill its memory.

#include <cstddef>
#include <string>

namespace engine {

// Caps per kind of file: far above anything shipped, far below what would hurt.
inline constexpr size_t kMiB = size_t{1} << 20;
inline constexpr size_t kMaxSceneFileBytes = 64 * kMiB;      // scenes, the scene list, animator controllers
inline constexpr size_t kMaxSoundDefinitionBytes = 64 * kMiB;  // assets/sounds/*.json
inline constexpr size_t kMaxAudioFileBytes = 64 * kMiB;      // WAV files
inline constexpr size_t kMaxFontFileBytes = 64 * kMiB;
inline constexpr size_t kMaxImageFileBytes = 64 * kMiB;      // PNG files
inline constexpr size_t kMaxScriptFileBytes = 16 * kMiB;     // runner scripts
inline constexpr size_t kMaxCacheFileBytes = 256 * kMiB;     // generated-asset and shader caches

// Reads the whole file at path into out. Only a regular file is read (a FIFO is opened without
// waiting for a writer and refused); one larger than maxBytes is refused without reading it
// all. On failure returns false and says why in error, as a short phrase without the path
// ("no such file", "Permission denied", "a FIFO, not a regular file", "larger than the 64 MiB
// allowed (70000000 bytes)").
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// "N MiB" or "N bytes", for messages about caps.
std::string DescribeSize(size_t bytes);

}  // namespace engine
