/*
 * Runs a state graph on a rig of Rig, Body and Head, and checks which state is current, how far it
 * has run and where Body stands. Tests set parameters or call Play and CrossFade, then step the
 * engine; conditions are tested during the step, and the pose is written before the
 * inverse-kinematics pass sees it. A frame that switches state by a condition leaves the new state
 * at time zero, so motion shows one frame later. The last tests load the graph from asset files
 * instead of building it in code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim_support.h"

using namespace engine;
using anim_support::AngleBetween;
using anim_support::EventLog;
using anim_support::Slide;

namespace {

constexpr float kFrame = 0.25f;

// With the defaults this tests that a bool or trigger is set; the threshold matters only for modes
// that compare a number.
AnimatorCondition When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If, float threshold = 0) {
    return {std::move(parameter), mode, threshold};
}

// Fade and exit-time settings keep their defaults. The tests count on such a transition finishing
// in the very frame its condition is met.
AnimatorTransition To(std::string state, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.to = std::move(state);
    t.conditions = std::move(conditions);
    return t;
}

// Idle -Fire-> Shoot -exit-> default; Idle -Walk-> Walk -!Walk-> Idle; Walk -speed>0.5-> Run -speed<0.5-> Walk.
AnimatorController GunGraph() {
    AnimatorController c;
    c.parameters = {{"Fire", AnimatorParameterType::Trigger}, {"Walk", AnimatorParameterType::Bool},
                    {"speed", AnimatorParameterType::Float}};
    // Walk moves Body 4 units a second and run 8, so Body's z tells which clip is playing and for
    // how long.
    c.clips = {Slide("idle", "Body", 1, {0, 0, 0}, {0, 0, 0}), Slide("shoot", "Body", 0.5f, {0, 0, 0}, {0, 0, -1}, WrapMode::Once),
               Slide("walk", "Body", 1, {0, 0, 0}, {0, 0, 4}), Slide("run", "Body", 1, {0, 0, 0}, {0, 0, 8})};
    // No target is set, which sends the transition to the default state. The exit time is a
    // fraction of the clip, so 1.0 on the half-second shoot clip means 0.5 s.
    AnimatorTransition exit;
    exit.hasExitTime = true;
    exit.exitTime = 1.0f;
    // Order matters here: Idle comes first, which makes it the state the animator starts in and
    // the one the exit from Shoot returns to. The second field names a clip from the list above.
    c.states = {
        {"Idle", "idle", 1, {To("Shoot", {When("Fire")}), To("Walk", {When("Walk")})}},
        {"Shoot", "shoot", 1, {exit}},
        {"Walk", "walk", 1,
         {To("Idle", {When("Walk", AnimatorConditionMode::IfNot)}),
          To("Run", {When("speed", AnimatorConditionMode::Greater, 0.5f)})}},
        {"Run", "run", 1, {To("Walk", {When("speed", AnimatorConditionMode::Less, 0.5f)})}},
    };
    return c;
}

// Notes each inverse-kinematics pass and can aim the head.
class IkProbe : public Component {
public:
    std::vector<int> layers;
    std::vector<float> bodyZ;
    float lookWeight = 0;
    Vector3 lookAt;
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        // Reading Body inside the callback records the pose as the pass sees it, which a check
        // made after the step couldn't tell apart from a later write.
        bodyZ.push_back(transform().Find("Body")->LocalPosition().z);
        auto* animator = GetComponent<Animator>();
        // At zero weight nothing is requested at all, so a test can check that an earlier request
        // doesn't carry over into this pass.
        if (lookWeight > 0) {
            animator->SetLookAtWeight(lookWeight);
            animator->SetLookAtPosition(lookAt);
        }
    }
};

class Animators : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures the fixture, so it must be removed in TearDown while the fixture still
        // exists.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        Debug::SetQuiet(true);
        animator->controller = GunGraph();
        // The path is relative to the animator's own object and has to match the nesting of the
        // objects created below.
        animator->headPath = "Body/Head";
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    float BodyZ() const { return body->transform.LocalPosition().z; }

    std::vector<std::string> errors;
    Engine engine;
    GameObject* rig = GameObject::Create("Rig");
    GameObject* body = GameObject::Create("Body", &rig->transform);
    GameObject* head = GameObject::Create("Head", &body->transform);
    Animator* animator = rig->AddComponent<Animator>();
};

TEST_F(Animators, StartInTheFirstStateWithDeclaredDefaults) {
    // No frame has run yet, so the start state and parameter defaults must be available as soon as
    // the controller is assigned.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator->HasParameter("speed"));
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_TRUE(errors.empty());
}

TEST_F(Animators, ATriggerFiresOneTransitionAndIsConsumed) {
    animator->SetTrigger("Fire");
    EXPECT_TRUE(animator->GetBool("Fire"));
    // The trace is: frame one uses the trigger and enters Shoot at time 0; frame two reaches 0.25
    // of 0.5 s, half way to z = -1; frame three reaches normalized time 1 and exits.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Shoot");
    EXPECT_FALSE(animator->GetBool("Fire"));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Shoot");
    EXPECT_NEAR(BodyZ(), -0.5f, 1e-5f);
    // Half a second in, the exit time returns it to the default state, and it stays there.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // A trigger left set would send Idle back to Shoot within these frames.
    Frames(4);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(Animators, ATriggerStaysSetUntilATransitionUsesIt) {
    animator->SetBool("Walk", true);
    Frames(1);
    ASSERT_EQ(animator->CurrentStateName(), "Walk");
    // Walk has no transition that asks for Fire, so the trigger waits there unused.
    animator->SetTrigger("Fire");
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_TRUE(animator->GetBool("Fire"));
    animator->SetBool("Walk", false);
    // Only one transition is taken per frame: this one reaches Idle, and the waiting trigger is
    // used in the next.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Shoot");
    animator->ResetTrigger("Fire");
    EXPECT_FALSE(animator->GetBool("Fire"));
}

TEST_F(Animators, BoolAndFloatConditionsMoveBetweenStates) {
    animator->SetBool("Walk", true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    animator->SetFloat("speed", 1.0f);
    // Each parameter change is followed by one frame, since setting a value doesn't switch the
    // state until the step tests it.
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    animator->SetFloat("speed", 0.0f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    animator->SetBool("Walk", false);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

struct DampCase {
    float dampTime, deltaTime;
    int calls;
    float expected;  // each call closes deltaTime / (dampTime + deltaTime) of the gap to 1
};

class DampedFloat : public ::testing::TestWithParam<DampCase> {};

TEST_P(DampedFloat, ApproachesItsTargetByTheDamperFormula) {
    const DampCase& c = GetParam();
    Engine engine;
    // No controller is assigned, so the parameter is undeclared; SetFloat still stores it,
    // starting from 0.
    auto* a = GameObject::Create("A")->AddComponent<Animator>();
    // After n calls the value is 1 - (dampTime / (dampTime + deltaTime))^n. With 0.3 and 0.1 and
    // two calls that is 1 - 0.75^2 = 0.4375.
    for (int i = 0; i < c.calls; ++i) a->SetFloat("speed", 1.0f, c.dampTime, c.deltaTime);
    EXPECT_NEAR(a->GetFloat("speed"), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Table, DampedFloat, ::testing::Values(
    DampCase{0.2f, 0.2f, 1, 0.5f},       // half the gap
    DampCase{0.2f, 0.2f, 2, 0.75f},      // then half of what is left
    DampCase{0.3f, 0.1f, 1, 0.25f},      // a quarter
    DampCase{0.3f, 0.1f, 2, 0.4375f},    // 0.25 + 0.75 / 4
    DampCase{0.0f, 0.1f, 1, 1.0f}));     // no damping: the value at once

TEST_F(Animators, IkPassRunsOncePerFrameAfterThePoseOnlyWhileEnabled) {
    auto* probe = rig->AddComponent<IkProbe>();
    animator->SetBool("Walk", true);
    Frames(3);
    EXPECT_EQ(probe->layers, (std::vector<int>{0, 0, 0}));
    // The pass sees this frame's pose: the walk slides Body 4 units a second.
    ASSERT_EQ(probe->bodyZ.size(), 3u);
    // The first pass falls in the frame that enters Walk, still at time 0, so index 1 is the first
    // with motion: 0.25 s at 4 units a second.
    EXPECT_NEAR(probe->bodyZ[1], 1.0f, 1e-5f);
    EXPECT_NEAR(probe->bodyZ[2], 2.0f, 1e-5f);
    animator->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(probe->layers.size(), 3u);
    animator->SetEnabled(true);
    // The animator runs again here, so the probe's own disabled state is what holds the count at
    // three.
    probe->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(probe->layers.size(), 3u) << "a disabled component gets no pass";
}

TEST_F(Animators, ADisabledAnimatorFreezesThePose) {
    animator->SetBool("Walk", true);
    Frames(3);
    const float z = BodyZ();
    const float t = animator->CurrentNormalizedTime();
    animator->SetEnabled(false);
    Frames(2);
    // Exact comparison is right because a disabled animator must not write the pose at all.
    EXPECT_EQ(BodyZ(), z);
    EXPECT_EQ(animator->CurrentNormalizedTime(), t);
    animator->SetEnabled(true);
    Frames(1);
    // One frame of walk adds 4 * 0.25 = 1, so the two disabled frames are not made up for.
    EXPECT_NEAR(BodyZ(), z + 1.0f, 1e-5f);
}

TEST_F(Animators, LookAtTurnsTheHeadByItsWeightForThatPassOnly) {
    auto* probe = rig->AddComponent<IkProbe>();
    // Head sits at the origin facing +z, so a target on +x calls for a yaw of exactly 90 degrees.
    probe->lookAt = {10, 0, 0};
    probe->lookWeight = 1.0f;
    Frames(1);
    EXPECT_LT(AngleBetween(head->transform.Rotation(), Quaternion::Euler(0, 90, 0)), 0.05f);
    EXPECT_TRUE(animator->LookAt().applied);
    EXPECT_EQ(animator->LookAt().position, Vector3(10, 0, 0));
    // The clips move only Body, so the head's turn from the last pass must be undone before this
    // one. Half of 90 from the unturned pose gives 45; starting from the turned head would leave
    // it at 90.
    probe->lookWeight = 0.5f;
    Frames(1);
    EXPECT_LT(AngleBetween(head->transform.Rotation(), Quaternion::Euler(0, 45, 0)), 0.05f) << "half way, not compounding";
    probe->lookWeight = 0;
    Frames(1);
    EXPECT_LT(AngleBetween(head->transform.Rotation(), Quaternion::Identity()), 0.05f);
    EXPECT_FALSE(animator->LookAt().applied);
}

TEST_F(Animators, PlayAndCrossFadeSwitchStatesFromCode) {
    animator->SetBool("Walk", true);  // keeps Walk from leaving on its own
    // Play switches at once, without a step, and starts the state at time 0.
    animator->Play("Walk");
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    Frames(1);
    animator->Play("Walk");
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.25f) << "playing the current state leaves it running";
    // Passing a start time restarts even the current state, unlike the call without one.
    animator->Play("Walk", 0.5f);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.5f);
    animator->SetFloat("speed", 1.0f);  // so Run stays once reached
    animator->CrossFade("Run", 0.5f);
    EXPECT_TRUE(animator->IsInTransition());
    Frames(1);
    // Walk at 0.75 s puts Body at 3, Run at 0.25 s at 2; a quarter second of a half-second fade.
    EXPECT_NEAR(BodyZ(), 0.5f * 3.0f + 0.5f * 2.0f, 1e-4f);
    // The second quarter second completes the fade, and only then does the transition end.
    Frames(1);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    animator->Play("Nowhere");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Nowhere'"), std::string::npos);
}

TEST_F(Animators, SpeedScalesTimeAndUnscaledModeIgnoresTheTimeScale) {
    animator->SetBool("Walk", true);
    animator->speed = 2.0f;
    // The first frame only enters Walk. The second adds 2 * 0.25 = 0.5 s, which puts Body at z =
    // 2.
    Frames(1);
    Frames(1);
    EXPECT_NEAR(BodyZ(), 2.0f, 1e-5f);
    Time::SetTimeScale(0.0f);
    Frames(1);
    EXPECT_NEAR(BodyZ(), 2.0f, 1e-5f);
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    animator->speed = 1.0f;
    // The time scale is still 0 here, so the extra 0.25 s, and with it z = 3, can come only from
    // unscaled time.
    Frames(1);
    EXPECT_NEAR(BodyZ(), 3.0f, 1e-5f);
}

class ControllerFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before the tests load a scene, since the scene data builds its
        // components from registered types.
        RegisterAnimTypes();
        TypeRegistry::Register<EventLog>("EventLog");
        EventLog::calls.clear();
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        Debug::SetQuiet(true);
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    std::vector<std::string> errors;
    Engine engine{ANIM_TEST_ASSETS};
};

TEST_F(ControllerFiles, ASceneAnimatorRunsTheGraphOfItsControllerFile) {
    ASSERT_TRUE(engine.LoadNow("soldier"));
    GameObject* soldier = GameObject::Find("Soldier");
    ASSERT_NE(soldier, nullptr);
    auto* a = soldier->GetComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    EXPECT_TRUE(a->GetBool("Idle")) << "declared default";

    // The transition starts in the first frame and fades over the next two.
    a->SetBool("Walk", true);
    // While the fade runs the current state is still the one being left; the name changes to Walk
    // only when the fade ends.
    engine.Step(0.125f);
    EXPECT_TRUE(a->IsInTransition());
    engine.Step(0.125f);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    engine.Step(0.125f);
    EXPECT_FALSE(a->IsInTransition());
    EXPECT_EQ(a->CurrentStateName(), "Walk");
    // A quarter cycle into the stride: the legs swing opposite ways.
    const Quaternion legL = soldier->transform.Find("LegL")->LocalRotation();
    const Quaternion legR = soldier->transform.Find("LegR")->LocalRotation();
    // Without this lower bound, two legs that never moved would also pass the mirror check below.
    EXPECT_GT(AngleBetween(legL, Quaternion::Identity()), 10.0f);
    EXPECT_LT(AngleBetween(Quaternion::Inverse(legL), legR), 0.05f);

    // The any-state transition reaches Dead from wherever the soldier is.
    a->SetTrigger("Die");
    engine.Step(0.125f);
    EXPECT_EQ(a->CurrentStateName(), "Dead");
    // These further frames show that Dead isn't entered again and that its event is logged just
    // once.
    for (int i = 0; i < 5; ++i) engine.Step(0.125f);
    EXPECT_EQ(a->CurrentStateName(), "Dead");
    EXPECT_EQ(EventLog::calls, std::vector<std::string>{"Count 3"});
    EXPECT_LT(AngleBetween(soldier->transform.Find("Body")->LocalRotation(), Quaternion::Euler(90, 0, 0)), 0.05f);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ControllerFiles, ABadControllerFileIsReportedAndLeavesNoStates) {
    auto* a = GameObject::Create("Broken")->AddComponent<Animator>();
    a->controllerFile = "controllers/broken.json";
    // The file is read by the end of this step, and the failure gives a single line that names the
    // file.
    engine.Step(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.json"), std::string::npos);
    EXPECT_NE(errors[0].find("colour"), std::string::npos);
}

}  // namespace
