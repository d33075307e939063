#pragma once
// Plays one shot the way a player does, for the runner's `shoot` command, tests, demos and
// benchmarks: a finger down on the playfield, a wait until the gun is ready, then drags with
// real touch moves in a closed loop on where the view meets the world, until the view and the
// bullet's line both meet the target's collider; then the finger lifts and the gun fires. It
// touches only the screen: no transform, preference or game field is written.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace app {

struct ShotOptions {
    int finger = 0;
    // Frames to wait for the gun to get ready once the finger is down.
    int readyFrames = 300;
    // Frames of dragging before the aim is given up.
    int aimFrames = 600;
    // Finger movement per frame, in screen widths and heights per unit of aim error (in
    // viewport units); small enough that the aim's smoothing does not overshoot.
    float gain = 0.02f;
};

struct ShotReport {
    std::string target;
    bool aimed = false;  // the view and the bullet's line met the target when the finger lifted
    int frames = 0;      // from the finger going down to the frame it lifted, both included
    bool fired = false;  // the gun took a fire request
    std::string detail;  // why the aim was not reached; empty when it was
    // One JSON line: {"shoot":...,"aimed":...,"frames":...,"fired":...[,"detail":...]}
    std::string ToJson() const;
};

class ShotDriver {
public:
    // step runs one frame of the engine.
    ShotDriver(engine::Engine& engine, engine::ScriptedInput& input, std::function<void()> step)
        : engine_(engine), input_(input), step_(std::move(step)) {}

    // path is an object path as the scene names it ("Targets/Bottle"); a leading '/' is allowed.
    ShotReport Shoot(std::string_view path, const ShotOptions& options = {});

private:
    engine::Engine& engine_;
    engine::ScriptedInput& input_;
    std::function<void()> step_;
};

}  // namespace app
