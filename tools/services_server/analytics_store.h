#pragma once
// The analytics events the game posts, kept in SQLite ("analytics.db" in the data folder), one
// row per event. Shared by the server's request threads.

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

struct StoredEvent {
    std::string game, time, sink, event, parameters;  // parameters as JSON text
};

class AnalyticsStore {
public:
    explicit AnalyticsStore(std::filesystem::path file);
    ~AnalyticsStore();
    AnalyticsStore(const AnalyticsStore&) = delete;
    AnalyticsStore& operator=(const AnalyticsStore&) = delete;

    // Adds the events in one transaction: all of them, or none with why set.
    bool Add(const std::vector<StoredEvent>& events, std::string& why);

private:
    bool Open(std::string& why);

    const std::filesystem::path file_;
    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};
