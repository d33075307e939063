#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <exception>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/log.h"

// On-disk layout: one table,
//   prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID
// where type is a PrefType (1 int, 2 float, 3 text) and value, a column without affinity,
// holds an INTEGER, a REAL or a TEXT to match. SQLite stores a NaN as NULL, so a float row
// with a NULL value reads back as NaN.

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

PreferenceStore* currentStore = nullptr;

// An open failure, told apart by whether the file itself is damaged.
struct OpenError {
    std::string what;
    bool damaged = false;
};

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// SQLite's integrity messages span lines; the log takes one line per call.
std::string OneLine(std::string text) {
    const std::string banner = "*** in database main ***";
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    std::string out;
    for (char c : text) {
        bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves path and its -wal and -shm companions to path.corrupt-<time stamp>[-n]; returns the
// new name of the main file, or empty with why set.
std::string MoveAside(const std::string& path, std::string& why) {
    std::string base = path + ".corrupt-" + TimeStamp();
    std::string aside = base;
    for (int n = 1; Exists(aside) || Exists(aside + "-wal") || Exists(aside + "-shm"); ++n)
        aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (Exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
    }
    return aside;
}

// Copies the write-ahead log back into the database on a thread of its own, through a second
// connection, so the frame that crosses the log limit does not wait for the disk.
class Checkpointer {
public:
    // WAL frames (pages) after which a checkpoint is asked for; the size SQLite uses itself.
    static constexpr int kPages = 1000;

    static std::unique_ptr<Checkpointer> Start(const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_stmt* st = nullptr;
        // A connection finds the log only once it reads the file; until then it cannot checkpoint.
        bool ready = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
                     sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) &&
                     std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "wal";
        sqlite3_finalize(st);
        if (!ready) {
            sqlite3_close_v2(db);
            return nullptr;
        }
        auto c = std::unique_ptr<Checkpointer>(new Checkpointer(db));
        try {
            c->thread_ = std::thread(&Checkpointer::Run, c.get());
        } catch (const std::system_error&) {
            return nullptr;
        }
        return c;
    }

    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);
    }

    void Request() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }

private:
    explicit Checkpointer(sqlite3* db) : db_(db) {}

    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return wanted_ || stop_; });
            if (stop_) return;
            wanted_ = false;
            lock.unlock();
            // Passive: never blocks the frame's writer; whatever it cannot copy now waits for the next.
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    sqlite3* db_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stop_ = false;
};

int OnWalCommit(void* checkpointer, sqlite3* db, const char*, int pages) {
    // The log restarts only once a checkpoint has caught up; when writes never leave it a gap
    // (a tight loop), the writer checkpoints itself so the log stays bounded.
    if (pages >= 3 * Checkpointer::kPages)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (pages >= Checkpointer::kPages)
        static_cast<Checkpointer*>(checkpointer)->Request();
    return SQLITE_OK;
}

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

// The SQLite connection and the statements a commit reuses.
struct PreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::unique_ptr<Checkpointer> checkpointer;

    ~Database() { Close(); }

    // Called once the file has proved sound.
    void Settle(const std::string& path) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        checkpointer = Checkpointer::Start(path);
        if (checkpointer) {
            sqlite3_wal_hook(db, OnWalCommit, checkpointer.get());
        } else {
            sqlite3_wal_autocheckpoint(db, Checkpointer::kPages);
        }
    }

    void Close() {
        // The checkpointing connection goes first so closing the last one can fold the log in.
        if (db) sqlite3_wal_hook(db, nullptr, nullptr);
        checkpointer.reset();
        for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &remove, &clear}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    bool Fail(OpenError& err, int rc, const std::string& context) {
        err.what = context + Message();
        err.damaged = IsDamageCode(rc);
        return false;
    }

    // Runs a statement that returns at most one text row; gives its first column.
    bool QueryText(const char* sql, std::string& out, OpenError& err) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE) {
            Fail(err, rc, "");
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
        return true;
    }

    bool Prepare(const char* sql, sqlite3_stmt** st, OpenError& err) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        return rc == SQLITE_OK || Fail(err, rc, "");
    }

    // Fails with quick_check's first finding unless the file is sound.
    bool QuickCheck(OpenError& err) {
        std::string first;
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            first = t ? reinterpret_cast<const char*>(t) : "";
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return Fail(err, rc, "");
        if (first != "ok") {
            err.what = "integrity check failed: " + OneLine(first);
            err.damaged = true;
            return false;
        }
        return true;
    }

    // Accepts an empty database (hasTable false) or one whose only table is ours.
    bool CheckSchema(bool& hasTable, OpenError& err) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", -1, &st, nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        bool hasPrefs = false;
        std::string others;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (name == "prefs")
                hasPrefs = true;
            else
                others += (others.empty() ? "" : ", ") + name;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return Fail(err, rc, "");
        if (!hasPrefs) {
            if (!others.empty()) {
                err.what = "not a preference database (tables: " + others + ")";
                err.damaged = true;
                return false;
            }
            return true;
        }
        hasTable = true;

        rc = sqlite3_prepare_v2(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st, nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        std::string columns;
        bool keyIsPrimary = false;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (name == "key" && sqlite3_column_int(st, 1) == 1) keyIsPrimary = true;
            columns += (columns.empty() ? "" : ", ") + name;
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return Fail(err, rc, "");
        if (columns != "key, type, value" || !keyIsPrimary) {
            err.what = "malformed prefs table (columns: " + columns + ")";
            err.damaged = true;
            return false;
        }
        return true;
    }

    bool Open(const std::string& path, OpenError& err) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        sqlite3_extended_result_codes(db, 1);
        // Until the file proves sound, closing must not checkpoint or delete its log: a damaged
        // file is moved aside with its -wal as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Small pages make each per-frame log entry cheaper; this only affects a new file.
        sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr);
        // Checked before anything is written, so a foreign file is left exactly as it was.
        bool hasTable = false;
        if (!QuickCheck(err) || !CheckSchema(hasTable, err)) return false;
        std::string mode;
        if (!QueryText("PRAGMA journal_mode=WAL", mode, err)) return false;
        if (mode != "wal") {
            err.what = "cannot use a write-ahead log (journal mode " + mode + ")";
            return false;
        }
        rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        if (!hasTable) {
            rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(err, rc, "cannot create the table: ");
        }
        return Prepare("BEGIN IMMEDIATE", &begin, err) && Prepare("COMMIT", &commit, err) &&
               Prepare("ROLLBACK", &rollback, err) &&
               Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert, err) &&
               Prepare("DELETE FROM prefs WHERE key = ?1", &remove, err) &&
               Prepare("DELETE FROM prefs", &clear, err);
    }

    // Loads every well-formed row; counts the rows skipped.
    bool Load(Map& values, size_t& skipped, OpenError& err) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
        if (rc != SQLITE_OK) return Fail(err, rc, "");
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (sqlite3_column_type(st, 0) != SQLITE_TEXT) {
                ++skipped;
                continue;
            }
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            Value v;
            int storage = sqlite3_column_type(st, 2);
            switch (sqlite3_column_int(st, 1)) {
            case static_cast<int>(PrefType::Int): {
                sqlite3_int64 i = sqlite3_column_int64(st, 2);
                if (storage != SQLITE_INTEGER || i < std::numeric_limits<int32_t>::min() ||
                    i > std::numeric_limits<int32_t>::max()) {
                    ++skipped;
                    continue;
                }
                v.type = static_cast<uint8_t>(PrefType::Int);
                v.i = static_cast<int32_t>(i);
                break;
            }
            case static_cast<int>(PrefType::Float):
                if (storage == SQLITE_NULL) {
                    v.f = std::numeric_limits<float>::quiet_NaN();
                } else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
                    v.f = static_cast<float>(sqlite3_column_double(st, 2));
                } else {
                    ++skipped;
                    continue;
                }
                v.type = static_cast<uint8_t>(PrefType::Float);
                break;
            case static_cast<int>(PrefType::String):
                if (storage != SQLITE_TEXT) {
                    ++skipped;
                    continue;
                }
                v.type = static_cast<uint8_t>(PrefType::String);
                v.s.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                           static_cast<size_t>(sqlite3_column_bytes(st, 2)));
                break;
            default:
                ++skipped;
                continue;
            }
            v.stored = true;
            values[std::move(key)] = std::move(v);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) {
            values.clear();
            return Fail(err, rc, "");
        }
        return true;
    }

    // Steps a statement that returns no rows and makes it ready for reuse.
    int Run(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    // Whatever goes wrong below ends in a working store: on disk if possible, in memory if not.
    std::string line;
    try {
        std::error_code ec;
        fs::path parent = fs::path(path_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        bool existed = Exists(path_);

        auto attempt = [this](OpenError& err, size_t& skipped) {
            db_ = std::make_unique<Database>();
            values_.clear();
            if (db_->Open(path_, err) && db_->Load(values_, skipped, err)) {
                db_->Settle(path_);
                return true;
            }
            db_.reset();
            return false;
        };

        OpenError err;
        size_t skipped = 0;
        if (attempt(err, skipped)) {
            if (skipped > 0)
                line = "prefs: skipped " + std::to_string(skipped) + " malformed row(s) in " + path_;
        } else if (!existed || !err.damaged) {
            if (ec)
                err.what = "cannot create folder " + parent.string() + ": " + ec.message();
            else if (fs::is_directory(path_, ec))
                err.what = "it is a folder";
            line = "prefs: cannot open " + path_ + " (" + err.what + "); keeping preferences in memory only";
        } else {
            std::string why;
            std::string aside = MoveAside(path_, why);
            line = "prefs: " + path_ + " is damaged (" + err.what + "); ";
            if (aside.empty()) {
                line += "cannot move it aside (" + why + "); keeping preferences in memory only";
            } else {
                OpenError fresh;
                skipped = 0;
                line += "moved it to " + aside;
                if (attempt(fresh, skipped))
                    line += " and started an empty store";
                else
                    line += " but cannot create a new store (" + fresh.what + "); keeping preferences in memory only";
            }
        }
    } catch (const std::exception& e) {
        db_.reset();
        values_.clear();
        line = "prefs: cannot open " + path_ + " (" + e.what() + "); keeping preferences in memory only";
    }
    if (!line.empty()) Debug::LogError(line);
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

// ---- PlayerPrefs ----

namespace {
bool droppedWriteReported = false;

PreferenceStore* Writable() {
    PreferenceStore* s = PreferenceStore::Current();
    if (s) {
        droppedWriteReported = false;
    } else if (!droppedWriteReported) {
        droppedWriteReported = true;
        Debug::LogError("prefs: no preference store is open; preference writes are dropped");
    }
    return s;
}
}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int def) {
    PreferenceStore* s = PreferenceStore::Current();
    return s ? s->GetInt(key, def) : def;
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
    PreferenceStore* s = PreferenceStore::Current();
    return s ? s->GetFloat(key, def) : def;
}

std::string PlayerPrefs::GetString(const std::string& key, std::string def) {
    PreferenceStore* s = PreferenceStore::Current();
    return s ? s->GetString(key, std::move(def)) : def;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    if (PreferenceStore* s = Writable()) s->SetInt(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    if (PreferenceStore* s = Writable()) s->SetFloat(key, value);
}

void PlayerPrefs::SetString(const std::string& key, std::string value) {
    if (PreferenceStore* s = Writable()) s->SetString(key, std::move(value));
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PreferenceStore* s = PreferenceStore::Current();
    return s && s->HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    if (PreferenceStore* s = Writable()) s->DeleteKey(key);
}

void PlayerPrefs::Save() {
    if (PreferenceStore* s = PreferenceStore::Current()) s->Commit();
}

// ---- PreferenceModule ----

PreferenceModule::PreferenceModule(std::string path)
    : owned_(std::make_unique<PreferenceStore>(std::move(path))), store_(owned_.get()) {
    PreferenceStore::SetCurrent(store_);
}

PreferenceModule::PreferenceModule(PreferenceStore& store) : store_(&store) {}

PreferenceModule::~PreferenceModule() = default;

void PreferenceModule::OnFrameEnd() { store_->Commit(); }

void PreferenceModule::OnApplicationPause(bool paused) {
    if (paused) store_->Commit();
}

void PreferenceModule::OnApplicationQuit() { store_->Commit(); }

}  // namespace engine
