/*
 * Drives path tweens through an Engine in fixed steps and compares the traveller's position with
 * values worked out from path length and duration. Each test fills a PathDef and a TweenDef, hands
 * them to Tween::MoveToPath, then steps frames and checks where the object stands. Easing is
 * linear throughout, so the share of time elapsed equals the share of the length covered.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/core.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

// A quarter second is exact in binary, so four frames add up to exactly one second.
constexpr float kFrame = 0.25f;

TweenDef Linear(float time, std::string name = "") {
    TweenDef d;
    d.time = time;
    d.easeType = EaseType::Linear;
    d.name = std::move(name);
    return d;
}

void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class Paths : public ::testing::Test {
protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Members are initialised in declaration order, so engine must stay above go for an Engine to
    // exist when the object is created.
    Engine engine;
    GameObject* go = GameObject::Create("Traveller");
};

TEST_F(Paths, LinearPathIsTravelledAtAnEvenSpeedFromTheCurrentPosition) {
    bool completed = false;
    TweenDef def = Linear(2.0f);
    def.onComplete = [&] { completed = true; };
    PathDef path;
    // The start at the origin is not listed; the default fromCurrentPosition adds it, making two
    // legs of 10 units.
    path.points = {{10, 0, 0}, {10, 10, 0}};
    path.curve = PathCurve::Linear;
    Tween::MoveToPath(*go, path, def);
    // 20 units in 2 seconds: 5 units every half second.
    Frames(2);
    ExpectNear(go->transform.Position(), {5, 0, 0}, 1e-3f, "0.5 s");
    Frames(2);
    ExpectNear(go->transform.Position(), {10, 0, 0}, 1e-3f, "1 s");
    Frames(2);
    ExpectNear(go->transform.Position(), {10, 5, 0}, 1e-3f, "1.5 s");
    EXPECT_FALSE(completed);
    Frames(2);
    ExpectNear(go->transform.Position(), {10, 10, 0}, 1e-3f, "2 s");
    EXPECT_TRUE(completed);
}

TEST_F(Paths, WithoutTheCurrentPositionThePathStartsAtItsFirstPoint) {
    // A start far off the path would show at once if the current position were still used: a
    // quarter of 4 units must give x = 1.
    go->transform.SetPosition({50, 50, 50});
    PathDef path;
    path.points = {{0, 0, 0}, {4, 0, 0}};
    path.curve = PathCurve::Linear;
    path.fromCurrentPosition = false;
    Tween::MoveToPath(*go, path, Linear(1.0f));
    Frames(1);
    ExpectNear(go->transform.Position(), {1, 0, 0}, 1e-3f, "a quarter along");
}

TEST_F(Paths, CatmullRomPassesThroughItsPointsAndEndsOnTheLast) {
    PathDef path;
    path.points = {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}};
    path.fromCurrentPosition = false;
    Tween::MoveToPath(*go, path, Linear(1.0f));
    Frames(1);
    // Off the straight chord from (0,0,0) to (5,5,0): the curve bows outward.
    const Vector3 quarter = go->transform.Position();
    // The chord has y equal to x, so a larger y proves the curve leaves it.
    EXPECT_GT(quarter.y, quarter.x);
    Frames(1);
    // The path is symmetric, so half its length is the middle point.
    ExpectNear(go->transform.Position(), {5, 5, 0}, 0.05f, "middle point");
    Frames(2);
    ExpectNear(go->transform.Position(), {10, 0, 0}, 1e-3f, "last point");
}

TEST_F(Paths, PauseAndResumeByNameHoldThePlaceOnThePath) {
    PathDef path;
    // Four units in one second means one unit per frame, which makes the positions below easy to
    // count.
    path.points = {{4, 0, 0}};
    path.curve = PathCurve::Linear;
    Tween::MoveToPath(*go, path, Linear(1.0f, "route"));
    Frames(1);
    ExpectNear(go->transform.Position(), {1, 0, 0}, 1e-3f, "before the pause");
    Tween::Pause(*go, "route");
    // Four frames last as long as the whole tween, so one that ignored the pause would already be
    // at x = 4.
    Frames(4);
    ExpectNear(go->transform.Position(), {1, 0, 0}, 1e-3f, "while paused");
    EXPECT_TRUE(Tween::IsTweening(*go, "route"));
    Tween::Resume(*go, "route");
    Frames(2);
    ExpectNear(go->transform.Position(), {3, 0, 0}, 1e-3f, "after resuming");
    Frames(1);
    ExpectNear(go->transform.Position(), {4, 0, 0}, 1e-3f, "at the end");
    EXPECT_FALSE(Tween::IsTweening(*go));
}

TEST_F(Paths, LocalPathFollowsTheParentAndCanFaceAlongTheWay) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform.SetPosition({0, 0, 100});
    go->transform.SetParent(&parent->transform, false);
    PathDef path;
    // The repeated first point makes a leg of no length and no direction, so the facing has to
    // come from the 8-unit leg. Halfway is x = 4 locally, and the parent adds z = 100.
    path.points = {{0, 0, 0}, {0, 0, 0}, {8, 0, 0}};
    path.curve = PathCurve::Linear;
    path.fromCurrentPosition = false;
    path.orientToPath = true;
    TweenDef def = Linear(1.0f);
    def.isLocal = true;
    Tween::MoveToPath(*go, path, def);
    Frames(2);
    ExpectNear(go->transform.Position(), {4, 0, 100}, 1e-3f, "world position");
    ExpectNear(go->transform.Forward(), {1, 0, 0}, 1e-3f, "facing along the path");
}

TEST_F(Paths, AnEmptyPathIsRefusedWithOneErrorLine) {
    std::vector<std::string> errors;
    Debug::SetSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    Debug::SetQuiet(true);
    TweenHandle h = Tween::MoveToPath(*go, PathDef{}, Linear(1.0f));
    // The sink refers to the local errors vector, so it is removed before the assertions, one of
    // which can return early.
    Debug::SetSink(nullptr);
    Debug::SetQuiet(false);
    EXPECT_FALSE(h.IsValid());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Traveller"), std::string::npos);
}

}  // namespace
