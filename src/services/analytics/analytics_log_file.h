#pragma once
// The JSON-lines file an analytics stand-in keeps in the data folder. Append only queues the
// record (a lock and a move): a writer thread of the file's own formats and writes, so an event
// costs the frame next to nothing. The file is rotated by size: past maxBytes it becomes
// NAME.1 (replacing the older one) and a new file starts.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/analytics/analytics_record.h"

class AnalyticsLogFile {
public:
    static constexpr size_t kDefaultMaxBytes = 1u << 20;

    explicit AnalyticsLogFile(std::string path, size_t maxBytes = kDefaultMaxBytes);
    // Writes what is queued, then stops the writer.
    ~AnalyticsLogFile();
    AnalyticsLogFile(const AnalyticsLogFile&) = delete;
    AnalyticsLogFile& operator=(const AnalyticsLogFile&) = delete;

    void Append(AnalyticsRecord record);
    // Waits until everything appended so far is written (pause, quit, tests).
    void Flush();
    // The writer's last failure ("cannot open FILE: reason"), once; empty when there is none.
    std::string TakeError();

    const std::string& Path() const { return path_; }

private:
    void Run();
    void Write(const std::vector<AnalyticsRecord>& records);
    void WriteLine(const std::string& line);
    void Fail(const std::string& why);

    const std::string path_;
    const size_t maxBytes_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable written_;
    std::vector<AnalyticsRecord> queue_;
    uint64_t appended_ = 0;
    uint64_t writtenCount_ = 0;
    bool flushAsked_ = false;
    bool stopping_ = false;
    std::string error_;
    bool errorReported_ = false;
    // The writer's own: the open file and its size.
    std::FILE* file_ = nullptr;
    size_t size_ = 0;
    std::thread writer_;
};
