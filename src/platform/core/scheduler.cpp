/*
 * Runs delayed calls from a heap ordered by game time, and routines from a list that is scanned on
 * every pass. A routine runs at once up to its first wait; later passes resume it when Ready says
 * the wait is over. Both kinds hold their owner's life token, so an owner that is gone is noticed
 * before it is used. Routines may start or stop others while running, so finished entries are
 * removed only when none is being resumed.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace engine {
namespace {
struct Later {
    template <class P>
    bool operator()(const P& a, const P& b) const {
        // The standard heap keeps its greatest element in front, so the comparison is reversed to
        // bring up the earliest. Two calls due at 2.0 with seq 5 and 6 run in that order.
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};
}  // namespace

Scheduler::~Scheduler() {
    for (auto& s : routines_)
        if (s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
}

void Scheduler::Invoke(Component& owner, const std::string& method, double delay, double repeat) {
    invokes_.push_back({clock_.time + std::max(0.0, delay), nextSeq_++, &owner, owner.LifeToken(), method, repeat, false});
    std::push_heap(invokes_.begin(), invokes_.end(), Later{});
}

void Scheduler::CancelInvoke(const Component& owner, const std::string* method) {
    // Entries are only marked, since taking them out of the middle would break the heap;
    // RunDueInvokes drops them when they come due.
    for (auto& p : invokes_)
        if (p.owner == &owner && (!method || p.method == *method)) p.cancelled = true;
}

bool Scheduler::IsInvoking(const Component& owner, const std::string* method) const {
    for (const auto& p : invokes_)
        if (!p.cancelled && p.owner == &owner && p.life->alive && (!method || p.method == *method)) return true;
    return false;
}

void Scheduler::RunDueInvokes() {
    while (!invokes_.empty() && invokes_.front().due <= clock_.time) {
        std::pop_heap(invokes_.begin(), invokes_.end(), Later{});
        Pending p = std::move(invokes_.back());
        invokes_.pop_back();
        if (p.cancelled || !p.life->alive) continue;
        if (p.repeat > 0) {
            // Queued before the call, so the method can cancel its own repeat. The next time
            // counts from the due time, not from now: due 1.0, repeat 0.5, run at 1.2 gives 1.5.
            // After a long frame the loop catches up with several calls.
            Pending next = p;
            next.due = p.due + p.repeat;
            next.seq = nextSeq_++;
            invokes_.push_back(std::move(next));
            std::push_heap(invokes_.begin(), invokes_.end(), Later{});
        }
        p.owner->CallMethod(p.method);
    }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    auto s = std::make_shared<detail::RoutineState>();
    s->handle = routine.Release();
    if (!s->handle) return {};
    s->owner = &owner;
    s->ownerLife = owner.LifeToken();
    s->handle.promise().state = s.get();
    routines_.push_back(s);
    Resume(s);
    return RoutineHandle(s);
}

void Scheduler::Finish(detail::RoutineState& s) {
    s.done = true;
    s.child.reset();
    s.predicate = nullptr;
    // A routine that stops itself is still executing and must not be destroyed; Resume calls
    // Finish again once control is back.
    if (s.handle && !s.running) {
        s.handle.destroy();
        s.handle = {};
    }
}

void Scheduler::Resume(const std::shared_ptr<detail::RoutineState>& s) {
    s->wait = detail::WaitKind::Running;
    s->child.reset();
    s->running = true;
    ++resumeDepth_;
    s->handle.resume();
    --resumeDepth_;
    s->running = false;
    if (s->handle.done() || s->stopped) Finish(*s);
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (auto s = handle.State()) {
        s->stopped = true;
        Finish(*s);
    }
}

void Scheduler::StopAll(const Component& owner) {
    for (auto& s : routines_)
        if (s->owner == &owner && !s->done) {
            s->stopped = true;
            Finish(*s);
        }
}

bool Scheduler::Ready(const detail::RoutineState& s, bool endOfFrame) const {
    using detail::WaitKind;
    if (s.wait == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    bool laterFrame = clock_.frameCount > s.frame;
    switch (s.wait) {
        case WaitKind::NextFrame: return laterFrame;
        case WaitKind::GameTime: return laterFrame && clock_.time >= s.until;
        case WaitKind::RealTime: return laterFrame && clock_.realtimeSinceStartup >= s.until;
        case WaitKind::Child: return !s.child || s.child->done || s.child->stopped;
        case WaitKind::Until: return laterFrame && (!s.predicate || s.predicate());
        default: return false;
    }
}

void Scheduler::ResumeRoutines(bool endOfFrame) {
    // Routines started during this pass lie beyond the count and are first looked at in the next
    // one.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        auto s = routines_[i];  // a copy: resuming may start routines and grow the list
        if (s->done) continue;
        if (!s->ownerLife->alive || !s->owner->gameObject().ActiveInHierarchy()) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (Ready(*s, endOfFrame)) Resume(s);
    }
    Compact();
}

void Scheduler::Compact() {
    // An outer ResumeRoutines may be walking the list by index, and erasing would shift entries
    // under it.
    if (resumeDepth_ > 0) return;
    std::erase_if(routines_, [](const auto& s) { return s->done; });
}

}  // namespace engine
