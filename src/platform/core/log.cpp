#include "platform/core/log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    std::FILE* file = nullptr;
    Debug::Sink sink;
    bool quiet = false;
    ~LogState() {
        if (file) std::fclose(file);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
void Write(bool isError, std::string_view line) {
    LogState& s = State();
    if (s.sink) s.sink(isError, line);
    if (!s.quiet) {
        std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
        std::fflush(s.file);
    }
}
}  // namespace

void Debug::Log(std::string_view line) { Write(false, line); }
void Debug::LogError(std::string_view line) { Write(true, line); }

void Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    if (!path.empty() && !s.file) Write(true, "cannot open log file " + path);
}

void Debug::SetSink(Sink sink) { State().sink = std::move(sink); }
void Debug::SetQuiet(bool quiet) { State().quiet = quiet; }

}  // namespace engine
