#pragma once
// Shared by the preference store's files only: the SQLite connection, its writer and checkpoint threads.

#include <sqlite3.h>

#include <atomic>
#include <chrono>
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
    std::string file;
    // SQLite opened the file for reading only (its permissions said so); writes fail until a
    // Reconnect finds it writable.
    bool readOnly = false;

    ~Database() { Close(); }

    bool Open(const std::string& path, detail::OpenError& err);
    // For a read-only connection: opens the file again and is true once it can be written.
    bool Reconnect();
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
    // One transaction: every row removed when clearFirst is set, then each of rows (type None deletes).
    // Counts the rows written; rolls back and gives SQLite's message on failure.
    bool WriteRows(const Map& rows, bool clearFirst, size_t& writes, std::string& message);
    // Steps a statement that returns no rows and makes it ready for reuse.
    int Run(sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
};

// Owns the connection once the store is open: every few milliseconds its thread takes the rows
// the frames have handed over and commits them in one transaction, so a frame pays for a
// hand-over, not for SQLite's file locks and writes nor for waking a thread (several
// microseconds each). Rows that fail stay with it, merged by key with later ones, until a
// commit succeeds.
struct PreferenceStore::Writer {
    // How long handed-over rows wait for the thread at most; after a failure the wait doubles
    // up to the longest, so a locked file is not hammered.
    static constexpr std::chrono::milliseconds kPoll{2};
    static constexpr std::chrono::milliseconds kLongestRetry{256};

    // A read-only database starts as a run of failures already told, so the first failing
    // commit adds no second line to the store's own.
    explicit Writer(Database& db);
    // Commits what is still handed over, then stops.
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Main thread: queues rows (after the removal of every row when clear is set), never
    // waiting for the thread; rows is left empty with spare capacity. Gives the ticket.
    uint64_t HandOver(std::vector<Row>& rows, bool clear);
    // Tries everything handed over and held now, on the caller's thread.
    void Flush();

    uint64_t Committed() const { return committed_.load(std::memory_order_acquire); }
    uint64_t CommitCount() const { return commitCount_.load(std::memory_order_relaxed); }
    size_t LastWrites() const { return lastWrites_.load(std::memory_order_relaxed); }
    // Runs of failed tries so far, and the last failure's message.
    uint64_t Failures() const { return failures_.load(std::memory_order_acquire); }
    std::string LastFailure() const;
    // Rows queued or held, a pending removal of every row counting as one.
    size_t Held() const;

private:
    void Run();
    // Takes the queue, tries to commit it with what is held and publishes the outcome. Called
    // with connection_ held and lock locked; lock is released during the SQL.
    void Serve(std::unique_lock<std::mutex>& lock);

    Database& db_;
    std::thread thread_;
    // Held by whichever thread is using the connection.
    std::mutex connection_;
    // Guards the queue and the published state below.
    mutable std::mutex mutex_;
    std::condition_variable stopping_;

    std::vector<Row> queue_;
    bool queueClear_ = false;
    uint64_t tickets_ = 0;
    size_t held_ = 0;
    bool failing_ = false;
    std::string message_;
    bool stop_ = false;

    // Used under connection_.
    std::vector<Row> taken_;
    Map pending_;
    bool pendingClear_ = false;

    std::atomic<uint64_t> committed_{0};
    std::atomic<uint64_t> commitCount_{0};
    std::atomic<size_t> lastWrites_{0};
    std::atomic<uint64_t> failures_{0};
};

}  // namespace engine
