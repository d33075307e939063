// The store in memory: reads, writes, deletes, and the commit that takes a frame's changes to disk.

#include <algorithm>
#include <bit>
#include <charconv>

#include "platform/core/log.h"
#include "platform/prefs/prefs_internal.h"

namespace engine {

namespace {

PreferenceStore* currentStore = nullptr;

}  // namespace

std::string PrefEntry::ValueText() const {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(value);
}

PreferenceStore::~PreferenceStore() {
    Commit();
    if (currentStore == this) currentStore = nullptr;
}

bool PreferenceStore::IsPersistent() const { return db_ != nullptr; }

const PreferenceStore::Value* PreferenceStore::Find(const std::string& key, uint8_t type) const {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type != type) return nullptr;
    return &it->second;
}

int PreferenceStore::GetInt(const std::string& key, int def) const {
    const Value* v = Find(key, static_cast<uint8_t>(PrefType::Int));
    return v ? v->i : def;
}

float PreferenceStore::GetFloat(const std::string& key, float def) const {
    const Value* v = Find(key, static_cast<uint8_t>(PrefType::Float));
    return v ? v->f : def;
}

std::string PreferenceStore::GetString(const std::string& key, std::string def) const {
    const Value* v = Find(key, static_cast<uint8_t>(PrefType::String));
    return v ? v->s : def;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type != kNone;
}

void PreferenceStore::MarkDirty(Map::value_type& entry) {
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    dirty_.push_back(&entry);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    auto& entry = *values_.try_emplace(key).first;
    Value& v = entry.second;
    constexpr auto type = static_cast<uint8_t>(PrefType::Int);
    if (v.type == type && v.i == value) return;
    v.type = type;
    v.i = value;
    v.s.clear();
    MarkDirty(entry);
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
    auto& entry = *values_.try_emplace(key).first;
    Value& v = entry.second;
    constexpr auto type = static_cast<uint8_t>(PrefType::Float);
    // Same bits, so a NaN rewritten is unchanged and -0 differs from 0.
    if (v.type == type && std::bit_cast<uint32_t>(v.f) == std::bit_cast<uint32_t>(value)) return;
    v.type = type;
    v.f = value;
    v.s.clear();
    MarkDirty(entry);
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
    auto& entry = *values_.try_emplace(key).first;
    Value& v = entry.second;
    constexpr auto type = static_cast<uint8_t>(PrefType::String);
    if (v.type == type && v.s == value) return;
    v.type = type;
    v.s = std::move(value);
    MarkDirty(entry);
}

void PreferenceStore::DeleteKey(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end() || it->second.type == kNone) return;
    it->second.type = kNone;
    it->second.s.clear();
    MarkDirty(*it);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    clearAll_ = true;
}

void PreferenceStore::Commit() {
    if (dirty_.empty() && !clearAll_) return;

    auto settle = [this] {
        for (Map::value_type* e : dirty_) {
            e->second.dirty = false;
            e->second.stored = e->second.type != kNone;
        }
        for (Map::value_type* e : dirty_) {
            if (e->second.type == kNone) {
                std::string key = e->first;
                values_.erase(key);
            }
        }
        dirty_.clear();
        clearAll_ = false;
    };
    // Keys added and deleted again since the last commit need no SQL.
    bool anyWrite = clearAll_ || std::any_of(dirty_.begin(), dirty_.end(), [](const Map::value_type* e) {
                        return e->second.type != kNone || e->second.stored;
                    });
    if (!db_ || !anyWrite) {
        settle();
        return;
    }

    Database& d = *db_;
    size_t writes = 0;
    int rc = d.Run(d.begin);
    if (rc == SQLITE_OK && clearAll_) {
        rc = d.Run(d.clear);
        ++writes;
    }
    for (size_t n = 0; rc == SQLITE_OK && n < dirty_.size(); ++n) {
        const std::string& key = dirty_[n]->first;
        const Value& v = dirty_[n]->second;
        if (v.type == kNone && !v.stored) continue;
        sqlite3_stmt* st = v.type == kNone ? d.remove : d.upsert;
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v.type != kNone) {
            sqlite3_bind_int(st, 2, v.type);
            if (v.type == static_cast<uint8_t>(PrefType::Int))
                sqlite3_bind_int(st, 3, v.i);
            else if (v.type == static_cast<uint8_t>(PrefType::Float))
                sqlite3_bind_double(st, 3, static_cast<double>(v.f));
            else
                sqlite3_bind_text(st, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
        }
        rc = d.Run(st);
        ++writes;
    }
    if (rc == SQLITE_OK) rc = d.Run(d.commit);
    if (rc != SQLITE_OK) {
        std::string message = d.Message();
        if (!sqlite3_get_autocommit(d.db)) d.Run(d.rollback);
        if (!commitFailing_)
            Debug::LogError("prefs: cannot write " + path_ + " (" + message + "); will retry on the next commit");
        commitFailing_ = true;
        return;
    }
    commitFailing_ = false;
    ++commitCount_;
    lastCommitWrites_ = writes;
    settle();
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, v] : values_)
        if (v.type != kNone) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<PrefEntry> PreferenceStore::Entries() const {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, v] : values_) {
        switch (v.type) {
        case static_cast<uint8_t>(PrefType::Int): entries.push_back({key, v.i}); break;
        case static_cast<uint8_t>(PrefType::Float): entries.push_back({key, v.f}); break;
        case static_cast<uint8_t>(PrefType::String): entries.push_back({key, v.s}); break;
        default: break;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { currentStore = store; }
PreferenceStore* PreferenceStore::Current() { return currentStore; }

}  // namespace engine
