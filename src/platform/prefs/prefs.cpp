// The store in memory: reads, writes, deletes, and the commit that takes a frame's changes to disk.

#include <algorithm>
#include <bit>
#include <charconv>

#include "platform/core/log.h"
#include "platform/prefs/prefs_internal.h"

namespace engine {

namespace {

// Keeps preferences in a hash map, so reads and writes touch memory only, and turns the changes
// since the last commit into rows for the writer. A setter that alters a value marks the entry
// dirty and lists a pointer to it; a delete leaves a typeless entry behind as a marker. The
// background commit copies the listed entries out, hands them over for a ticket, then clears the
// marks and erases the deleted entries. The full commit does the same and then waits for the
// writer. This pointer selects the store for static callers and does not own it.
PreferenceStore* currentStore = nullptr;

}  // namespace

std::string PrefEntry::ValueText() const {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[32];
        // Without a precision, to_chars gives the shortest text that reads back as the same float:
        // 0.1f becomes 0.1, not 0.100000001. Such a text is far shorter than the buffer.
        auto res = std::to_chars(buf, buf + sizeof buf, *f);
        return std::string(buf, res.ptr);
    }
    return std::get<std::string>(value);
}

PreferenceStore::~PreferenceStore() {
    // The writer and the database are members, so they still exist while this body runs.
    Commit();
    if (currentStore == this) currentStore = nullptr;
}

bool PreferenceStore::IsPersistent() const { return db_ != nullptr; }

const PreferenceStore::Value* PreferenceStore::Find(const std::string& key, uint8_t type) const {
    auto it = values_.find(key);
    // A deleted entry has type kNone, which none of the getters asks for, so it reads as absent.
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
    // Keeps each entry in the list once: five writes to one key in a frame give one row with the
    // last value.
    if (entry.second.dirty) return;
    entry.second.dirty = true;
    dirty_.push_back(&entry);
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    auto& entry = *values_.try_emplace(key).first;
    Value& v = entry.second;
    constexpr auto type = static_cast<uint8_t>(PrefType::Int);
    // A new key arrives here with type kNone, so writing 0 to it still counts as a change although
    // its i is already 0.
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
    // The entry stays in the map so the commit can still see the key; its kNone type tells the
    // writer to delete the row.
    it->second.type = kNone;
    it->second.s.clear();
    MarkDirty(*it);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // These pointers lead into the map just emptied and must not outlive it. Keys set from now on
    // get new entries and are written after the removal, so DeleteAll followed by one SetInt
    // leaves one row.
    dirty_.clear();
    clearAll_ = true;
}

void PreferenceStore::Settle() {
    for (Map::value_type* e : dirty_) {
        e->second.dirty = false;
        // Rows reach the file in the order handed over, so a later delete must follow this one.
        e->second.stored = e->second.type != kNone;
    }
    for (Map::value_type* e : dirty_) {
        if (e->second.type == kNone) {
            // Copied because e->first lives inside the node that erase destroys.
            std::string key = e->first;
            values_.erase(key);
        }
    }
    dirty_.clear();
    clearAll_ = false;
}

uint64_t PreferenceStore::CommitInBackground() {
    if (!dirty_.empty() || clearAll_) {
        // Keys added and deleted again since the last commit need no SQL.
        if (writer_) {
            // The stored mark separates the two kinds of deleted key: one handed over earlier goes
            // out as a delete, one set and deleted since then goes nowhere.
            for (Map::value_type* e : dirty_)
                if (e->second.type != kNone || e->second.stored) outgoing_.push_back({e->first, e->second});
            // When no row is left and nothing is to be cleared, ticket_ keeps the number of the
            // previous hand-over.
            if (clearAll_ || !outgoing_.empty()) ticket_ = writer_->HandOver(outgoing_, clearAll_);
        }
        // Runs without a writer too, so a store in memory also sheds its deleted entries. The
        // marks can go before the SQL has succeeded, because the writer keeps rows that fail.
        Settle();
    }
    ReportWriter();
    return ticket_;
}

void PreferenceStore::Commit() {
    CommitInBackground();
    WaitForWriter();
}

void PreferenceStore::WaitForWriter() {
    if (!writer_) return;
    // Flushes even if this commit handed nothing over, so rows held after an earlier failure are
    // tried again.
    writer_->Flush();
    ReportWriter();
}

void PreferenceStore::ReportWriter() {
    if (!writer_) return;
    uint64_t failures = writer_->Failures();
    // The count rises once per run of failures, so an equal count means this run has been logged.
    if (failures == reportedFailures_) return;
    reportedFailures_ = failures;
    Debug::LogError("prefs: cannot write " + path_ + " (" + writer_->LastFailure() + "); will retry on the next commit");
}

uint64_t PreferenceStore::CommittedTicket() const { return writer_ ? writer_->Committed() : 0; }

size_t PreferenceStore::DirtyCount() const {
    // A pending DeleteAll counts as one: two dirty keys, that removal and three held rows give 6.
    return dirty_.size() + (clearAll_ ? 1 : 0) + (writer_ ? writer_->Held() : 0);
}

uint64_t PreferenceStore::CommitCount() const { return writer_ ? writer_->CommitCount() : 0; }

size_t PreferenceStore::LastCommitWrites() const { return writer_ ? writer_->LastWrites() : 0; }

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
        // Deleted entries waiting for their commit end here and are not listed.
        default: break;
        }
    }
    std::sort(entries.begin(), entries.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return entries;
}

void PreferenceStore::SetCurrent(PreferenceStore* store) { currentStore = store; }
PreferenceStore* PreferenceStore::Current() { return currentStore; }

}  // namespace engine
