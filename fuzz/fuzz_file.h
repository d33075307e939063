#pragma once
// Shared by the fuzzing entry points: a scratch folder of the process's own and the input
// written to a file in it, so each loader reads the bytes the way it reads an asset.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace fuzz {

// Made once per process and emptied at exit; the loaders' error lines stay off the terminal.
inline const std::filesystem::path& ScratchDir() {
    static const std::filesystem::path dir = [] {
        engine::Debug::SetQuiet(true);
        auto d = std::filesystem::temp_directory_path() / ("steadyaim_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("steadyaim_fuzz_" + std::to_string(::getpid())),
                                        ec);
        });
        return d;
    }();
    return dir;
}

// Writes the input to name inside the scratch folder (folders made as needed); its path.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    std::filesystem::path path = ScratchDir() / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return path.string();
}

}  // namespace fuzz
