/*
 * Runs NavMeshAgent in a live engine at 60 frames per second and compares its motion with values
 * worked out by hand from speed, acceleration and turn rate. Tests place an agent, give it a
 * destination, step whole frames and read position, velocity and remaining distance. Tolerances
 * allow for motion that advances in frame-sized steps. Other tests cover disabling, stopping,
 * resetting, warping and the registered type.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/core.h"
#include "platform/nav/nav.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AgentTest : public ::testing::Test {
protected:
    Engine engine;

    NavMeshAgent* Agent(Vector3 pos) {
        GameObject* go = GameObject::Create("agent");
        go->transform.SetPosition(pos);
        return go->AddComponent<NavMeshAgent>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    // Seconds until the agent stands still at its stopping point, or -1 within the limit.
    float TimeToArrive(NavMeshAgent& a, float limit) {
        // Steps before it checks, so the earliest result is one frame and the time comes in whole
        // frames. A result of -1 fails the caller's comparison, because the expected time is
        // positive.
        for (int i = 1; i * kFrame <= limit; ++i) {
            engine.Step(kFrame);
            if (a.remainingDistance() <= a.stoppingDistance + 1e-3f) return i * kFrame;
        }
        return -1;
    }
};

// Time to cover d when speeding up and braking at a with top speed v (hand-computed).
float ExpectedTime(float d, float v, float a) {
    // Speeding up to v and braking from it each cover v * v / (2 * a), so v * v / a is the least
    // distance that reaches top speed. With d = 10, v = 3.5 and a = 8 that is 1.53, and the time
    // is 2.857 + 0.4375 = 3.29 s. With d = 1 the peak is lower and the time is 2 * sqrt(1 / 8) =
    // 0.71 s.
    if (d >= v * v / a) return d / v + v / a;
    return 2.0f * std::sqrt(d / a);  // never reaches top speed
}

}  // namespace

TEST_F(AgentTest, ReachesItsDestinationInTheExpectedTime) {
    struct Case {
        float distance, speed, acceleration, stoppingDistance;
    } cases[] = {
        {10, 3.5f, 8, 0},  // the defaults: 2.857 s cruising + 0.4375 s for speeding up and braking
        {10, 3.5f, 8, 2},
        {1, 3.5f, 8, 0},  // too short to reach top speed
        {20, 6, 100, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance * 100 + c.stoppingDistance);
        NavMeshAgent* a = Agent({0, 2, 0});
        a->speed = c.speed;
        a->acceleration = c.acceleration;
        a->stoppingDistance = c.stoppingDistance;
        // The destination lies lower than the agent: the agent keeps its own height.
        a->SetDestination({c.distance * 0.6f, 0, c.distance * 0.8f});
        // (0.6, 0.8) has length 1, so the distance on the ground is exactly c.distance; the height
        // difference of 2 does not count. The agent halts short of the goal: 10 - 2 = 8 units to
        // travel in the second case.
        float want = ExpectedTime(c.distance - c.stoppingDistance, c.speed, c.acceleration);
        float got = TimeToArrive(*a, want + 1.0f);
        EXPECT_NEAR(got, want, 3 * kFrame);
        // Another half second shows that the agent rests at its stopping point and does not drift
        // past it.
        Frames(30);
        Vector3 p = a->transform().Position();
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_NEAR(a->remainingDistance(), c.stoppingDistance, 1e-3f);
        // Straight toward the destination.
        EXPECT_NEAR(p.x * 0.8f - p.z * 0.6f, 0.0f, 1e-4f);
        EXPECT_EQ(a->velocity(), Vector3::Zero());
        Component::Destroy(&a->gameObject());
        // A step of zero length gives the engine a frame after the destroy without letting time
        // pass.
        engine.Step(0);
    }
}

TEST_F(AgentTest, CruisesAtTopSpeedTowardTheDestination) {
    NavMeshAgent* a = Agent({0, 0, 0});
    a->SetDestination({0, 0, -100});
    Frames(60);
    EXPECT_NEAR(a->velocity().z, -3.5f, 1e-4f);
    EXPECT_NEAR(a->velocity().x, 0.0f, 1e-6f);
    // After one second the agent has sped up for 0.4375 s, covering 0.766, and cruised for 0.5625
    // s, covering 1.969, so about 97.27 units remain.
    EXPECT_NEAR(a->remainingDistance(), 100.0f - (3.5f * (1.0f - 0.4375f) + 0.5f * 3.5f * 0.4375f), 0.05f);
}

TEST_F(AgentTest, TurnsTowardItsWayAtItsTurnRate) {
    struct Case {
        float angularSpeed, seconds, yaw;
    } cases[] = {
        {120, 0.25f, 30},
        {120, 0.5f, 60},
        {120, 1.0f, 90},  // faced the way by 0.75 s and stays so
        {45, 1.0f, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angularSpeed * 10 + c.seconds);
        NavMeshAgent* a = Agent({0, 0, 0});
        a->angularSpeed = c.angularSpeed;
        a->SetDestination({100, 0, 0});  // to the right of its facing (+Z)
        // Rounds because the division in floats may land just under a whole number, and a plain
        // cast would then lose a frame: 0.25 s must give 15 frames.
        Frames(static_cast<int>(std::lround(c.seconds / kFrame)));
        EXPECT_NEAR(a->transform().EulerAngles().y, c.yaw, 0.5f);
        // The facing does not steer: it has gone straight along +X all the time.
        EXPECT_NEAR(a->transform().Position().z, 0.0f, 1e-5f);
        EXPECT_GT(a->transform().Position().x, 0.0f);
        Component::Destroy(&a->gameObject());
        engine.Step(0);
    }
}

TEST_F(AgentTest, DisabledOrInactiveAgentsDoNotMove) {
    NavMeshAgent* a = Agent({0, 0, 0});
    a->SetDestination({0, 0, 10});
    a->SetEnabled(false);
    Frames(30);
    EXPECT_EQ(a->transform().Position(), Vector3::Zero());
    EXPECT_FALSE(a->IsActiveAndEnabled());

    // The destination outlives the disabled time: the agent sets off again without another
    // SetDestination.
    a->SetEnabled(true);
    Frames(30);
    float z = a->transform().Position().z;
    EXPECT_GT(z, 0.0f);

    a->gameObject().SetActive(false);
    Frames(30);
    EXPECT_EQ(a->transform().Position().z, z);
}

// Stopping keeps the destination, so clearing the flag is enough to go on. Braking from 3.5 at 8
// takes 0.4375 s, well within the 60 frames allowed.
TEST_F(AgentTest, StoppedAgentBrakesAndResumes) {
    NavMeshAgent* a = Agent({0, 0, 0});
    a->SetDestination({0, 0, 100});
    Frames(60);
    a->isStopped = true;
    float z = a->transform().Position().z;
    Frames(60);
    EXPECT_EQ(a->velocity(), Vector3::Zero());
    // Braking from 3.5 at 8 takes 3.5^2 / 16 = 0.766 units.
    EXPECT_NEAR(a->transform().Position().z - z, 3.5f * 3.5f / 16.0f, 0.06f);
    EXPECT_EQ(a->destination(), Vector3(0, 0, 100));
    a->isStopped = false;
    Frames(10);
    EXPECT_GT(a->velocity().z, 0.0f);
}

TEST_F(AgentTest, WithoutADestinationItStandsStill) {
    NavMeshAgent* a = Agent({1, 0, 1});
    Frames(10);
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0.0f);
    // With no path, the destination reads as the agent's own position.
    EXPECT_EQ(a->destination(), Vector3(1, 0, 1));
    a->SetDestination({1, 0, 20});
    Frames(10);
    // Unlike isStopped, this halts without braking: the agent was moving, yet ten frames later it
    // has not left the spot.
    a->ResetPath();
    Vector3 p = a->transform().Position();
    Frames(10);
    EXPECT_EQ(a->transform().Position(), p);
    a->Warp({5, 0, 5});
    EXPECT_EQ(a->transform().Position(), Vector3(5, 0, 5));
}

TEST_F(AgentTest, RegisteredWithItsFields) {
    RegisterNavTypes();
    const TypeInfo* t = TypeRegistry::Find("NavMeshAgent");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "autoBraking"})
        EXPECT_NE(t->FindField(f), nullptr) << f;
    // Made without a game object, just to read the default field values.
    NavMeshAgent defaults;
    EXPECT_EQ(defaults.speed, 3.5f);
    EXPECT_EQ(defaults.angularSpeed, 120.0f);
    EXPECT_EQ(defaults.acceleration, 8.0f);
}
