/*
 * Checks the bullet camera of level 1: how it picks a preset, how it slows and restores game time,
 * and how it takes the view from the other cameras. Tests open the level through the fixture, then
 * call the camera or a preset directly and step frames to let the easing and timers run. Time
 * scale and physics step are global engine state that the camera changes together, so several
 * tests note the physics step before slowing the game.
 */
#include "game_fixture.h"
#include "game/shooting/as_action_camera.h"
#include "game/shooting/as_action_preset.h"
#include "game/shooting/as_bullet.h"
#include "game/shooting/how_to.h"
#include "game/shooting/move_final_cam.h"
#include "platform/input/input.h"

using namespace engine;
using game_test::GameTest;

namespace {

constexpr const char* kCam = "Levels/Level1/AS_ActionCamera";
constexpr const char* kPresets = "Levels/Level1/AS_ActionCamera/Presets/";

class ActionCamera : public GameTest {
protected:
    // Level 1 carries the action camera with its four presets.
    AS_ActionCamera* Open() {
        StartLevel(1);
        Step();
        return Camera();
    }
    AS_ActionCamera* Camera() const { return Get<AS_ActionCamera>(kCam); }
    AS_ActionPreset* Preset(const char* name) const { return Get<AS_ActionPreset>(std::string(kPresets) + name); }
    AS_Bullet* Bullet(Vector3 at, Vector3 along) const {
        GameObject* copy = GameObject::Instantiate(*Find("@Bullet"), at, Quaternion::LookRotation(along));
        return copy->GetComponent<AS_Bullet>();
    }
};

TEST_F(ActionCamera, PresetComesFromTheIndexAndFallsBackToTheFirst) {
    struct Case {
        int index;
        const char* preset;
    };
    // Valid indices are 0 to 3, so -1 and 4 probe just outside each end, and 99 far outside.
    const Case cases[] = {{-1, "BulletFollow"}, {0, "BulletFollow"}, {2, "HitSlow"},
                          {3, "SlowHit"},       {4, "BulletFollow"}, {99, "BulletFollow"}};
    AS_ActionCamera* cam = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        cam->PresetIndex = c.index;
        EXPECT_EQ(cam->GetPresets(), Preset(c.preset));
    }
    // With no presets there is no first one to fall back to, and the result is null.
    cam->ActionPresets.clear();
    EXPECT_EQ(cam->GetPresets(), nullptr);
}

TEST_F(ActionCamera, APausedGameKeepsItsTimeScaleAndPhysicsStep) {
    AS_ActionCamera* cam = Open();
    cam->Slowmotion(0.3f, 10);
    // A scale of 0 is the pause. The slow motion requested above is still running towards 0.3, so
    // a camera that kept easing would wake the paused game.
    Time::SetTimeScale(0);
    float step = Time::FixedDeltaTime();
    Step(20);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Time::FixedDeltaTime(), step);
}

TEST_F(ActionCamera, ATimeScaleStepOutsideZeroToAHundredIsSkipped) {
    AS_ActionCamera* cam = Open();
    // A target of 1 for 60 s keeps the scale at normal speed and the timer from running out during
    // the test.
    cam->Slowmotion(1, 60);
    cam->TimeSet(-5);
    Step(10);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << "the first step down would go below zero";

    cam->TimeSet(150);
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        Step();
        // Easing heads for 150 in steps; the first one that would pass 100 is dropped, so the
        // highest value seen is also the final one.
        highest = std::max(highest, Time::TimeScale());
    }
    EXPECT_GT(highest, 50.0f);
    EXPECT_LE(highest, 100.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), highest) << "it stops at the last step inside the range";
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), AS_ActionCamera::initialFixedTimeStep * highest);
}

TEST_F(ActionCamera, SlowMotionEasesInAndBackOutOnRealTime) {
    AS_ActionCamera* cam = Open();
    const float step = Time::FixedDeltaTime();
    cam->Slowmotion(0.25f, 1.0f);
    Step(2);
    EXPECT_LT(Time::TimeScale(), 1.0f);
    EXPECT_GT(Time::TimeScale(), 0.25f) << "eased, not jumped";
    Step(30);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), step * 0.25f);
    // The duration is real time: 50 frames of 0.02 s, however slow the game runs meanwhile.
    Step(20);
    // By now 2 + 30 + 20 = 52 frames, or 1.04 s, have passed. The target goes back to 1 first, and
    // the scale needs the next frames to ease up to it. Had the duration been counted in slowed
    // time, it would still be running.
    EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1.0f);
    Step(35);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), step);
}

TEST_F(ActionCamera, SlowMotionNeverStopsTheGame) {
    AS_ActionCamera* cam = Open();
    cam->SlowmotionNow(0, 1.0f);
    // Read without a step, since this variant applies the scale at once. The requested 0 is raised
    // to the floor; a real 0 would count as a pause, which the camera leaves alone, and the game
    // would not come back.
    EXPECT_FLOAT_EQ(Time::TimeScale(), AS_ActionCamera::kSlowestMotion);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ActionCamera, TheNextLevelStartsFromTheUnslowedPhysicsStep) {
    AS_ActionCamera* cam = Open();
    const float step = Time::FixedDeltaTime();
    // Long enough to be still active when the level restarts. If the new camera took the slowed
    // step as its base, the physics step would stay halved, and halve again with the next slowed
    // restart.
    cam->Slowmotion(0.5f, 60);
    Step(30);
    ASSERT_FLOAT_EQ(Time::FixedDeltaTime(), step * 0.5f);
    StartLevel(1);
    EXPECT_FLOAT_EQ(AS_ActionCamera::initialFixedTimeStep, step);
}

TEST_F(ActionCamera, TheBulletEndingWithoutAHitClearsTheTargetAndTheSlowMotion) {
    struct Case {
        bool hitTarget;
        bool cleared;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.hitTarget ? "after a hit" : "without a hit");
        AS_ActionCamera* cam = Open();
        // Sixty seconds rules out the timer as the reason for a target of 1 below; it has to come
        // from OnBulletDestroy.
        cam->Slowmotion(0.3f, 60);
        cam->Detected = true;
        cam->HitTarget = c.hitTarget;
        cam->ObjectLookAt.Reset(Find("AnimalDummy"));
        Preset("FastHit")->OnBulletDestroy();
        EXPECT_EQ(!cam->ObjectLookAt, c.cleared);
        EXPECT_EQ(cam->Detected, !c.cleared);
        EXPECT_FLOAT_EQ(cam->timeScaleTarget, c.cleared ? 1.0f : 0.3f);
    }
}

TEST_F(ActionCamera, TheFollowPresetRidesOneUnitBehindTheBullet) {
    AS_ActionCamera* cam = Open();
    cam->PresetIndex = 0;
    // No frame is stepped before the checks, so creating the bullet is enough for the camera to
    // look at it, follow it and move behind it.
    AS_Bullet* bullet = Bullet({3, 20, 0}, Vector3::Forward());
    EXPECT_EQ(cam->ObjectLookAt.Get(), &bullet->gameObject());
    EXPECT_EQ(cam->ObjectFollowing.Get(), &bullet->gameObject());
    EXPECT_FALSE(cam->InAction);
    EXPECT_LT(Vector3::Distance(cam->transform().Position(), {3, 20, -1}), 1e-4f);
    Step(3);
    // Tracked in the physics step, before the bullet's own move of that step.
    Vector3 stepStart = bullet->transform().Position() - bullet->transform().Forward() * (1500.0f * kFrame);
    // At 1500 units per second the bullet covers 30 units in a 0.02 s frame, so a camera that
    // tracked after the move would miss this tolerance by far.
    EXPECT_LT(Vector3::Distance(cam->cameraPosition, stepStart - bullet->transform().Forward()), 1e-2f);
}

TEST_F(ActionCamera, DetectionPresetsMoveBesideTheBulletAndSlowTheGame) {
    struct Case {
        const char* preset;
        float slow;
    };
    const Case cases[] = {{"FastHit", 0.5f}, {"HitSlow", 0.5f}, {"SlowHit", 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset);
        AS_ActionCamera* cam = Open();
        AS_Bullet* bullet = Bullet({3, 20, 0}, Vector3::Forward());
        auto* zone = Get<AS_BulletHiter>("AnimalDummy/Head");
        AS_ActionPreset* preset = Preset(c.preset);
        preset->Shoot(bullet);
        EXPECT_FALSE(cam->Follow);
        preset->FirstDetected(bullet, zone, {11, 1, 30});
        EXPECT_TRUE(cam->Follow);
        // One unit to the right of the bullet at {3, 20, 0} and two behind it. The hit point
        // passed in plays no part in the placement.
        EXPECT_LT(Vector3::Distance(cam->transform().Position(), {4, 20, -2}), 1e-4f);
        EXPECT_FLOAT_EQ(cam->timeScaleTarget, c.slow);
        EXPECT_FLOAT_EQ(cam->SlowTimeDuration, 10.0f);
        EXPECT_TRUE(cam->Detected);
        EXPECT_EQ(cam->ObjectLookAtRoot.Get(), Find("AnimalDummy"));

        // While an action runs the preset only marks the detection.
        cam->InAction = true;
        // The first detection changed both values, so they are put back to make a second change
        // visible.
        cam->Follow = false;
        cam->timeScaleTarget = 1;
        preset->FirstDetected(bullet, zone, {11, 1, 30});
        EXPECT_FALSE(cam->Follow);
        EXPECT_FLOAT_EQ(cam->timeScaleTarget, 1.0f);
    }
}

TEST_F(ActionCamera, TakingOverKeepsEveryOtherCameraOffUntilTheActionEnds) {
    AS_ActionCamera* cam = Open();
    auto* view = Get<engine::Camera>("KitControlls/PlayerRig/ViewCamera");
    ASSERT_TRUE(view->Enabled());
    cam->ActionBullet(1.0f);
    EXPECT_TRUE(cam->InAction);
    EXPECT_FALSE(view->Enabled());
    EXPECT_TRUE(cam->GetComponent<engine::Camera>()->Enabled());
    // Stands in for other code switching the view back on during the action; the next frame has to
    // undo it.
    view->SetEnabled(true);
    Step();
    EXPECT_FALSE(view->Enabled()) << "kept off every frame";
    StepSeconds(1.1f);
    EXPECT_FALSE(cam->InAction);
}

TEST_F(ActionCamera, TheHelpKeyStepsThroughThePresets) {
    AS_ActionCamera* cam = Open();
    auto& input = app->GetOrAddModule<InputModule>();
    auto* help = cam->GetComponent<HowTo>();
    const char* names[] = {"Preset 1", "Preset 2", "Preset 3", "Random Presets", "Preset 0"};
    // The cycle passes through -1, the random choice, between the last preset and 0.
    const int indices[] = {1, 2, 3, -1, 0};
    for (int i = 0; i < 5; ++i) {
        input.Push(RawInputEvent::KeyDown(KeyCode::F));
        Step();
        // The release makes the next KeyDown a new press instead of a key still held.
        input.Push(RawInputEvent::KeyUp(KeyCode::F));
        Step();
        EXPECT_EQ(cam->PresetIndex, indices[i]);
        EXPECT_EQ(help->presetname, names[i]);
    }
    EXPECT_NE(help->helpText.find("Preset 0"), std::string::npos);
}

TEST_F(ActionCamera, TheCloseUpCameraTurnsToItsObjectAndDriftsOnceAShotHasCompleted) {
    Open();
    GameObject* cam = GameObject::Create("CloseUp");
    cam->AddComponent<MoveFinalCam>();
    // LookingObject is static and outlives the test, hence the reset at the end: a later test must
    // not inherit this level's animal.
    MoveFinalCam::LookingObject.Reset(Find("AnimalDummy"));
    Step();
    Vector3 toAnimal = (Find("AnimalDummy")->transform.Position() - cam->transform.Position()).Normalized();
    EXPECT_LT(Vector3::Distance(cam->transform.Forward(), toAnimal), 1e-4f);
    EXPECT_EQ(cam->transform.Position(), Vector3::Zero()) << "no drift before a shot completes";
    PlayerPrefs::SetInt("CanMoveThis", 1);
    StepSeconds(1.0f);
    // The camera started at the origin, so after one second its position equals the drift per
    // second.
    EXPECT_LT(Vector3::Distance(cam->transform.Position(), {-1.5f, 0.5f, -3}), 1e-3f);
    MoveFinalCam::LookingObject.Reset();
}

}  // namespace
