/*
 * Puts a test giant into the running level, moves it in fixed 0.02 s frames and checks where it
 * stands, which way it faces and what its animator is told. MakeGiant writes the waypoints into
 * the level's giantpos list, then builds the giant with its head and, if wanted, an animator, and
 * adds the controller last. The tests then step the engine and compare against kGiantStart plus an
 * offset. The fixture's head and animator pointers belong to the giant made last, so a reference
 * from an earlier MakeGiant call must not be used after a new one.
 */
#include <cmath>
#include <string>
#include <vector>

#include "game/play/level_manager.h"
#include "game/targets/giant_controller.h"
#include "game_fixture.h"

using namespace engine;
using game_test::GameTest;

namespace {

// Away from the origin on purpose: waypoints are offsets from here, so the offset (0, 0, 9) means
// the world point (5, 0, 49), and a walk to the bare offset would fail.
constexpr Vector3 kGiantStart{5, 0, 40};
// A frame's walk at the default speed, and a little: a leg can end one frame late.
constexpr float kNear = 0.1f;

AnimatorController IdleWalkGraph() {
    AnimatorController c;
    for (const char* name : {"Idle", "Walk"}) {
        AnimatorParameter p;
        p.name = name;
        c.parameters.push_back(p);
    }
    AnimatorStateData idle{"Idle", "", 1.0f, {}};
    AnimatorStateData walk{"Walk", "", 1.0f, {}};
    // Both transitions wait for the bool that bears the target state's name, so CurrentStateName
    // follows the controller's bools. The walk test expects one of the two to be true and the
    // other false.
    idle.transitions.push_back({"Walk", {{"Walk", AnimatorConditionMode::If, 0}}, false, 1.0f, 0.0f});
    walk.transitions.push_back({"Idle", {{"Idle", AnimatorConditionMode::If, 0}}, false, 1.0f, 0.0f});
    c.states = {idle, walk};
    return c;
}

class Giant : public GameTest {
protected:
    // A giant at kGiantStart walking the given offsets as the level's positions.
    // A case of a table replaces the giant of the case before it.
    GiantController& MakeGiant(const std::vector<Vector3>& offsets, bool cyclic = true, bool withAnimator = true) {
        // The level is started once per test. Later cases of a table reuse it, and the log lines
        // gathered so far stay too.
        if (!LevelManager::levelManager) StartLevel(0);
        if (giantObject) Component::Destroy(giantObject);
        Leveldata* level = LevelManager::levelManager->currentLevelData.Get();
        level->giantpos.clear();
        // Writes the offsets as they are. The expected positions in the tests add kGiantStart,
        // since the path is taken relative to where the giant stands.
        for (size_t i = 0; i < offsets.size(); ++i) {
            GameObject* spot = GameObject::Create("TestSpot");
            spot->transform.SetPosition(offsets[i]);
            level->giantpos.emplace_back(&spot->transform);
        }
        GameObject* go = giantObject = GameObject::Create("TestGiant");
        go->SetTag("Giant");
        go->transform.SetPosition(kGiantStart);
        head = GameObject::Create("Head");
        head->transform.SetParent(&go->transform, false);
        head->transform.SetLocalPosition({0, 6, 0});
        // Cleared so that a case without an animator can't reach the one that went with the
        // previous giant.
        animator = nullptr;
        if (withAnimator) {
            animator = go->AddComponent<Animator>();
            animator->controller = IdleWalkGraph();
            animator->headPath = "Head";
            animator->Rebind();
        }
        // Added after the path, the head and the animator are in place, and no frame runs in here,
        // so the controller's first frame finds a complete giant.
        GiantController* giant = go->AddComponent<GiantController>();
        giant->cyclic = cyclic;
        giant->play = true;
        return *giant;
    }
    Vector3 Where(const GiantController& g) const { return g.transform().Position(); }
    static float Yaw(const GiantController& g) { return g.transform().EulerAngles().y; }

    GameObject* giantObject = nullptr;
    GameObject* head = nullptr;
    Animator* animator = nullptr;
};

void ExpectNear(Vector3 got, Vector3 want, float tolerance = kNear) {
    EXPECT_LT(Vector3::Distance(got, want), tolerance) << "at (" << got.x << ", " << got.y << ", " << got.z
                                                       << "), expected (" << want.x << ", " << want.y << ", "
                                                       << want.z << ")";
}

// Compares round the circle: 359.8 against 0 gives a gap of 359.8, and 360 - 359.8 = 0.2 passes
// the half-degree limit.
void ExpectYaw(float got, float want) {
    const float gap = std::fmod(std::fabs(got - want), 360.0f);
    EXPECT_LT(std::min(gap, 360.0f - gap), 0.5f) << "yaw " << got << ", expected " << want;
}

TEST_F(Giant, WalksEachLegAtItsSpeedFacingAlongIt) {
    GiantController& g = MakeGiant({{0, 0, 0}, {0, 0, 9}});
    Step();
    // The default speed covers 3 units in a second. The frame stepped before adds at most 0.06
    // units, which is inside kNear and, as 0.06 / 9 = 0.007, inside the tolerance of
    // percentreached.
    StepSeconds(1.0f);
    ExpectNear(Where(g), kGiantStart + Vector3{0, 0, 3});
    EXPECT_NEAR(g.percentreached, 3.0f / 9.0f, 0.01f);
    ExpectYaw(Yaw(g), 0);
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_FALSE(animator->GetBool("Idle"));
    EXPECT_EQ(animator->CurrentStateName(), "Walk");

    StepSeconds(3.0f);  // 2 s to the far end, then 1 s back along the second leg
    ExpectNear(Where(g), kGiantStart + Vector3{0, 0, 6});
    ExpectYaw(Yaw(g), 180);
    EXPECT_EQ(CountLogged("GiantRight"), 1) << "a turn logs once";
    EXPECT_EQ(CountLogged("Giantleft"), 1);
}

TEST_F(Giant, ALongFrameEndsTheLegOnItsWaypoint) {
    GiantController& g = MakeGiant({{0, 0, 0}, {1, 0, 0}, {1, 0, 5}});
    // One frame at this speed would cover 1000 * 0.02 = 20 units, but the leg is 1 unit long. The
    // giant stops on waypoint 1 and the surplus is dropped, so the next leg starts at fraction 0.
    g.speed = 1000.0f;
    Step();
    ExpectNear(Where(g), kGiantStart + Vector3{1, 0, 0}, 1e-3f);
    EXPECT_EQ(g.fromwaypoint, 1);
    EXPECT_EQ(g.percentreached, 0.0f);
}

TEST_F(Giant, APathThatIsNotCyclicIsWalkedBack) {
    struct Case {
        bool cyclic;
        Vector3 at;  // after 5 s: two 2 s legs, then 1 s of the third
        float yaw;
    };
    // The cyclic third leg runs from (6, 0, 6) straight to the start, sqrt(72) = 8.49 units. One
    // second covers 3 of them, so 1 - 0.354 = 0.646 of each coordinate is left, about 3.88. Its
    // direction (-1, 0, -1) is yaw 225.
    const float back = 1.0f - 3.0f / std::sqrt(72.0f);
    for (const Case& c : {Case{false, {6, 0, 3}, 180}, Case{true, {6 * back, 0, 6 * back}, 225}}) {
        SCOPED_TRACE(c.cyclic ? "cyclic" : "back and forth");
        GiantController& g = MakeGiant({{0, 0, 0}, {6, 0, 0}, {6, 0, 6}}, c.cyclic);
        Step();
        StepSeconds(5.0f);
        ExpectNear(Where(g), kGiantStart + c.at);
        ExpectYaw(Yaw(g), c.yaw);
        // At the end of an open path the waypoint list itself is reversed, so the former last
        // point is now entry 0.
        if (!c.cyclic) ExpectNear(g.globapos[0], kGiantStart + Vector3{6, 0, 6}, 1e-4f);
    }
}

TEST_F(Giant, AHitStandsItTwoSecondsLookingAtThePlayerThenItWalksOnFromThere) {
    for (bool withAnimator : {true, false}) {
        SCOPED_TRACE(withAnimator ? "with an animator" : "without an animator");
        // The leg is 20 units long so that the walk before and after the hit, about 6 units in
        // all, stays on one straight line and the distance from hitAt equals the way walked.
        GiantController& g = MakeGiant({{0, 0, 0}, {0, 0, 20}}, true, withAnimator);
        Step();
        StepSeconds(1.0f);
        const Vector3 hitAt = Where(g);
        const float hitFraction = g.percentreached;
        g.ishittedbybullet = true;
        StepSeconds(1.9f);
        ExpectNear(Where(g), hitAt, 1e-4f);
        EXPECT_EQ(g.percentreached, hitFraction);
        EXPECT_TRUE(g.ishittedbybullet);
        if (withAnimator) {
            EXPECT_TRUE(animator->GetBool("Idle"));
            EXPECT_FALSE(animator->GetBool("Walk"));
            EXPECT_EQ(animator->LookAt().weight, 1.0f);
            const Vector3 toPlayer = (Find("KitControlls/PlayerRig")->transform.Position() -
                                      head->transform.Position()).Normalized();
            // A dot product of 0.999 allows about 2.6 degrees between the head's forward and the
            // line to the player.
            EXPECT_GT(Vector3::Dot(head->transform.Forward(), toPlayer), 0.999f) << "the head turns to the player";
        }
        float paused = 1.9f;
        // Counts frames until the controller clears the flag itself. The 3 s bound ends the loop
        // if it never does, and the check after it then fails.
        while (g.ishittedbybullet && paused < 3.0f) {
            Step();
            paused += kFrame;
        }
        EXPECT_NEAR(paused, GiantController::kHitPauseSeconds, 2.5f * kFrame) << "the pause lasts two seconds";
        ExpectNear(Where(g), hitAt);
        StepSeconds(1.0f);
        EXPECT_NEAR(Vector3::Distance(Where(g), hitAt), 3.0f, kNear) << "walks on from where it stood";
    }
}

TEST_F(Giant, WithoutALegToWalkItStandsWhereItIs) {
    // No waypoint, a single one, and two on the same spot: none gives a leg with a length. The
    // lone waypoint at (3, 0, 3) must not pull the giant over to it.
    const std::vector<std::vector<Vector3>> paths = {{}, {{3, 0, 3}}, {{2, 0, 2}, {2, 0, 2}}};
    for (const auto& path : paths) {
        SCOPED_TRACE(std::to_string(path.size()) + " waypoints");
        GiantController& g = MakeGiant(path);
        StepSeconds(1.0f);
        EXPECT_FALSE(g.CanWalk());
        ExpectNear(Where(g), kGiantStart, 1e-5f);
        // These two bounds also catch a NaN from dividing by a zero length, because a comparison
        // with NaN is false.
        EXPECT_GE(g.percentreached, 0.0f);
        EXPECT_LE(g.percentreached, 1.0f);
        EXPECT_TRUE(animator->GetBool("Idle"));
        EXPECT_FALSE(animator->GetBool("Walk"));
    }
}

TEST_F(Giant, ALegOfNoLengthIsPassedOver) {
    GiantController& g = MakeGiant({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}}, false);
    Step();
    StepSeconds(0.5f);
    EXPECT_TRUE(g.CanWalk());
    // Half a second at 3 units a second is 1.5 units along the second leg, so the empty first leg
    // costs no time that shows.
    ExpectNear(Where(g), kGiantStart + Vector3{1.5f, 0, 0});
    ExpectYaw(Yaw(g), 90);
}

TEST_F(Giant, OnHitByBulletTurnsTheHeadToTheWorldsRight) {
    GiantController& g = MakeGiant({});
    g.headobj.Reset(head);
    // The giant is turned by 40 degrees so that its own right differs from the world's right. The
    // head must end up along the world axis.
    g.transform().SetEulerAngles({0, 40, 0});
    g.OnHitByBullet();
    ExpectNear(head->transform.Forward(), Vector3::Right(), 1e-4f);
}

}  // namespace
