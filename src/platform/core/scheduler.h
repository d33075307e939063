#pragma once
// Delayed calls and timed routines of one engine. Driven by the engine's frame; components
// reach it through their own Invoke and StartCoroutine.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace engine {

class Component;
struct Clock;

namespace detail {
enum class WaitKind { Running, NextFrame, GameTime, RealTime, EndOfFrame, Child, Until };

struct RoutineState {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    WaitKind wait = WaitKind::Running;
    double until = 0;
    int64_t frame = 0;  // the frame in which the routine last suspended
    std::shared_ptr<RoutineState> child;
    std::function<bool()> predicate;
    bool done = false;
    bool stopped = false;
    bool running = false;
};
}  // namespace detail

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}
    ~Scheduler();

    void Invoke(Component& owner, const std::string& method, double delay, double repeat);
    void CancelInvoke(const Component& owner, const std::string* method);
    bool IsInvoking(const Component& owner, const std::string* method) const;
    // Runs every delayed call due by the current game time, in due order then scheduling order.
    void RunDueInvokes();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    // Resumes routines whose wait is over; endOfFrame picks the end-of-frame waits.
    void ResumeRoutines(bool endOfFrame);

    const Clock& GetClock() const { return clock_; }

private:
    struct Pending {
        double due;
        uint64_t seq;
        Component* owner;
        std::shared_ptr<detail::Life> life;
        std::string method;
        double repeat;
        bool cancelled;
    };
    void Resume(const std::shared_ptr<detail::RoutineState>& s);
    bool Ready(const detail::RoutineState& s, bool endOfFrame) const;
    void Finish(detail::RoutineState& s);
    void Compact();

    const Clock& clock_;
    std::vector<Pending> invokes_;  // min-heap on (due, seq)
    uint64_t nextSeq_ = 0;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    int resumeDepth_ = 0;
};

}  // namespace engine
