/*
 * Appends batches of events to an SQLite table. Add holds the mutex for the whole batch, has Open
 * prepare the database on first use, then runs one prepared insert per event inside a transaction.
 * The connection stays open for later batches until the destructor closes it.
 */
#include "analytics_store.h"

#include <sqlite3.h>

namespace {
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    " id INTEGER PRIMARY KEY, received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),"
    " game TEXT NOT NULL, time TEXT NOT NULL, sink TEXT NOT NULL, event TEXT NOT NULL, parameters TEXT NOT NULL);";
// The numbers follow the order in which Add's loop binds the texts; change both together.
constexpr const char* kInsert =
    "INSERT INTO analytics_events (game, time, sink, event, parameters) VALUES (?1, ?2, ?3, ?4, ?5);";
}  // namespace

AnalyticsStore::AnalyticsStore(std::filesystem::path file) : file_(std::move(file)) {}

AnalyticsStore::~AnalyticsStore() {
    if (db_) sqlite3_close(db_);
}

bool AnalyticsStore::Open(std::string& why) {
    if (db_) return true;
    // The wait is set before the schema: switching to WAL while a reader looks at the new file must wait, not fail.
    if (sqlite3_open(file_.c_str(), &db_) != SQLITE_OK || sqlite3_busy_timeout(db_, 2000) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The message is read before the close, since it belongs to the connection. A failed open
        // normally still leaves a handle to close.
        why = "cannot open " + file_.string() + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        // Null again, so the next Add tries to open afresh.
        db_ = nullptr;
        return false;
    }
    return true;
}

bool AnalyticsStore::Add(const std::vector<StoredEvent>& events, std::string& why) {
    std::lock_guard lock(mutex_);
    if (!Open(why)) return false;
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_exec(db_, "BEGIN;", nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_, kInsert, -1, &insert, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < events.size(); ++i) {
        const StoredEvent& e = events[i];
        int column = 1;
        // Bound, never spliced into the statement: the texts come from outside.
        for (const std::string* text : {&e.game, &e.time, &e.sink, &e.event, &e.parameters})
            sqlite3_bind_text(insert, column++, text->c_str(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
        // A stepped statement must be reset before it can take the next event's values.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (ok) ok = sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // Read before the rollback, which would replace the message. The rollback also ends a
        // transaction whose COMMIT failed, so that the next BEGIN can work.
        why = std::string("cannot store the batch: ") + sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    return ok;
}
