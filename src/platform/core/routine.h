#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning Routine that
// co_awaits NextFrame{}, WaitForSeconds{s} (game time), WaitForSecondsRealtime{s},
// WaitForEndOfFrame{}, WaitUntil{predicate}, another Routine (started as a child) or a
// RoutineHandle. Start one with Component::StartCoroutine; it runs at once up to its first
// wait, and ends when stopped or when its object is deactivated or destroyed.
//
// Lambda coroutines with captures must not be started from a temporary (the captures die
// with the lambda): write routines as member functions or free functions taking values.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;

namespace detail {
struct Life;
struct RoutineState;
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineState* state = nullptr;  // set when the scheduler takes the routine
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    // co_await on a routine starts it as a child of the awaiting one and waits for its end.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle h_;
};

// Refers to a started routine; reads as not running once it has ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : s_(std::move(s)) {}
    bool IsRunning() const;
    std::shared_ptr<detail::RoutineState> State() const { return s_.lock(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}

private:
    std::weak_ptr<detail::RoutineState> s_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first routine pass in which predicate() is true (checked from the next frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
