// The SQLite side of the store: opening and checking the file, loading its rows, the statements.

#include <filesystem>
#include <limits>
#include <string_view>

#include "platform/prefs/prefs_internal.h"

namespace engine {

namespace {

// Opens an SQLite file as the preference table, reads it into memory and writes batches of changes
// back. Opening runs from the integrity check through the schema check, log mode and table
// creation to the prepared statements, and stops at the first failure with a message and a flag
// telling whether the file is damaged. Settle belongs after a successful open, because until then
// closing leaves the log as it is. Each batch is one transaction over the prepared statements,
// tried only once a read-only file has been found writable.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
    "WITHOUT ROWID";

bool IsDamageCode(int rc) {
    // An extended code keeps its primary code in the low byte: SQLITE_CORRUPT_INDEX, 779, gives
    // 779 & 0xff = 11, which is SQLITE_CORRUPT. Codes such as SQLITE_BUSY do not count as damage,
    // so a locked file is not moved aside.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// SQLite's integrity messages span lines; the log takes one line per call.
std::string OneLine(std::string text) {
    const std::string banner = "*** in database main ***";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
    std::string out;
    for (char c : text) {
        // A run of blanks shrinks to one space, and blanks before the first word vanish: a
        // newline, then a, two newlines and b give "a b".
        bool space = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (!space)
            out += c;
        else if (!out.empty() && out.back() != ' ')
            out += ' ';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

using detail::Checkpointer;
using detail::OnWalCommit;
using detail::OpenError;

void PreferenceStore::Database::Settle(const std::string& path) {
    // Takes back the setting made in Open, so that closing the last connection folds the log into
    // the database again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    checkpointer = Checkpointer::Start(path);
    if (checkpointer) {
        sqlite3_wal_hook(db, OnWalCommit, checkpointer.get());
    } else {
        // With no checkpoint thread, SQLite checkpoints during the commit that reaches the same
        // page count. It does so through the same single hook, so only one of the two ways can be
        // active.
        sqlite3_wal_autocheckpoint(db, Checkpointer::kPages);
    }
}

// Works on a connection that is half open or already closed: finalizing null does nothing, and the
// pointers are set back to null. The destructor can therefore run after an explicit Close.
void PreferenceStore::Database::Close() {
    // The checkpointing connection goes first so closing the last one can fold the log in.
    if (db) sqlite3_wal_hook(db, nullptr, nullptr);
    // The hook's argument is this object, so the hook had to be removed before it is destroyed.
    checkpointer.reset();
    for (sqlite3_stmt** s : {&begin, &commit, &rollback, &upsert, &remove, &clear}) {
        // sqlite3_close_v2 keeps a connection alive while statements remain, so they are released
        // before it.
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

// Returns false in every case, so a caller can report an error and leave in one statement. The
// result code, not the message, decides whether the file counts as damaged.
bool PreferenceStore::Database::Fail(OpenError& err, int rc, const std::string& context) {
    err.what = context + Message();
    err.damaged = IsDamageCode(rc);
    return false;
}

bool PreferenceStore::Database::QueryText(const char* sql, std::string& out, OpenError& err) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return Fail(err, rc, "");
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        // Copied at once, because the next step invalidates the text SQLite returned.
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = sqlite3_step(st);
    }
    // A second row leaves rc at SQLITE_ROW and so counts as a failure too.
    if (rc != SQLITE_DONE) {
        Fail(err, rc, "");
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    return true;
}

bool PreferenceStore::Database::Prepare(const char* sql, sqlite3_stmt** st, OpenError& err) {
    // The persistent flag tells SQLite that the statement will be kept and reused for a long time.
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    return rc == SQLITE_OK || Fail(err, rc, "");
}

bool PreferenceStore::Database::QuickCheck(OpenError& err) {
    std::string first;
    sqlite3_stmt* st = nullptr;
    // The argument stops the check at its first finding; a sound file gives a single row reading
    // ok.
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

bool PreferenceStore::Database::CheckSchema(bool& hasTable, OpenError& err) {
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
    // No table at all means a new file: hasTable stays as the caller set it, false, and Open
    // creates the table. Other tables without prefs mean a file of another kind, which is flagged
    // as damaged so that the store moves it aside.
    if (!hasPrefs) {
        if (!others.empty()) {
            err.what = "not a preference database (tables: " + others + ")";
            err.damaged = true;
            return false;
        }
        return true;
    }
    hasTable = true;

    // Ordered by cid, the names come in the order of declaration, which the comparison below
    // relies on. pk is a column's place in the primary key counted from 1, or 0 outside it.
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

bool PreferenceStore::Database::Open(const std::string& path, OpenError& err) {
    // SQLITE_OPEN_NOMUTEX leaves locking to the callers: only one thread at a time may use this
    // connection.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    // A failed open normally still gives a connection; Fail takes the message from it and Close
    // releases it.
    if (rc != SQLITE_OK) return Fail(err, rc, "");
    file = path;
    readOnly = sqlite3_db_readonly(db, "main") == 1;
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
    // The first failure ends the chain and leaves the remaining statements null. BEGIN IMMEDIATE
    // takes the write lock at the start, so another writer's lock shows up there and not halfway
    // through the rows.
    return Prepare("BEGIN IMMEDIATE", &begin, err) && Prepare("COMMIT", &commit, err) &&
           Prepare("ROLLBACK", &rollback, err) &&
           Prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert, err) &&
           Prepare("DELETE FROM prefs WHERE key = ?1", &remove, err) &&
           Prepare("DELETE FROM prefs", &clear, err);
}

bool PreferenceStore::Database::Reconnect() {
    if (!readOnly) return true;
    std::string path = file;
    Close();
    // SQLite made the log and its index with the main file's permissions, read-only then;
    // they follow the main file now it may have changed.
    std::error_code ec;
    // If the main file's permissions cannot be read, ec is set and the companions stay as they
    // are.
    auto perms = std::filesystem::status(path, ec).permissions();
    for (const char* suffix : {"-wal", "-shm"})
        if (!ec && std::filesystem::exists(path + suffix, ec)) std::filesystem::permissions(path + suffix, perms, ec);
    detail::OpenError err;
    if (Open(path, err) && !readOnly) {
        // Open has switched off the checkpoint on close again and Close has dropped the
        // checkpointer, so both are set up anew.
        Settle(path);
        return true;
    }
    Close();
    // Open may have reset this before failing. Setting it again makes the next WriteRows come back
    // here and not use statements that are null.
    readOnly = true;
    return false;
}

bool PreferenceStore::Database::WriteRows(const Map& rows, bool clearFirst, size_t& writes, std::string& message) {
    if (!Reconnect()) {
        message = file + " is read-only";
        return false;
    }
    // From here each step runs only while rc is SQLITE_OK, so the first failure skips the rest and
    // reaches the message and the rollback.
    int rc = Run(begin);
    if (rc == SQLITE_OK && clearFirst) {
        rc = Run(clear);
        // Removing every row counts as one write, however many rows there were.
        ++writes;
    }
    for (auto it = rows.begin(); rc == SQLITE_OK && it != rows.end(); ++it) {
        const std::string& key = it->first;
        const Value& v = it->second;
        sqlite3_stmt* st = v.type == kNone ? remove : upsert;
        // SQLITE_STATIC makes SQLite use the text in place, which holds because rows does not
        // change before the statement has run. The explicit length keeps a zero byte inside a key.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v.type != kNone) {
            // Bindings survive a reset, but an upsert sets all three parameters, so nothing from
            // the previous row is left.
            sqlite3_bind_int(st, 2, v.type);
            if (v.type == static_cast<uint8_t>(PrefType::Int))
                sqlite3_bind_int(st, 3, v.i);
            else if (v.type == static_cast<uint8_t>(PrefType::Float))
                sqlite3_bind_double(st, 3, static_cast<double>(v.f));
            else
                sqlite3_bind_text(st, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_STATIC);
        }
        rc = Run(st);
        ++writes;
    }
    if (rc == SQLITE_OK) rc = Run(commit);
    if (rc == SQLITE_OK) return true;
    // Taken before the rollback, whose own result would replace it.
    message = Message();
    // Autocommit is off only inside a transaction. A failed BEGIN opened none, and some errors
    // make SQLite roll back by itself, so there may be nothing to undo.
    if (!sqlite3_get_autocommit(db)) Run(rollback);
    return false;
}

bool PreferenceStore::Database::Load(Map& values, size_t& skipped, OpenError& err) {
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
        // Read before the value is fetched, because the reported type is undefined once SQLite has
        // converted a column.
        int storage = sqlite3_column_type(st, 2);
        switch (sqlite3_column_int(st, 1)) {
        case static_cast<int>(PrefType::Int): {
            // Fetched with 64 bits so that 2147483648 is seen to be out of range and skipped, not
            // wrapped to -2147483648.
            sqlite3_int64 i = sqlite3_column_int64(st, 2);
            if (storage != SQLITE_INTEGER || i < std::numeric_limits<int32_t>::min() ||
                i > std::numeric_limits<int32_t>::max()) {
                ++skipped;
                // Inside the switch, continue applies to the row loop, so the entry is never added
                // to the map.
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
                // A number held as INTEGER is accepted as well: 3 loads as 3.0f.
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
        // Tells a later delete of this key that there is a row to remove.
        v.stored = true;
        values[std::move(key)] = std::move(v);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        // A read that breaks off midway leaves no partial set of values behind.
        values.clear();
        return Fail(err, rc, "");
    }
    return true;
}

}  // namespace engine
