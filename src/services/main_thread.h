#pragma once
// Runs work handed over from other threads (download completions, native callbacks) on the
// main thread, in arrival order: calls with an argument first, then calls without. Each list
// has its own lock, taken for every add and every remove. Work queued before the executor
// starts waits for it.

#include <any>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/core.h"

class MainThread : public engine::Component {
public:
    static void Call(std::function<void()> func);
    static void Call(std::function<void(std::any)> func, std::any parameter);

    void Start() override;
    engine::Routine Executor();

    // Calls waiting, for tests.
    static size_t Pending();

    static void Reflect(engine::TypeBuilder<MainThread>& t);

private:
    // One call of each list, under its lock; true when one ran.
    static bool RunOneCall();
    static bool RunOneFunction();

    static inline std::mutex callsLock_;
    static inline std::vector<std::pair<std::function<void(std::any)>, std::any>> calls_;
    static inline std::mutex functionsLock_;
    static inline std::vector<std::function<void()>> functions_;
};
