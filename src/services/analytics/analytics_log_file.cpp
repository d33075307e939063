/*
 * Moves analytics records from the calling threads to a file through one writer thread. Append and
 * Flush touch only the queue, counters and flags under the mutex, while the writer swaps the queue
 * out and does the slow work unlocked. The file handle and its size belong to the writer alone
 * until it is joined.
 */
#include "services/analytics/analytics_log_file.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {
// The writer wakes by itself this often, or sooner once this many records wait, so a frame
// rarely pays for waking it.
constexpr auto kWriteInterval = std::chrono::milliseconds(200);
constexpr size_t kWakeAt = 64;
}  // namespace

// The thread starts here and uses the other members at once, so writer_ must stay the last one
// declared.
AnalyticsLogFile::AnalyticsLogFile(std::string path, size_t maxBytes)
    : path_(std::move(path)), maxBytes_(maxBytes), writer_([this] { Run(); }) {}

AnalyticsLogFile::~AnalyticsLogFile() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
    // Closed only after the join, when the writer can no longer use it.
    if (file_) std::fclose(file_);
}

void AnalyticsLogFile::Append(AnalyticsRecord record) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(record));
        ++appended_;
        // Equality, not "at least", gives one wake as the queue reaches 64 instead of one for each
        // record after it.
        wake = queue_.size() == kWakeAt;
    }
    if (wake) wake_.notify_one();
}

void AnalyticsLogFile::Flush() {
    std::unique_lock lock(mutex_);
    const uint64_t target = appended_;
    flushAsked_ = true;
    wake_.notify_one();
    // With 10 appended and 7 counted as written, this waits for 10; records appended meanwhile do
    // not prolong it. Failed writes are counted too, so a broken file cannot hang the caller.
    written_.wait(lock, [&] { return writtenCount_ >= target; });
}

std::string AnalyticsLogFile::TakeError() {
    std::lock_guard lock(mutex_);
    if (errorReported_) return {};
    errorReported_ = true;
    return error_;
}

void AnalyticsLogFile::Run() {
    std::vector<AnalyticsRecord> batch;
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_for(lock, kWriteInterval, [&] { return stopping_ || flushAsked_ || queue_.size() >= kWakeAt; });
        batch.swap(queue_);
        flushAsked_ = false;
        const bool stop = stopping_;
        lock.unlock();
        Write(batch);
        lock.lock();
        writtenCount_ += batch.size();
        batch.clear();
        written_.notify_all();
        // Records queued during the last write get another round before the writer ends.
        if (stop && queue_.empty()) return;
    }
}

void AnalyticsLogFile::Write(const std::vector<AnalyticsRecord>& records) {
    if (records.empty()) return;
    for (const AnalyticsRecord& r : records) WriteLine(r.ToValue().ToJson() + "\n");
    if (file_) std::fflush(file_);
}

void AnalyticsLogFile::WriteLine(const std::string& line) {
    namespace fs = std::filesystem;
    // The size_ > 0 test lets a line longer than the limit go into an empty file instead of
    // rotating for nothing.
    if (file_ && size_ > 0 && size_ + line.size() > maxBytes_) {
        std::fclose(file_);
        file_ = nullptr;
        std::error_code ec;
        fs::rename(path_, path_ + ".1", ec);
        if (ec) return Fail("cannot rotate " + path_ + ": " + ec.message());
    }
    if (!file_) {
        std::error_code ec;
        fs::create_directories(fs::path(path_).parent_path(), ec);
        file_ = std::fopen(path_.c_str(), "ab");
        if (!file_) return Fail("cannot open " + path_ + ": " + std::strerror(errno));
        // Append mode continues an earlier run's file, so its existing size counts towards the
        // limit.
        size_ = static_cast<size_t>(fs::file_size(path_, ec));
        if (ec) size_ = 0;
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) return Fail("cannot write " + path_);
    size_ += line.size();
}

void AnalyticsLogFile::Fail(const std::string& why) {
    // Takes the mutex itself, so it may only be reached with the lock released, as Run does around
    // Write. A repeated identical failure is not reported again.
    std::lock_guard lock(mutex_);
    if (error_ != why) errorReported_ = false;
    error_ = why;
}
