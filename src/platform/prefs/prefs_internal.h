#pragma once
// Shared by the preference store's files only: the SQLite connection and its checkpoint thread.

#include <sqlite3.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/prefs/prefs.h"

// On-disk layout: one table,
//   prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID
// where type is a PrefType (1 int, 2 float, 3 text) and value, a column without affinity,
// holds an INTEGER, a REAL or a TEXT to match. SQLite stores a NaN as NULL, so a float row
// with a NULL value reads back as NaN.

namespace engine {
namespace detail {

// An open failure, told apart by whether the file itself is damaged.
struct OpenError {
    std::string what;
    bool damaged = false;
};

// Copies the write-ahead log back into the database on a thread of its own, through a second
// connection, so the frame that crosses the log limit does not wait for the disk.
class Checkpointer {
public:
    // WAL frames (pages) after which a checkpoint is asked for; the size SQLite uses itself.
    static constexpr int kPages = 1000;

    static std::unique_ptr<Checkpointer> Start(const std::string& path);
    ~Checkpointer();
    void Request();

private:
    explicit Checkpointer(sqlite3* db) : db_(db) {}
    void Run();

    sqlite3* db_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stop_ = false;
};

// SQLite's commit hook: asks the checkpointer (the hook's argument) for a checkpoint when the log is long.
int OnWalCommit(void* checkpointer, sqlite3* db, const char*, int pages);

}  // namespace detail

// The SQLite connection and the statements a commit reuses.
struct PreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* clear = nullptr;
    std::unique_ptr<detail::Checkpointer> checkpointer;

    ~Database() { Close(); }

    bool Open(const std::string& path, detail::OpenError& err);
    // Fails with quick_check's first finding unless the file is sound.
    bool QuickCheck(detail::OpenError& err);
    // Accepts an empty database (hasTable false) or one whose only table is ours.
    bool CheckSchema(bool& hasTable, detail::OpenError& err);
    // Loads every well-formed row; counts the rows skipped.
    bool Load(Map& values, size_t& skipped, detail::OpenError& err);
    // Called once the file has proved sound.
    void Settle(const std::string& path);
    void Close();

    std::string Message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
    bool Fail(detail::OpenError& err, int rc, const std::string& context);
    // Runs a statement that returns at most one text row; gives its first column.
    bool QueryText(const char* sql, std::string& out, detail::OpenError& err);
    bool Prepare(const char* sql, sqlite3_stmt** st, detail::OpenError& err);
    // Steps a statement that returns no rows and makes it ready for reuse.
    int Run(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

}  // namespace engine
