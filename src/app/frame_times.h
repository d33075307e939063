#pragma once
// How long each frame's step took (game, physics, render and the buffer swap), kept when the
// run asks for it with --frame-times and printed at the end as one JSON line: the whole run
// and the frames the bullet camera was riding apart.

#include <chrono>
#include <ostream>
#include <vector>

#include "platform/core/core.h"

namespace app {

class FrameTimes {
public:
    explicit FrameTimes(bool enabled) : enabled_(enabled) {}

    // Steps the engine one frame, timing it when enabled.
    void Step(engine::Engine& e, float dt);
    // {"frames":N,"median_ms":…,"p95_ms":…,"worst_ms":…,"bullet_frames":…,"bullet_median_ms":…}
    void Print(std::ostream& out) const;
    bool Enabled() const { return enabled_; }

    // Median, 95th percentile and worst of a set of milliseconds; zeros when empty.
    struct Summary {
        double median = 0, p95 = 0, worst = 0;
    };
    static Summary Summarize(std::vector<double> ms);

private:
    bool enabled_;
    std::vector<double> all_;
    std::vector<double> bullet_;
};

}  // namespace app
