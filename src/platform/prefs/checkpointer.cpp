// The checkpoint thread: copies the write-ahead log into the database off the frame.

#include <string_view>
#include <system_error>

#include "platform/prefs/prefs_internal.h"

namespace engine {

namespace detail {

std::unique_ptr<Checkpointer> Checkpointer::Start(const std::string& path) {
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

Checkpointer::~Checkpointer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    sqlite3_close_v2(db_);
}

void Checkpointer::Request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        wanted_ = true;
    }
    wake_.notify_one();
}

void Checkpointer::Run() {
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

int OnWalCommit(void* checkpointer, sqlite3* db, const char*, int pages) {
    // The log restarts only once a checkpoint has caught up; when writes never leave it a gap
    // (a tight loop), the writer checkpoints itself so the log stays bounded.
    if (pages >= 3 * Checkpointer::kPages)
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    else if (pages >= Checkpointer::kPages)
        static_cast<Checkpointer*>(checkpointer)->Request();
    return SQLITE_OK;
}

}  // namespace detail

}  // namespace engine
