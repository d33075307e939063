/*
 * Sends each line to up to three places in turn: the sink, standard error and the log file. Both
 * public log calls go through Write, which reads the one LogState that the setters change.
 * Settings therefore apply from the next line on, and a failed SetLogFile can report itself
 * through the same path.
 */
#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// Built on first use, so a line logged during static initialisation finds it ready.
LogState& State() {
    static LogState s;
    return s;
}
void Write(bool isError, std::string_view line) {
    LogState& s = State();
    if (s.sink) s.sink(isError, line);
    if (!s.quiet) {
        // A string_view need not end in a null, so the length is passed with the text.
        std::fprintf(stderr, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", isError ? "error: " : "", static_cast<int>(line.size()), line.data());
        // Flushed per line so that a later crash does not lose lines still in the buffer.
        std::fflush(s.file);
    }
}

// Appends to a regular file only: a FIFO put in the log's place would block the open, or
// every line once its reader stops.
std::FILE* OpenLog(const std::string& path, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = ": not a regular file";
        ::close(fd);
        return nullptr;
    }
    // On success the stream owns fd and fclose closes it; on failure fd is still ours to close.
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}
}  // namespace

void Debug::Log(std::string_view line) { Write(false, line); }
void Debug::LogError(std::string_view line) { Write(true, line); }

void Debug::SetLogFile(const std::string& path) {
    LogState& s = State();
    // Closed and cleared first, so if the new open fails the error line cannot reach a closed
    // file.
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    std::string why;
    if (!path.empty()) s.file = OpenLog(path, why);
    if (!path.empty() && !s.file) Write(true, "cannot open log file " + path + why);
}

void Debug::SetSink(Sink sink) { State().sink = std::move(sink); }
void Debug::SetQuiet(bool quiet) { State().quiet = quiet; }

}  // namespace engine
