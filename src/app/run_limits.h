#pragma once
// The bounds of a run's counts and times, checked where they are read so that turning a time
// into frames can neither overflow nor run for ever.

#include <cmath>

namespace app {

inline constexpr long kMaxFrames = 10'000'000;  // nearly two days of frames at 60 a second
inline constexpr double kMaxSeconds = 86'400;   // a day
inline constexpr double kMinDt = 1e-4;
inline constexpr double kMaxDt = 1;

// The frames that cover seconds at a frame time of dt, for both within their bounds.
inline long FramesFor(double seconds, double dt) { return static_cast<long>(std::ceil(seconds / dt - 1e-6)); }

}  // namespace app
