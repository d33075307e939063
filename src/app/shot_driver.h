#pragma once
// Plays one shot the way a player does, for the runner's `shoot` command, tests, demos and
// benchmarks: a finger down on the playfield, a wait until the gun is ready, then drags with
// real touch moves in a closed loop on where the target appears in the view (keeping up with a
// travelling one), until the view and the bullet's line both meet the target's collider; then
// the finger lifts and the gun fires. It touches only the screen: no transform, preference or
// game field is written.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/core.h"
#include "platform/input/input.h"

namespace app {

struct ShotOptions {
    int finger = 0;
    // Frames to wait for the gun to get ready once the finger is down.
    int readyFrames = 300;
    // Frames of dragging before the aim is given up.
    int aimFrames = 600;
    // Frames ahead that the target's travel, watched for a frame before the finger goes down,
    // is followed to choose where the finger starts.
    int watchFrames = 60;
    // How fast the view should turn towards the target: this share of the error a frame (the
    // error in screen widths both ways).
    float gain = 0.2f;
    // Finger movement per frame, in screen widths and heights, per screen width a frame that
    // the view turns slower than it should.
    float push = 8.0f;
    // What that shortfall adds to the finger's own pace each frame, so the finger keeps a
    // travelling view turning; the pace stays within maxPace, a frame's move within maxMove.
    float follow = 0.5f;
    float maxPace = 0.03f;
    float maxMove = 0.04f;
    // Frames from the aim's check to the bullet's decision: a travelling target is led by its
    // travel over these (and the one before).
    int leadFrames = 3;
};

struct ShotReport {
    std::string target;
    bool aimed = false;  // the view and the bullet's line met the target when the finger lifted
    int frames = 0;      // from the finger going down to the frame it lifted, both included
    bool fired = false;  // the gun fired a bullet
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
