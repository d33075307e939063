/*
 * Moves a camera toward a point that tracks a followed object, and eases the global time scale
 * toward a target. Presets choose the objects, the position and the slow motion; physics steps
 * then move the transform, while frames ease the scale, resize the physics step and end what has
 * run out. Starting an action switches the other cameras off, and ending it does not switch them
 * back on. The saved values MakeSlowCanStop and SlowDownLerp, which the bullet writes, decide
 * whether and how quickly the transform moves.
 */
#include "game/shooting/as_action_camera.h"

#include <algorithm>

#include "game/shooting/as_action_preset.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;
using engine::Time;
using engine::Vector3;

void AS_ActionCamera::Start() {
    // AP_BulletFollowPreset does not look for the camera in its own Start, so it depends on this
    // loop.
    for (auto& preset : ActionPresets)
        if (preset) preset->Initialize();
    // Update scales from this base and not from the current step, so slowdowns do not compound.
    initialFixedTimeStep = initialDeltaTimeStep = Time::FixedDeltaTime();
    fixedStepTaken_ = initialFixedTimeStep;
}

AS_ActionPreset* AS_ActionCamera::GetPresets() const {
    if (ActionPresets.empty()) return nullptr;
    if (PresetIndex < 0 || PresetIndex >= static_cast<int32_t>(ActionPresets.size())) return ActionPresets[0].Get();
    // A slot within range can be an empty reference, so callers need their null check even when
    // presets exist.
    return ActionPresets[static_cast<size_t>(PresetIndex)].Get();
}

// Starts or restarts the action's window; Update ends it once TimeDuration real seconds have
// passed. The time scale is left alone.
void AS_ActionCamera::ActionBullet(float actionduration) {
    TimeDuration = actionduration;
    timeTemp = Time::RealtimeSinceStartup();
    setTarget();
}

void AS_ActionCamera::SetLookAtPosition(Vector3 pos) {
    lookAtPosition = pos;
    // With an object still set, TrackingUpdate would overwrite the point with that object's
    // position.
    ObjectLookAt.Reset();
}

void AS_ActionCamera::Slowmotion(float timescale, float slowduration) {
    // A request for 0 becomes 0.05. At a true 0 Update would take the game for paused and return
    // before it could ease back.
    timeScaleTarget = std::max(timescale, kSlowestMotion);
    SlowTimeDuration = slowduration;
    slowtimeTemp = Time::RealtimeSinceStartup();
}

void AS_ActionCamera::SlowmotionNow(float timescale, float slowduration) {
    Slowmotion(timescale, slowduration);
    Time::SetTimeScale(timeScaleTarget);
}

// Neither clamps nor opens a slow-motion window: once the last window has run out, Update sets the
// target back to 1.
void AS_ActionCamera::TimeSet(float scale) { timeScaleTarget = scale; }

void AS_ActionCamera::TimeSetNow(float scale) {
    TimeSet(scale);
    Time::SetTimeScale(scale);
}

void AS_ActionCamera::setTarget() {
    InAction = true;
    CameraActive();
    // Has to follow CameraActive, which switches off every listed camera, this one included.
    if (auto* own = GetComponent<engine::Camera>()) own->SetEnabled(true);
    if (auto* listener = GetComponent<engine::AudioListener>()) listener->SetEnabled(true);
}

void AS_ActionCamera::CameraActive() {
    // A second pass would record the cameras as already disabled and lose their first states.
    if (cameraTemp) return;
    cams.clear();
    cameraEnabledTemp.clear();
    audiolistenerEnabledTemp.clear();
    for (engine::Camera* cam : engine::Camera::AllCameras()) {
        cams.emplace_back(cam);
        cameraEnabledTemp.push_back(cam->Enabled());
        auto* listener = cam->GetComponent<engine::AudioListener>();
        // False also stands for a camera without a listener, which keeps the three lists aligned
        // by index.
        audiolistenerEnabledTemp.push_back(listener && listener->Enabled());
    }
    for (auto& cam : cams) {
        cam->SetEnabled(false);
        if (auto* listener = cam->GetComponent<engine::AudioListener>()) listener->SetEnabled(false);
    }
    cameraTemp = true;
}

void AS_ActionCamera::ClearTarget() {
    Follow = false;
    InAction = false;
    Detected = false;
    HitTarget = false;
    LengthOffset = 0.0f;
    ObjectFollowing.Reset();
    ObjectLookAtRoot.Reset();
    ObjectLookAt.Reset();
    LookAtOffset = Vector3::Zero();
}

Vector3 AS_ActionCamera::Direction(Vector3 point1, Vector3 point2) const { return (point1 - point2).Normalized(); }

void AS_ActionCamera::SetPosition(Vector3 position, bool blend) {
    cameraPosition = position;
    if (!blend) transform().SetPosition(position);
    // The offset is measured from ObjectLookAt, so set that object before calling; without one the
    // old offset stays. With blend the transform is not moved here and FixedUpdate brings it over.
    if (ObjectLookAt) CameraOffset = position - ObjectLookAt->transform.Position();
    TempVector = position;
    TrackingUpdate();
}

void AS_ActionCamera::TrackingUpdate() {
    if (ObjectLookAt) {
        lookAtPosition = ObjectLookAt->transform.Position();
        // While Follow is on, the followed object is the looked-at one; after it goes off, the
        // last followed object stays in use until it is cleared.
        if (Follow) ObjectFollowing = ObjectLookAt;
    }
    if (ObjectFollowing) cameraPosition = ObjectFollowing->transform.Position() + CameraOffset;
}

void AS_ActionCamera::FixedUpdate() {
    if (PlayerPrefs::GetInt("MakeSlowCanStop") == 0) {
        engine::Transform& t = transform();
        float dt = Time::DeltaTime();
        // With a dt of 0.02, mode 1 closes 1.5 * 0.02 = 3% of the gap per step, while mode 2 lands
        // on the point at once. Other values leave the position alone.
        switch (PlayerPrefs::GetInt("SlowDownLerp")) {
            case 0: t.SetPosition(Vector3::Lerp(t.Position(), cameraPosition, 100.0f * dt)); break;
            case 1: t.SetPosition(Vector3::Lerp(t.Position(), cameraPosition, 1.5f * dt)); break;
            case 2: t.SetPosition(cameraPosition); break;
            default: break;
        }
        // Standing on the point gives no direction to look along: keep the current view.
        if (Vector3::Distance(t.Position(), cameraPosition) > 1e-4f) t.LookAt(cameraPosition);
    }
    // Runs after the move and even when movement is switched off, so the goal stays current for
    // the next step.
    TrackingUpdate();
}

void AS_ActionCamera::EaseTimeScale() {
    float scale = Time::TimeScale();
    // Real frame time, at most the whole way: the way back from slow motion takes the same
    // real time however slow it got, and never overshoots.
    float step = std::min(1.0f, Time::UnscaledDeltaTime() * TimeChangeSpeed);
    // From 0.1 toward 1 with a 0.016 s frame and speed 10, step is 0.16 and next is 0.1 + 0.9 *
    // 0.16 = 0.244.
    float next = scale + (timeScaleTarget - scale) * step;
    if (engine::Mathf::Abs(timeScaleTarget - next) < 1e-3f) next = timeScaleTarget;
    if (next >= 0.0f && next <= 100.0f) Time::SetTimeScale(next);
}

void AS_ActionCamera::Update() {
    // A paused game keeps its time scale and its physics step.
    if (Time::TimeScale() <= 0.0f) return;
    EaseTimeScale();
    // Comes after the easing so that the step fits the new scale: a base of 0.02 at half speed
    // gives 0.01, keeping the rate of physics steps in real time.
    Time::SetFixedDeltaTime(initialFixedTimeStep * Time::TimeScale());
    float now = Time::RealtimeSinceStartup();
    // True on each frame past the end, not just once, so objects set without a new ActionBullet
    // last only until the next Update.
    if (now >= timeTemp + TimeDuration) ClearTarget();
    if (now >= slowtimeTemp + SlowTimeDuration) timeScaleTarget = 1.0f;
    if (cameraTemp) {
        engine::Camera* own = GetComponent<engine::Camera>();
        // Repeated each frame, so a listed camera that gets switched on elsewhere goes off again.
        // Cameras created after the takeover are not in the list.
        for (auto& cam : cams)
            if (cam && cam.Get() != own) cam->SetEnabled(false);
    }
}

// The saved step is 0 until Start has run, so a camera destroyed earlier writes nothing.
void AS_ActionCamera::OnDestroy() {
    // Leave the next level the physics step this one found, not a slowed one.
    if (fixedStepTaken_ > 0.0f && engine::Engine::TryCurrent() == &gameObject().GetEngine())
        Time::SetFixedDeltaTime(fixedStepTaken_);
}

void AS_ActionCamera::Reflect(engine::TypeBuilder<AS_ActionCamera>& t) {
    t.Field("ActionPresets", &AS_ActionCamera::ActionPresets)
        .Field("ObjectLookAt", &AS_ActionCamera::ObjectLookAt)
        .Field("ObjectFollowing", &AS_ActionCamera::ObjectFollowing)
        .Field("Raduis", &AS_ActionCamera::Raduis)
        .Field("TimeDuration", &AS_ActionCamera::TimeDuration)
        .Field("SlowTimeDuration", &AS_ActionCamera::SlowTimeDuration)
        .Field("PresetIndex", &AS_ActionCamera::PresetIndex)
        .Field("TimeChangeSpeed", &AS_ActionCamera::TimeChangeSpeed)
        .Field("Follow", &AS_ActionCamera::Follow)
        .Field("Length", &AS_ActionCamera::Length)
        .Field("Damping", &AS_ActionCamera::Damping)
        .Field("IgnoreCameraLayer", &AS_ActionCamera::IgnoreCameraLayer)
        .Field("ColliderOffset", &AS_ActionCamera::ColliderOffset)
        .Field("LookAtOffset", &AS_ActionCamera::LookAtOffset)
        .Method("ActionBullet", &AS_ActionCamera::ActionBullet)
        .Method("TimeSet", &AS_ActionCamera::TimeSet)
        .Method("TimeSetNow", &AS_ActionCamera::TimeSetNow)
        .Method("setTarget", &AS_ActionCamera::setTarget)
        .Method("CameraActive", &AS_ActionCamera::CameraActive)
        .Method("CameraRestore", &AS_ActionCamera::CameraRestore)
        .Method("ClearTarget", &AS_ActionCamera::ClearTarget);
}
