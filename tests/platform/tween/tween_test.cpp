/*
 * Drives an Engine in fixed quarter-second steps and checks where tweens have put objects after a
 * given number of frames. A TweenDef carries duration, delay, easing and callbacks into a Tween
 * call; Step then moves the tween along, writes the value and fires completion, so the tests read
 * transforms or captured variables between steps. Two tables cover the single operations and the
 * loop modes, and the other tests cover clocks, pausing and stopping, conflicts and destruction.
 * Engines are built before the objects, and expected values depend on the exact frame count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.25f;  // exact in binary, so times add up without drift

TweenDef Linear(float time, float delay = 0.0f) {
    TweenDef d;
    d.time = time;
    d.delay = delay;
    d.easeType = EaseType::Linear;
    return d;
}

void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

class Tweens : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Members are built in declaration order, so the engine exists before go is created; swapping
    // the two lines would create the object first.
    Engine engine;
    GameObject* go = GameObject::Create("Mover");
};

// ---------------------------------------------------------------- operations reach their targets

struct OpCase {
    const char* name;
    std::function<TweenHandle(GameObject&, TweenDef)> start;
    std::function<Vector3(const GameObject&)> read;
    Vector3 duringDelay, halfway, end;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

Vector3 World(const GameObject& g) { return g.transform.Position(); }
Vector3 LocalPos(const GameObject& g) { return g.transform.LocalPosition(); }
Vector3 Scale(const GameObject& g) { return g.transform.LocalScale(); }
// Rotations are compared by where they turn the forward axis, free of Euler wrap-around.
Vector3 LocalForward(const GameObject& g) { return g.transform.LocalRotation() * Vector3::Forward(); }

TweenDef Local(TweenDef d) {
    d.isLocal = true;
    return d;
}

class Operations : public ::testing::TestWithParam<OpCase> {};

// The object sits at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3).
TEST_P(Operations, HoldDuringTheDelayThenReachTheTargetOnTime) {
    const OpCase& c = GetParam();
    Engine engine;
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.SetPosition({10, 0, 0});
    GameObject* obj = GameObject::Create("Obj", &parent->transform);
    obj->transform.SetLocalPosition({1, 2, 3});
    bool completed = false;
    // The delay takes frames 1 and 2 and the run frames 3 to 6, so the half-way reading falls
    // after frame 4 (1.0 s) and the end after frame 6 (1.5 s).
    TweenDef def = Linear(1.0f, 0.5f);
    def.onComplete = [&] { completed = true; };
    c.start(*obj, def);

    engine.Step(kFrame);
    ExpectNear(c.read(*obj), c.duringDelay, "inside the delay");
    engine.Step(kFrame);
    // At 0.5 s the delay is used up but none of the run has passed, so the starting value must
    // still show.
    ExpectNear(c.read(*obj), c.duringDelay, "when the delay ends");
    engine.Step(kFrame);
    engine.Step(kFrame);
    ExpectNear(c.read(*obj), c.halfway, "half way");
    EXPECT_FALSE(completed);
    EXPECT_TRUE(Tween::IsTweening(*obj));
    engine.Step(kFrame);
    engine.Step(kFrame);
    ExpectNear(c.read(*obj), c.end, "at the end");
    EXPECT_TRUE(completed);
    EXPECT_FALSE(Tween::IsTweening(*obj));
}

// World rows include the parent's offset of 10, so x goes from 11 to 15 where the local row goes
// from 1 to 5. RotateBy turns 120 degrees in all: half way is 60 degrees, forward (sin 60, 0, cos
// 60) = (0.866, 0, 0.5), and the end is (sin 120, 0, cos 120) = (0.866, 0, -0.5).
INSTANTIATE_TEST_SUITE_P(Table, Operations, ::testing::Values(
    OpCase{"MoveToWorld", [](GameObject& g, TweenDef d) { return Tween::MoveTo(g, {15, 2, 3}, d); }, World,
           {11, 2, 3}, {13, 2, 3}, {15, 2, 3}},
    OpCase{"MoveToLocal", [](GameObject& g, TweenDef d) { return Tween::MoveTo(g, {5, 2, 3}, Local(d)); }, LocalPos,
           {1, 2, 3}, {3, 2, 3}, {5, 2, 3}},
    OpCase{"MoveToXWorld", [](GameObject& g, TweenDef d) { return Tween::MoveToX(g, 15, d); }, World,
           {11, 2, 3}, {13, 2, 3}, {15, 2, 3}},
    OpCase{"MoveToYLocal", [](GameObject& g, TweenDef d) { return Tween::MoveToY(g, 6, Local(d)); }, LocalPos,
           {1, 2, 3}, {1, 4, 3}, {1, 6, 3}},
    OpCase{"MoveToZWorld", [](GameObject& g, TweenDef d) { return Tween::MoveToZ(g, -1, d); }, World,
           {11, 2, 3}, {11, 2, 1}, {11, 2, -1}},
    OpCase{"MoveBy", [](GameObject& g, TweenDef d) { return Tween::MoveBy(g, {0, 4, 0}, d); }, World,
           {11, 2, 3}, {11, 4, 3}, {11, 6, 3}},
    OpCase{"ScaleTo", [](GameObject& g, TweenDef d) { return Tween::ScaleTo(g, {3, 3, 3}, d); }, Scale,
           {1, 1, 1}, {2, 2, 2}, {3, 3, 3}},
    OpCase{"ScaleAdd", [](GameObject& g, TweenDef d) { return Tween::ScaleAdd(g, {1, 1, 0}, d); }, Scale,
           {1, 1, 1}, {1.5f, 1.5f, 1}, {2, 2, 1}},
    // The start scale shows at once, during the delay, and the object returns to its own scale.
    OpCase{"ScaleFrom", [](GameObject& g, TweenDef d) { return Tween::ScaleFrom(g, {0, 0, 0}, d); }, Scale,
           {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {1, 1, 1}},
    // Yaw 45: forward (sin 45, 0, cos 45).
    OpCase{"RotateTo", [](GameObject& g, TweenDef d) { return Tween::RotateTo(g, {0, 90, 0}, Local(d)); }, LocalForward,
           {0, 0, 1}, {0.70711f, 0, 0.70711f}, {1, 0, 0}},
    // 270 is reached the short way, through 315.
    OpCase{"RotateToShortWay", [](GameObject& g, TweenDef d) { return Tween::RotateTo(g, {0, 270, 0}, Local(d)); },
           LocalForward, {0, 0, 1}, {-0.70711f, 0, 0.70711f}, {-1, 0, 0}},
    OpCase{"RotateBy", [](GameObject& g, TweenDef d) { return Tween::RotateBy(g, {0, 120, 0}, Local(d)); }, LocalForward,
           {0, 0, 1}, {0.86603f, 0, 0.5f}, {0.86603f, 0, -0.5f}}));

TEST_F(Tweens, ValueTweenReportsEachUpdateThenCompletesOnceAfterTheFinalValue) {
    std::vector<float> values;
    int completions = 0;
    float lastAtCompletion = -1;
    TweenDef def = Linear(1.0f);
    def.onComplete = [&] {
        ++completions;
        // Reads the last value pushed, so the final update has to run before completion; calling
        // back() on an empty vector would be undefined.
        lastAtCompletion = values.back();
    };
    Tween::ValueTo(*go, 0, 10, [&](float v) { values.push_back(v); }, def);
    // Twice the length of the run: the four spare frames would expose a further update or a second
    // completion.
    Frames(8);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_FLOAT_EQ(values[0], 2.5f);
    EXPECT_FLOAT_EQ(values[1], 5.0f);
    EXPECT_FLOAT_EQ(values[2], 7.5f);
    EXPECT_FLOAT_EQ(values[3], 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(lastAtCompletion, 10.0f);
}

TEST_F(Tweens, CompletionSeesTheFinalPositionAndMayStartTheNextTween) {
    Vector3 seen;
    TweenDef def = Linear(0.5f);
    def.onComplete = [&] {
        seen = go->transform.Position();
        // Starts a tween while Step is still finishing the move, so the tween system must accept
        // new entries from inside its own callback.
        Tween::ScaleTo(*go, {2, 2, 2}, Linear(0.5f));
    };
    Tween::MoveTo(*go, {4, 0, 0}, def);
    Frames(2);
    ExpectNear(seen, {4, 0, 0}, "inside the callback");
    EXPECT_TRUE(Tween::IsTweening(*go));
    Frames(2);
    ExpectNear(go->transform.LocalScale(), {2, 2, 2}, "chained scale");
    EXPECT_FALSE(Tween::IsTweening(*go));
}

TEST_F(Tweens, EasedMoveFollowsItsCurve) {
    TweenDef def;
    def.time = 1.0f;
    def.easeType = EaseType::EaseInQuad;
    Tween::MoveTo(*go, {8, 0, 0}, def);
    Frames(2);
    // Half the time gives 0.5 squared, a quarter of the distance, so x is 2; a linear run would be
    // at 4.
    EXPECT_NEAR(go->transform.Position().x, 8 * 0.25f, 1e-4f);
}

// ---------------------------------------------------------------- loops

struct LoopCase {
    LoopType loop;
    float delay;
    int frames;  // of a quarter second each
    float x;     // a linear run from 0 to 4 in one second
};

void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << (c.loop == LoopType::Loop ? "Loop" : "PingPong") << " delay " << c.delay << " at " << c.frames * kFrame << "s";
}

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, PositionAtTheChosenTime) {
    const LoopCase& c = GetParam();
    Engine engine;
    GameObject* obj = GameObject::Create("Looper");
    int completions = 0;
    TweenDef def = Linear(1.0f, c.delay);
    def.loopType = c.loop;
    def.onComplete = [&] { ++completions; };
    Tween::MoveTo(*obj, {4, 0, 0}, def);
    for (int i = 0; i < c.frames; ++i) engine.Step(kFrame);
    EXPECT_NEAR(obj->transform.Position().x, c.x, 1e-4f);
    EXPECT_EQ(completions, 0) << "a looping tween never completes";
    EXPECT_TRUE(Tween::IsTweening(*obj));
}

// Without a delay a cycle is 4 frames: PingPong at frame 5 is one frame into the way back, 4 - 1 =
// 3. A delay of 0.5 s makes each cycle 6 frames, 2 waiting and 4 running: at frame 9 the first
// cycle and the second wait are over (6 + 2) and one running frame has passed, giving 1 for Loop
// and 3 for PingPong. On the frame that ends the first cycle, Loop already reads 0 while PingPong
// reads 4.
INSTANTIATE_TEST_SUITE_P(Table, Loops, ::testing::Values(
    LoopCase{LoopType::Loop, 0, 1, 1}, LoopCase{LoopType::Loop, 0, 3, 3},
    LoopCase{LoopType::Loop, 0, 4, 0},  // restarts from the start
    LoopCase{LoopType::Loop, 0, 5, 1}, LoopCase{LoopType::Loop, 0, 10, 2},
    LoopCase{LoopType::PingPong, 0, 1, 1}, LoopCase{LoopType::PingPong, 0, 4, 4},
    LoopCase{LoopType::PingPong, 0, 5, 3}, LoopCase{LoopType::PingPong, 0, 7, 1},
    LoopCase{LoopType::PingPong, 0, 8, 0}, LoopCase{LoopType::PingPong, 0, 9, 1},
    // The delay comes before every cycle: a loop waits at its start, a ping-pong at the end it reached.
    LoopCase{LoopType::Loop, 0.5f, 3, 1}, LoopCase{LoopType::Loop, 0.5f, 6, 0},
    LoopCase{LoopType::Loop, 0.5f, 7, 0}, LoopCase{LoopType::Loop, 0.5f, 9, 1},
    LoopCase{LoopType::PingPong, 0.5f, 6, 4}, LoopCase{LoopType::PingPong, 0.5f, 7, 4},
    LoopCase{LoopType::PingPong, 0.5f, 9, 3}));

// ---------------------------------------------------------------- clocks and timing

TEST_F(Tweens, GameTimeFollowsTheTimeScaleAndRealTimeIgnoresIt) {
    GameObject* real = GameObject::Create("Real");
    Tween::MoveTo(*go, {4, 0, 0}, Linear(1.0f));
    TweenDef def = Linear(1.0f);
    def.ignoreTimeScale = true;
    Tween::MoveTo(*real, {4, 0, 0}, def);
    // Set after both tweens have started, so the scale must be read as they run and not fixed at
    // the start. The two frames bring 0.25 s of game time (x = 1) and 0.5 s of real time (x = 2).
    Time::SetTimeScale(0.5f);
    Frames(2);
    EXPECT_NEAR(go->transform.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(real->transform.Position().x, 2.0f, 1e-4f);
    Time::SetTimeScale(0.0f);
    Frames(2);
    EXPECT_NEAR(go->transform.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(real->transform.Position().x, 4.0f, 1e-4f);
    EXPECT_FALSE(Tween::IsTweening(*real));
}

// Starts a move from its first each-frame hook.
class StartsTweenInUpdate : public Component {
public:
    // Limits the hook to one move; a new MoveTo on every frame would keep stopping the one before
    // it, as both use the same axes.
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        Tween::MoveTo(gameObject(), {4, 0, 0}, Linear(1.0f));
    }
};

TEST_F(Tweens, ATweenMadeDuringAFrameFirstAdvancesOnTheNextFrame) {
    go->AddComponent<StartsTweenInUpdate>();
    engine.Step(kFrame);
    // Compared exactly: the tween was created during this step, so no part of the frame may count
    // towards it.
    EXPECT_EQ(go->transform.Position().x, 0.0f);
    engine.Step(kFrame);
    EXPECT_NEAR(go->transform.Position().x, 1.0f, 1e-4f);
}

TEST_F(Tweens, InactiveObjectsKeepTweening) {
    go->SetActive(false);
    Tween::MoveTo(*go, {4, 0, 0}, Linear(0.5f));
    Frames(2);
    EXPECT_NEAR(go->transform.Position().x, 4.0f, 1e-4f);
}

// ---------------------------------------------------------------- control by name and handle

TEST_F(Tweens, NamedTweensPauseResumeAndStopByName) {
    // -1 lies outside the 0 to 1 range, so a tween that has never reported differs from one that
    // reported its start.
    float fill = -1, fade = -1;
    bool fillCompleted = false;
    TweenDef fillDef = Linear(1.0f);
    fillDef.name = "fill";
    fillDef.onComplete = [&] { fillCompleted = true; };
    TweenDef fadeDef = Linear(1.0f);
    fadeDef.name = "fade";
    Tween::ValueTo(*go, 0, 1, [&](float v) { fill = v; }, fillDef);
    Tween::ValueTo(*go, 0, 1, [&](float v) { fade = v; }, fadeDef);

    Tween::Pause(*go, "fill");
    Frames(2);
    EXPECT_EQ(fill, -1.0f) << "paused from the start";
    EXPECT_FLOAT_EQ(fade, 0.5f);
    EXPECT_TRUE(Tween::IsTweening(*go, "fill"));

    Tween::Resume(*go, "fill");
    Frames(1);
    EXPECT_FLOAT_EQ(fill, 0.25f) << "resumes where it was paused";
    Tween::Stop(*go, "fill");
    EXPECT_FALSE(Tween::IsTweening(*go, "fill"));
    EXPECT_TRUE(Tween::IsTweening(*go, "fade"));
    // fade has had 3 of its 4 frames, so it ends on the first of these; the rest show that fill
    // stays put after Stop.
    Frames(4);
    EXPECT_FLOAT_EQ(fill, 0.25f);
    EXPECT_FALSE(fillCompleted) << "a stopped tween does not complete";
    EXPECT_FLOAT_EQ(fade, 1.0f);
    EXPECT_FALSE(Tween::IsTweening(*go));
}

TEST_F(Tweens, PauseAllResumeAllAndStopAllOfAnObject) {
    GameObject* other = GameObject::Create("Other");
    Tween::MoveTo(*go, {4, 0, 0}, Linear(1.0f));
    Tween::ScaleTo(*go, {2, 2, 2}, Linear(1.0f));
    Tween::MoveTo(*other, {4, 0, 0}, Linear(1.0f));
    // With no name given, the call applies to both the move and the scale of this object and
    // leaves the other object alone.
    Tween::Pause(*go);
    Frames(1);
    EXPECT_EQ(go->transform.Position().x, 0.0f);
    EXPECT_NEAR(other->transform.Position().x, 1.0f, 1e-4f);
    Tween::Resume(*go);
    Frames(1);
    EXPECT_NEAR(go->transform.Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(go->transform.LocalScale().x, 1.25f, 1e-4f);
    Tween::Stop(*go);
    EXPECT_FALSE(Tween::IsTweening(*go));
    EXPECT_TRUE(Tween::IsTweening(*other));
    EXPECT_EQ(Tween::Count(), 1);
    Tween::StopAll();
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(Tweens, HandleControlsItsOwnTween) {
    TweenHandle h = Tween::MoveTo(*go, {4, 0, 0}, Linear(1.0f));
    TweenHandle s = Tween::ScaleTo(*go, {2, 2, 2}, Linear(1.0f));
    EXPECT_TRUE(h.IsValid());
    h.Pause();
    EXPECT_TRUE(h.IsPaused());
    Frames(1);
    EXPECT_EQ(go->transform.Position().x, 0.0f);
    EXPECT_NEAR(go->transform.LocalScale().x, 1.25f, 1e-4f);
    h.Resume();
    Frames(1);
    EXPECT_NEAR(go->transform.Position().x, 1.0f, 1e-4f);
    s.Stop();
    EXPECT_FALSE(s.IsValid());
    EXPECT_TRUE(h.IsValid());
    Frames(3);
    EXPECT_FALSE(h.IsValid()) << "a finished tween's handle reads invalid";
    EXPECT_FALSE(TweenHandle().IsValid());
}

// ---------------------------------------------------------------- conflicts and destruction

TEST_F(Tweens, AStartingMoveStopsRunningMovesOfTheSameAxesOnly) {
    GameObject* xy = GameObject::Create("XY");
    bool firstCompleted = false;
    TweenDef first = Linear(1.0f);
    first.onComplete = [&] { firstCompleted = true; };
    Tween::MoveTo(*go, {4, 0, 0}, first);
    Frames(2);
    // Starts from x = 2, half way through the first move, which ends here without its callback.
    // Had it kept running, it would pull x on to 4 during the frames below.
    Tween::MoveTo(*go, {0, 0, 8}, Linear(1.0f));
    // Separate coordinates do not conflict.
    Tween::MoveToX(*xy, 4, Linear(1.0f));
    Tween::MoveToY(*xy, 8, Linear(1.0f));
    Frames(8);
    ExpectNear(go->transform.Position(), {0, 0, 8}, "the newer move wins");
    EXPECT_FALSE(firstCompleted);
    ExpectNear(xy->transform.Position(), {4, 8, 0}, "x and y tweens together");
}

TEST_F(Tweens, TweensOfADestroyedObjectStopWithoutTouchingIt) {
    GameObject* child = GameObject::Create("Child", &go->transform);
    int updates = 0;
    bool completed = false;
    TweenDef def = Linear(2.0f);
    def.onComplete = [&] { completed = true; };
    Tween::ValueTo(*go, 0, 1, [&](float) { ++updates; }, def);
    // Gives the child a tween of its own, so the final Count of 0 shows that destroying the parent
    // ends the child's tween too.
    Tween::MoveTo(*child, {4, 0, 0}, Linear(2.0f));
    Frames(1);
    EXPECT_EQ(updates, 1);
    Component::Destroy(go);
    Frames(1);  // destruction waits for the end of this frame
    EXPECT_EQ(updates, 2);
    // These 2.5 s outlast the 2 s run, so a tween still alive would have reported again and
    // completed.
    Frames(10);
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::Count(), 0);
}

}  // namespace
