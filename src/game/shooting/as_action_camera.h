#pragma once
// The level's action camera: chases the bullet the way the chosen preset says, can take over
// from every other camera, and eases the global time scale toward a target for slow motion.
// Durations run on real time, so slow motion does not stretch them.

#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/render.h"

class AS_ActionPreset;

class AS_ActionCamera : public engine::Component {
public:
    std::vector<engine::Ref<AS_ActionPreset>> ActionPresets;
    engine::Ref<engine::GameObject> ObjectLookAt;
    engine::Ref<engine::GameObject> ObjectFollowing;
    // The root of the detected target.
    engine::Ref<engine::GameObject> ObjectLookAtRoot;
    engine::Vector3 Position, PositionOffset, PositionFollowOffset;
    engine::Vector3 PositionHit;  // where the target was hit
    engine::Vector3 PositionLookAt;
    float Raduis = 5.0f;
    float TimeDuration = 2.0f;      // real seconds an action lasts
    float SlowTimeDuration = 2.0f;  // real seconds a slow-motion target lasts
    // Into ActionPresets; -1 (or past the end) is the first.
    int32_t PresetIndex = 0;
    bool InAction = false;
    bool Detected = false;
    bool HitTarget = false;
    float TimeChangeSpeed = 10.0f;  // how fast the time scale approaches its target, per second
    // The physics step length at time scale 1, read on the first frame.
    static inline float initialFixedTimeStep = 1.0f;
    static inline float initialDeltaTimeStep = 1.0f;
    float timeTemp = 0.0f;      // real time the action started
    float slowtimeTemp = 0.0f;  // real time the slow motion started
    std::vector<bool> cameraEnabledTemp;
    std::vector<bool> audiolistenerEnabledTemp;
    float timeScaleTarget = 1.0f;
    // The camera has taken over from the others; never cleared within a level.
    bool cameraTemp = false;
    bool Follow = false;
    float Length = 15.0f;
    float LengthOffset = 0.0f;
    float Damping = 10.0f;
    int32_t IgnoreCameraLayer = 11;
    float ColliderOffset = 0.5f;
    engine::Vector3 TempVector;
    std::vector<engine::Ref<engine::Camera>> cams;
    engine::Vector3 CameraOffset;    // from ObjectLookAt
    engine::Vector3 cameraPosition;  // where the camera is driven to
    engine::Vector3 LookAtOffset;
    engine::Vector3 lookAtPosition;
    bool moveOffset = false;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    // Null without presets; the first one for -1 or an index past the end.
    AS_ActionPreset* GetPresets() const;
    void ActionBullet(float actionduration);
    void SetLookAtPosition(engine::Vector3 pos);
    void Slowmotion(float timescale, float slowduration);
    void SlowmotionNow(float timescale, float slowduration);
    void TimeSet(float scale);
    void TimeSetNow(float scale);
    void setTarget();
    void CameraActive();
    void CameraRestore() {}
    void ClearTarget();
    engine::Vector3 Direction(engine::Vector3 point1, engine::Vector3 point2) const;
    void SetPosition(engine::Vector3 position, bool blend);

    // The lowest time scale slow motion asks for: it slows the game, it never stops it.
    static constexpr float kSlowestMotion = 0.05f;

    static void Reflect(engine::TypeBuilder<AS_ActionCamera>& t);

private:
    void TrackingUpdate();
    void EaseTimeScale();
    float fixedStepTaken_ = 0.0f;
};
