/*
 * Records what a coroutine is waiting for; nothing here resumes one after a wait. Each
 * await_suspend stores the wait's kind and data in the RoutineState its promise points to, while
 * awaiting a Routine first starts it through the scheduler, under the parent's owner.
 */
#include "platform/core/routine.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {
// The promise's state is null until the scheduler takes the routine, so a wait is valid only after
// that.
detail::RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }

// until is an absolute time on the clock that kind selects: a wait of 2 seconds begun at 10 stores
// 12.
void Suspend(Routine::Handle h, detail::WaitKind kind, double until = 0) {
    detail::RoutineState& s = StateOf(h);
    const Clock& clock = Engine::Current().GetClock();
    s.wait = kind;
    s.until = until;
    s.frame = clock.frameCount;
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrowing recovers the exception's type; returning normally afterwards ends the routine
        // at its final suspend.
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("routine ended by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // A Routine owns its coroutine frame, so the old one goes before the new one is taken
        // over.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

bool Routine::await_suspend(Handle parent) {
    detail::RoutineState& ps = StateOf(parent);
    RoutineHandle child = Engine::Current().GetScheduler().Start(*ps.owner, std::move(*this));
    auto cs = child.State();
    if (!cs || cs->done) return false;  // finished at once: carry on without a frame's pause
    Suspend(parent, detail::WaitKind::Child);
    ps.child = cs;
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto s = s_.lock();
    return s && !s->done && !s->stopped;
}

void RoutineHandle::await_suspend(Routine::Handle h) const {
    Suspend(h, detail::WaitKind::Child);
    StateOf(h).child = s_.lock();
}

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, detail::WaitKind::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, detail::WaitKind::GameTime, Engine::Current().GetClock().time + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, detail::WaitKind::RealTime, Engine::Current().GetClock().realtimeSinceStartup + seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, detail::WaitKind::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    Suspend(h, detail::WaitKind::Until);
    StateOf(h).predicate = predicate;
}

}  // namespace engine
