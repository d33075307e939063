#pragma once
// The preference store: a persistent flat map from text keys to 32-bit integers, floats or
// texts, kept in memory for reads and committed to SQLite once a frame.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

// Numbered after the alternatives of PrefEntry::value, and stored as such in the file.
enum class PrefType { Int = 1, Float = 2, String = 3 };

// One key and its value, as listed for state dumps.
struct PrefEntry {
    std::string key;
    std::variant<int, float, std::string> value;

    PrefType Type() const { return static_cast<PrefType>(value.index() + 1); }
    // The value as text: decimal integer, shortest round-trip float, or the text itself.
    std::string ValueText() const;
};

// The store behind PlayerPrefs. A write is visible to reads at once and reaches the disk at
// the next commit; reads never touch the database. A key holds one type at a time: reading
// it as another type gives the default, writing another type replaces it. A damaged database
// is moved aside with one error line and a fresh one takes its place; when no database can be
// had at all the store keeps working in memory only. A file that can only be read loads, says
// so in one error line, and its writes wait (retried, unreported) until it can be written. Used from the main thread only; a writer
// thread of its own owns the database once it is open.
//
// Committed means written by a finished SQLite transaction into the operating system's hands:
// it survives the game being killed at any moment, not necessarily a power cut (with
// synchronous=NORMAL the log is synced to the disk at checkpoints, not at each commit; a power
// cut can lose the last commits but never leaves the file half-written).
class PreferenceStore {
public:
    // Opens or creates the database at path (parent folders included) and loads every row.
    explicit PreferenceStore(std::string path);
    // Commits what is still dirty.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, std::string def = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the keys changed since the last commit in one transaction and returns once they
    // are committed; does nothing when none changed. On failure the writes stay pending and
    // the next commit tries again.
    void Commit();
    // The frame's commit: hands the keys changed since the last commit to the writer thread
    // and returns at once, running no SQL when none changed. Gives the ticket that is
    // committed once CommittedTicket() reaches it (0 for a store in memory only).
    uint64_t CommitInBackground();
    // The latest ticket whose writes, and all before them, are committed.
    uint64_t CommittedTicket() const;
    // Returns once everything handed over has been tried (what failed before included),
    // committing on this thread what the writer has not taken yet.
    void WaitForWriter();

    const std::string& Path() const { return path_; }
    // False when no database could be opened and values live in memory only.
    bool IsPersistent() const;
    // Keys in byte order.
    std::vector<std::string> Keys() const;
    // Every key with its value, in key order.
    std::vector<PrefEntry> Entries() const;

    // Counters for tests and tools: writes not yet committed (keys changed since the last
    // commit and rows the writer still holds), transactions committed, and rows written
    // (upserts and deletes) by the last committed transaction.
    size_t DirtyCount() const;
    uint64_t CommitCount() const;
    size_t LastCommitWrites() const;

    // The store PlayerPrefs acts on; null for none. A store that is destroyed while current
    // clears it.
    static void SetCurrent(PreferenceStore* store);
    static PreferenceStore* Current();

private:
    // PrefType values, plus None for a deleted key waiting for its commit.
    enum : uint8_t { kNone = 0 };
    struct Value {
        uint8_t type = kNone;
        bool dirty = false;
        // The database holds a row for the key (so a delete must reach it).
        bool stored = false;
        int32_t i = 0;
        float f = 0.0f;
        std::string s;
    };
    using Map = std::unordered_map<std::string, Value>;
    // One key's change on its way to the writer; type None deletes its row.
    struct Row {
        std::string key;
        Value value;
    };
    struct Database;
    struct Writer;

    const Value* Find(const std::string& key, uint8_t type) const;
    Value& Slot(const std::string& key);
    void MarkDirty(Map::value_type& entry);
    // Clears the dirty marks once the changes are handed over (or need no SQL).
    void Settle();
    // Logs a failure the writer met since the last report, once per run of failures.
    void ReportWriter();

    std::string path_;
    std::unique_ptr<Database> db_;
    // Declared after db_ so it stops before the connection closes.
    std::unique_ptr<Writer> writer_;
    Map values_;
    // Entries of values_ changed since the last commit; node pointers survive rehashing.
    std::vector<Map::value_type*> dirty_;
    // The rows of a hand-over, kept for their capacity.
    std::vector<Row> outgoing_;
    bool clearAll_ = false;
    uint64_t ticket_ = 0;
    uint64_t reportedFailures_ = 0;
};

// The static face game code uses, acting on PreferenceStore::Current(). With no current store
// reads give the default and writes are dropped (one error line until a store is set).
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, std::string def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, std::string value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Commits the current store now.
    static void Save();
};

// Plugs a store into the frame: commits at the end of each frame, on pause and on quit.
class PreferenceModule : public EngineModule {
public:
    // Owns a store opened at path and makes it the current one while the module lives.
    explicit PreferenceModule(std::string path);
    // Uses a store owned elsewhere; the current store is left as it is.
    explicit PreferenceModule(PreferenceStore& store);
    ~PreferenceModule() override;

    PreferenceStore& Store() { return *store_; }

    void OnFrameEnd() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    std::unique_ptr<PreferenceStore> owned_;
    PreferenceStore* store_;
};

}  // namespace engine
