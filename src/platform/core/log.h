#pragma once
// The engine log and the error log: one unformatted line per call, to standard error and,
// once a file is set, appended to the log file in the data folder.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Debug {
public:
    static void Log(std::string_view line);
    static void LogError(std::string_view line);

    // Opens (appending) the log file; an empty path stops writing to a file.
    static void SetLogFile(const std::string& path);
    // Mirrors stderr output to a sink for tests; null restores stderr.
    using Sink = std::function<void(bool isError, std::string_view line)>;
    static void SetSink(Sink sink);
    // Silences standard error (the file and the sink still receive every line).
    static void SetQuiet(bool quiet);
};

}  // namespace engine
