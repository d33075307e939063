#pragma once
// The driver's linked program binaries kept on disk (internal to render/gl): one file per
// program, named by a hash of its sources, its defines and the driver's strings, so a new
// driver or a changed shader never loads an old binary. A file that fails its checksum or that
// the driver refuses is rebuilt from source with one log line.

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace engine::gl {

class ProgramCache {
public:
    // Off until a folder is set; also off when the driver offers no binary format.
    static void SetDirectory(const std::string& directory);
    static const std::string& Directory();
    static bool Enabled();

    // The key of one program: sources, defines and driver strings.
    static uint64_t Key(const std::string& vertex, const std::string& fragment);
    static std::string PathOf(uint64_t key);

    // Loads the binary into `program`; false (and `program` unlinked) when there is none
    // usable. `damaged` says a file was there but could not be used.
    static bool Load(GLuint program, uint64_t key, bool& damaged);
    // Writes the linked program's binary; false when the driver gives none or the write fails.
    static bool Store(GLuint program, uint64_t key);
};

}  // namespace engine::gl
