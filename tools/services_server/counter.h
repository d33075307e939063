/*
 * Keeps a number per text key under one mutex: Add returns the new count, 1 the first time, and
 * Get returns 0 for an unknown key without storing it.
 */
#pragma once
// Counts by key, shared by the server's request threads.

#include <map>
#include <mutex>
#include <string>

class Counter {
public:
    int Add(const std::string& key) {
        std::lock_guard lock(mutex_);
        return ++counts_[key];
    }
    int Get(const std::string& key) const {
        std::lock_guard lock(mutex_);
        auto it = counts_.find(key);
        return it == counts_.end() ? 0 : it->second;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, int> counts_;
};
