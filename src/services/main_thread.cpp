/*
 * Any thread may append work through Call, and the Executor coroutine takes it out one entry at a
 * time, runs it and sleeps briefly when both lists are empty.
 */
#include "services/main_thread.h"

void MainThread::Call(std::function<void()> func) {
    std::lock_guard lock(functionsLock_);
    functions_.push_back(std::move(func));
}

void MainThread::Call(std::function<void(std::any)> func, std::any parameter) {
    std::lock_guard lock(callsLock_);
    calls_.emplace_back(std::move(func), std::move(parameter));
}

size_t MainThread::Pending() {
    // Takes both locks together without risk of deadlock, so the sum belongs to one moment.
    std::scoped_lock lock(callsLock_, functionsLock_);
    return calls_.size() + functions_.size();
}

// Work queued before the executor starts is kept: a completion that arrives early is still owed.
void MainThread::Start() { StartCoroutine(Executor()); }

bool MainThread::RunOneCall() {
    std::pair<std::function<void(std::any)>, std::any> call;
    {
        std::lock_guard lock(callsLock_);
        if (calls_.empty()) return false;
        // Moved out before the erase, which shifts the rest forward and so keeps the arrival
        // order.
        call = std::move(calls_.front());
        calls_.erase(calls_.begin());
    }
    // Run outside the lock: the call may queue more work.
    if (call.first) call.first(std::move(call.second));
    return true;
}

bool MainThread::RunOneFunction() {
    std::function<void()> func;
    {
        std::lock_guard lock(functionsLock_);
        if (functions_.empty()) return false;
        func = std::move(functions_.front());
        functions_.erase(functions_.begin());
    }
    if (func) func();
    return true;
}

engine::Routine MainThread::Executor() {
    for (;;) {
        // Calls queued by a running call still run in this pass; a call queued by a function waits
        // for the next one.
        while (RunOneCall()) {
        }
        while (RunOneFunction()) {
        }
        // Without this wait the endless loop would never give control back to the engine.
        co_await engine::WaitForSecondsRealtime{0.01f};
    }
}

void MainThread::Reflect(engine::TypeBuilder<MainThread>&) {}
