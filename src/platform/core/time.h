#pragma once
// Time of the running engine. The engine advances its clock by the real time a frame took,
// which headless runs and tests choose exactly: the clock is virtual whenever the caller is.

#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;                 // game time: sum of scaled, clamped frame times
    double unscaledTime = 0;         // sum of unscaled frame times
    double realtimeSinceStartup = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;        // game time at the last scene load
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int64_t frameCount = 0;
    int targetFrameRate = 60;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

// Read and set the current engine's time, as every component does.
class Time {
public:
    // Scaled, clamped frame time; inside a physics step, the physics step length.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float GameTime();
    static float UnscaledTime();
    static float RealtimeSinceStartup();
    static float TimeSinceLevelLoad();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    // Clamped to 0..100.
    static void SetTimeScale(float scale);
    static int64_t FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
};

}  // namespace engine
