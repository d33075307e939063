// The writer thread: commits the rows the frames hand over, off the main thread.

#include <algorithm>
#include <iterator>
#include <system_error>

#include "platform/prefs/prefs_internal.h"

namespace engine {

// Commits rows in batches: HandOver queues them and returns a ticket, Run polls the queue, and
// Serve merges what it takes into pending_ and writes that with one WriteRows call. Two locks
// divide the state. connection_ covers a whole pass, and with it taken_ and pending_; mutex_
// guards the queue and the counts and is let go during the write. connection_ is locked first.
// After a failed write the rows stay in pending_ for a later pass.
PreferenceStore::Writer::Writer(Database& db) : db_(db), failing_(db.readOnly) {
    try {
        thread_ = std::thread(&Writer::Run, this);
    } catch (const std::system_error&) {
        // With no thread to be had, each hand-over is committed on the caller's thread.
    }
}

PreferenceStore::Writer::~Writer() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        stopping_.notify_one();
        thread_.join();
    }
    // Run leaves on stop_ without a last pass, so rows queued since its latest one are committed
    // here.
    Flush();
}

uint64_t PreferenceStore::Writer::HandOver(std::vector<Row>& rows, bool clear) {
    uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (clear) {
            // Rows queued earlier are outdated by the clear, while those handed over with it
            // survive, since Serve applies the clear first.
            queue_.clear();
            queueClear_ = true;
        }
        if (queue_.empty()) {
            queue_.swap(rows);
        } else {
            queue_.insert(queue_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
            rows.clear();
        }
        ticket = ++tickets_;
    }
    // No wake-up: the thread looks again within kPoll.
    if (!thread_.joinable()) Flush();
    return ticket;
}

void PreferenceStore::Writer::Flush() {
    std::lock_guard<std::mutex> connection(connection_);
    std::unique_lock<std::mutex> lock(mutex_);
    // held_ counts too, so a flush retries rows left from a failed write even when nothing new is
    // queued.
    if (queue_.empty() && !queueClear_ && held_ == 0) return;
    Serve(lock);
}

std::string PreferenceStore::Writer::LastFailure() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return message_;
}

size_t PreferenceStore::Writer::Held() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return held_ + queue_.size() + (queueClear_ ? 1 : 0);
}

void PreferenceStore::Writer::Run() {
    auto wait = kPoll;
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_.wait_for(lock, wait, [this] { return stop_; })) {
        bool due = !queue_.empty() || queueClear_ || (failing_ && held_ > 0);
        if (!due) continue;
        // The connection lock comes first, as in Flush.
        lock.unlock();
        std::lock_guard<std::mutex> connection(connection_);
        lock.lock();
        Serve(lock);
        // Failed passes double the wait up to kLongestRetry, and rows handed over meanwhile wait
        // as long.
        wait = failing_ ? std::min<std::chrono::milliseconds>(wait * 2, kLongestRetry) : kPoll;
    }
}

void PreferenceStore::Writer::Serve(std::unique_lock<std::mutex>& lock) {
    // Read under the same lock that takes the queue, so the ticket covers just these rows;
    // hand-overs during the write get higher ones.
    uint64_t ticket = tickets_;
    bool clear = queueClear_;
    queueClear_ = false;
    taken_.swap(queue_);
    held_ += taken_.size() + (clear ? 1 : 0);
    lock.unlock();

    // Later rows for a key replace earlier ones, so what is held never outgrows the keys.
    if (clear) {
        pending_.clear();
        pendingClear_ = true;
    }
    for (Row& row : taken_) pending_.insert_or_assign(std::move(row.key), std::move(row.value));
    taken_.clear();
    bool wrote = !pending_.empty() || pendingClear_;
    size_t writes = 0;
    std::string message;
    bool ok = !wrote || db_.WriteRows(pending_, pendingClear_, writes, message);
    if (ok) {
        pending_.clear();
        pendingClear_ = false;
    }

    lock.lock();
    // Counted anew because merging shrinks it: three taken rows for one key leave one pending.
    held_ = pending_.size() + (pendingClear_ ? 1 : 0);
    if (ok) {
        committed_.store(ticket, std::memory_order_release);
        if (wrote) {
            commitCount_.fetch_add(1, std::memory_order_relaxed);
            lastWrites_.store(writes, std::memory_order_relaxed);
        }
    } else {
        message_ = std::move(message);
        // Only the change into failure is counted. A read-only database starts with failing_ set,
        // so its first failed write adds nothing.
        if (!failing_) failures_.fetch_add(1, std::memory_order_release);
    }
    failing_ = !ok;
}

}  // namespace engine
