/*
 * Reads and sets the clock of whichever engine is current. Each call fetches that clock afresh
 * through one helper, so no time is cached here. Times are kept as doubles and narrowed to float
 * only on return.
 */
#include "platform/core/time.h"

#include "platform/core/engine.h"

namespace engine {
namespace {
Clock& C() { return Engine::Current().GetClock(); }
}  // namespace

float Time::DeltaTime() {
    const Clock& c = C();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::UnscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::GameTime() { return static_cast<float>(C().time); }
float Time::UnscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::RealtimeSinceStartup() { return static_cast<float>(C().realtimeSinceStartup); }
// Subtracted as doubles, so a short time since the load stays precise late in a long run.
float Time::TimeSinceLevelLoad() { return static_cast<float>(C().time - C().levelLoadTime); }
float Time::FixedDeltaTime() { return C().fixedDeltaTime; }
// The floor keeps the physics step above zero: 0 or -1 is stored as 0.0001.
void Time::SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
float Time::TimeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = Mathf::Clamp(scale, 0.0f, 100.0f); }
int64_t Time::FrameCount() { return C().frameCount; }
int Time::TargetFrameRate() { return C().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { C().targetFrameRate = fps; }

}  // namespace engine
