#pragma once
// Damaged and hostile files for the loaders' tests: each case puts something at a path (a
// text, a FIFO, a link to /dev/zero, a sparse file past a cap) and names the fault the error
// line must mention.

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A scratch folder of its own, removed with the object.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        static std::atomic<int> serial{0};
        path = std::filesystem::temp_directory_path() /
               (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path path;
};

// Text nested depth containers deep: [[[ ... ]]] around a value.
inline std::string NestedArrays(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}
// {"a": {"a": ... 1}}: a valid tree depth objects deep.
inline std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(static_cast<size_t>(depth), '}');
    return text;
}

// Ways of putting a file at a path.
struct Placement {
    const char* what;
    std::function<void(const std::string& path)> make;
};

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::remove(path);
    std::ofstream(path, std::ios::binary) << text;
}
inline Placement Text(const char* what, std::string text) {
    return {what, [text](const std::string& path) { WriteText(path, text); }};
}
inline Placement Fifo() {
    return {"a FIFO", [](const std::string& path) {
                std::filesystem::remove(path);
                ::mkfifo(path.c_str(), 0600);
            }};
}
inline Placement LinkToDevZero() {
    return {"a link to /dev/zero", [](const std::string& path) {
                std::filesystem::remove(path);
                std::filesystem::create_symlink("/dev/zero", path);
            }};
}
// A sparse file of the given size: no disk and no time, however large.
inline Placement Sparse(size_t bytes) {
    return {"an oversized file", [bytes](const std::string& path) {
                std::filesystem::remove(path);
                std::ofstream(path, std::ios::binary) << "{";
                std::filesystem::resize_file(path, bytes);
            }};
}

}  // namespace testing_support
