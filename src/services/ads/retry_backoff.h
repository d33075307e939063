#pragma once
// When a failed advert load is tried again: 1 s after the first failure, the wait doubling with
// each failure after it up to a minute, and back to the start once a load succeeds.

#include <algorithm>

namespace ads {

class RetryBackoff {
public:
    static constexpr float kFirstWait = 1.0f;
    static constexpr float kLongestWait = 60.0f;

    // A failure at `now`: the wait before the next try.
    float Failed(float now) {
        wait_ = wait_ == 0 ? kFirstWait : std::min(wait_ * 2, kLongestWait);
        dueAt_ = now + wait_;
        pending_ = true;
        return wait_;
    }
    void Succeeded() {
        wait_ = 0;
        pending_ = false;
    }
    // A try is waiting for its time.
    bool Pending() const { return pending_; }
    bool Due(float now) const { return pending_ && now >= dueAt_; }
    // The try is being made.
    void Taken() { pending_ = false; }
    float Wait() const { return wait_; }

private:
    float wait_ = 0;
    float dueAt_ = 0;
    bool pending_ = false;
};

}  // namespace ads
