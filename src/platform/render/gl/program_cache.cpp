/*
 * Saves linked GL programs as files and feeds them back to the driver, so a later run can skip
 * compiling. Key hashes the sources and driver strings, PathOf turns the key into a file name,
 * Store writes a header and the binary, and Load checks that header before the driver sees the
 * data. The folder is the one piece of shared state and is set before the rest is used. Apart from
 * the folder and path functions, the calls need a current GL context.
 */
#include "platform/render/gl/program_cache.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/file_read.h"

namespace engine::gl {

namespace {

// Marks the file layout: these 8 bytes, then key (8), format (4), length (4) and checksum (8), so
// the binary starts at byte 32. Change it when the layout changes.
constexpr char kMagic[8] = {'S', 'A', 'P', 'B', 'I', 'N', '1', '\n'};

std::string& DirectoryStore() {
    static std::string directory;
    return directory;
}

uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Hashing the closing zero keeps neighbouring strings apart: "ab" then "c" does not feed the same
// bytes as "a" then "bc".
uint64_t Fnv(const std::string& s, uint64_t h) { return Fnv(s.data(), s.size() + 1, h); }  // with the end

std::string GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

// Copies the value's bytes in the machine's own order; Take must read the same types in the same
// order.
template <class T>
void Put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool Take(const std::vector<char>& in, size_t& at, T& v) {
    // Checked before the copy, so a truncated file makes the read fail instead of running past the
    // end.
    if (in.size() < at + sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

}  // namespace

void ProgramCache::SetDirectory(const std::string& directory) { DirectoryStore() = directory; }
const std::string& ProgramCache::Directory() { return DirectoryStore(); }

bool ProgramCache::Enabled() {
    if (DirectoryStore().empty()) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

uint64_t ProgramCache::Key(const std::string& vertex, const std::string& fragment) {
    uint64_t h = Fnv(vertex, 1469598103934665603ull);
    h = Fnv(fragment, h);
    for (GLenum s : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) h = Fnv(GlString(s), h);
    return h;
}

std::string ProgramCache::PathOf(uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(key));
    return (std::filesystem::path(DirectoryStore()) / name).string();
}

bool ProgramCache::Load(GLuint program, uint64_t key, bool& damaged) {
    damaged = false;
    std::string bytes, why;
    if (!ReadWholeFile(PathOf(key), kMaxCacheFileBytes, bytes, why)) {
        // This compares the reader's message text, so a change to that wording would make a plain
        // missing file count as damaged.
        damaged = why != "no such file";  // a FIFO or the like in its place is made again
        return false;
    }
    std::vector<char> file(bytes.begin(), bytes.end());
    // Assumed from here on, so each early return below reports damage; it is cleared once the
    // driver has linked the binary.
    damaged = true;
    size_t at = sizeof kMagic;
    uint64_t storedKey = 0, sum = 0;
    uint32_t format = 0, length = 0;
    if (file.size() < sizeof kMagic || std::memcmp(file.data(), kMagic, sizeof kMagic) != 0) return false;
    if (!Take(file, at, storedKey) || !Take(file, at, format) || !Take(file, at, length) || !Take(file, at, sum))
        return false;
    // The length is compared with the file size before the checksum runs over that many bytes.
    if (storedKey != key || file.size() != at + length || Fnv(file.data() + at, length) != sum) return false;
    glProgramBinary(program, format, file.data() + at, static_cast<GLsizei>(length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {}  // a refused binary is reported through the link status
    if (!ok) return false;
    damaged = false;
    return true;
}

bool ProgramCache::Store(GLuint program, uint64_t key) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return false;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    // The driver may write fewer bytes than it announced, so the count it returns sets what is
    // hashed and stored.
    if (written <= 0) return false;
    std::string out(kMagic, sizeof kMagic);
    Put(out, key);
    Put(out, static_cast<uint32_t>(format));
    Put(out, static_cast<uint32_t>(written));
    Put(out, Fnv(binary.data(), static_cast<size_t>(written)));
    out.append(binary.data(), static_cast<size_t>(written));
    std::error_code ec;
    // A failure here is not checked, because opening the file below then fails too; rename sets ec
    // afresh.
    std::filesystem::create_directories(DirectoryStore(), ec);
    // Written aside and renamed, so a crash never leaves half a file under the real name.
    std::string path = PathOf(key), temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f || !f.write(out.data(), static_cast<std::streamsize>(out.size()))) return false;
    }
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

}  // namespace engine::gl
