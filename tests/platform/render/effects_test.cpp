/*
 * Checks trails and particle bursts by stepping a real engine and reading back the points and
 * particles they hold. The trail tests move one object frame by frame and look at which positions
 * are kept. The particle tests configure a system, call Play, run game time forward and compare
 * counts, ages and positions with hand calculations. Both kinds of effect must follow scaled game
 * time.
 */
#include <gtest/gtest.h>

#include "platform/render/render.h"

using namespace engine;

namespace {

// Frame times are binary fractions so that "older than" boundaries are exact.
constexpr float kFrame = 0.125f;

// Owns an engine and one moving object whose trail keeps points for half a second, which is four
// frames of kFrame.
class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("Bullet");
        trail = go->AddComponent<TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    }
    // Moves the object to x = step, then runs a frame.
    void MoveAndStep(float x, float realDt = kFrame) {
        // The move comes before the step so that the point recorded in this frame is at the new x.
        go->transform.SetPosition({x, 0, 0});
        engine.Step(realDt);
    }
    // The list runs from the oldest point to the newest.
    std::vector<float> Xs() const {
        std::vector<float> out;
        for (const auto& p : trail->Points()) out.push_back(p.position.x);
        return out;
    }
    Engine engine;
    GameObject* go = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, KeepsThePositionsOfTheLastTimeSeconds) {
    for (int k = 1; k <= 10; ++k) MoveAndStep(static_cast<float>(k));
    // Now 1.25 s; points from 0.75 s on are at most 0.5 s old.
    EXPECT_EQ(Xs(), (std::vector<float>{6, 7, 8, 9, 10}));
    EXPECT_DOUBLE_EQ(trail->Points().front().time, 0.75);
}

TEST_F(TrailTest, SkipsPointsCloserThanTheMinimumDistance) {
    MoveAndStep(0.0f);
    MoveAndStep(0.05f);
    // The distance counts from the last point kept, at 0, and not from the skipped 0.05. That
    // makes it 0.12 and the point is recorded, and the repeat that follows has distance 0.
    MoveAndStep(0.12f);
    MoveAndStep(0.12f);
    EXPECT_EQ(Xs(), (std::vector<float>{0.0f, 0.12f}));
}

TEST_F(TrailTest, StopsRecordingWhenNotEmittingAndForgetsOnClear) {
    MoveAndStep(1);
    MoveAndStep(2);
    trail->emitting = false;
    MoveAndStep(3);
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2}));
    // Five more frames bring the clock to 1.0 s, which makes the two points 0.75 s and 0.875 s
    // old.
    for (int k = 0; k < 5; ++k) MoveAndStep(4);
    EXPECT_EQ(trail->PositionCount(), 0) << "old points still expire";

    trail->emitting = true;
    MoveAndStep(5);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(TrailTest, AgesOnGameTime) {
    Time::SetTimeScale(0.5f);
    // A real step of 0.25 s is 0.125 s of game time, hence the same points as at normal speed.
    // Ageing on real time would leave only 8, 9 and 10.
    for (int k = 1; k <= 10; ++k) MoveAndStep(static_cast<float>(k), 2 * kFrame);
    EXPECT_EQ(Xs(), (std::vector<float>{6, 7, 8, 9, 10}));
}

TEST_F(TrailTest, WidthAndColourRunFromTheObjectToTheOldestPoint) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0.0f;
    trail->startColor = {1, 1, 0, 1};
    trail->endColor = {1, 0, 0, 0};
    EXPECT_FLOAT_EQ(trail->WidthAt(0), 0.4f);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.25f), 0.3f);
    // Positions beyond 1 are clamped to the oldest end. Extrapolating would give a negative width.
    EXPECT_FLOAT_EQ(trail->WidthAt(2), 0.0f);
    EXPECT_EQ(trail->ColorAt(0.5f), (Color{1, 0.5f, 0, 0.5f}));
}

// Owns the engine for particle systems that start only when told to, with a fixed seed so that
// runs repeat.
class ParticleTest : public ::testing::Test {
protected:
    // A system that waits for Play, with no randomness in speed or lifetime.
    ParticleSystem* Make(Vector3 position = {}, Vector3 euler = {}) {
        GameObject* go = GameObject::Create("Burst");
        // Configured while inactive: enabling is what would play on awake.
        go->SetActive(false);
        go->transform.SetPosition(position);
        go->transform.SetEulerAngles(euler);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->speedVariation = 0;
        ps->lifetimeVariation = 0;
        ps->randomSeed = 7;
        go->SetActive(true);
        return ps;
    }
    // Steps 0.25 s at a time, so a length that is not a multiple of that is rounded up. Run(0.75f)
    // makes three steps.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kFrame * 2) engine.Step(kFrame * 2);
    }
    Engine engine;
};

TEST_F(ParticleTest, PlayEmitsTheBurstAtTheObject) {
    ParticleSystem* ps = Make({1, 2, 3});
    ps->burstCount = 12;
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    ASSERT_EQ(ps->ParticleCount(), 12);
    for (const Particle& p : ps->Particles()) {
        EXPECT_EQ(p.position, (Vector3{1, 2, 3}));
        EXPECT_NEAR(p.velocity.Magnitude(), ps->startSpeed, 1e-4f);
    }

    ParticleSystem* capped = Make();
    capped->burstCount = 50;
    capped->maxParticles = 20;
    capped->Play();
    // The second Play would add another 50, and the cap has to hold across both calls.
    capped->Play();
    EXPECT_EQ(capped->ParticleCount(), 20);
}

TEST_F(ParticleTest, PlayOnAwakeStartsWhenEnabled) {
    // Built by hand because Make turns playOnAwake off. The burst count must be set before
    // activation, which emits at once.
    GameObject* go = GameObject::Create("Shards");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 5;
    EXPECT_FALSE(ps->IsPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 5);
    go->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0) << "a disabled system shows nothing";
}

TEST_F(ParticleTest, ParticlesDieAtTheirLifetimeAndThenTheSystemStops) {
    ParticleSystem* ps = Make();
    ps->lifetime = 1.0f;
    ps->duration = 0.5f;
    ps->Play();
    Run(0.75f);
    EXPECT_EQ(ps->ParticleCount(), ps->burstCount);
    EXPECT_TRUE(ps->IsPlaying()) << "still playing while particles live";
    // This reaches exactly 1.0 s. A particle dies when its age equals its lifetime, unlike a trail
    // point, which survives its limit.
    Run(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleTest, VariedLifetimesAreNeverLonger) {
    ParticleSystem* ps = Make();
    ps->burstCount = 100;
    ps->lifetime = 1.0f;
    ps->lifetimeVariation = 0.5f;
    ps->Play();
    for (const Particle& p : ps->Particles()) {
        EXPECT_LE(p.lifetime, 1.0f);
        EXPECT_GE(p.lifetime, 0.5f);
    }
    // 0.75 s is the middle of the possible lifetimes from 0.5 to 1, so part of the burst must be
    // gone and part still alive.
    Run(0.75f);
    int left = ps->ParticleCount();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 100);
    Run(0.25f);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, ParticlesFallUnderScaledGravity) {
    struct Case {
        const char* what;
        float speed;
        float gravityModifier;
        Vector3 euler;
        float seconds;
        Vector3 expected;
    };
    // Expected heights are v * t - 0.5 * 9.81 * modifier * t * t. Thrown forward for 0.5 s gives
    // 10 * 0.5 = 5 along z and a drop of 1.22625. The steps are coarse, so the integration has to
    // be exact for constant gravity: adding the updated velocity every 0.25 s would drop the first
    // case by 6.13 and not 4.905.
    const Case cases[] = {
        {"dropped", 0, 1, {}, 1.0f, {0, -4.905f, 0}},
        {"double gravity", 0, 2, {}, 0.5f, {0, -2.4525f, 0}},
        {"thrown forward", 10, 1, {}, 0.5f, {0, -1.22625f, 5}},
        {"no gravity, turned right", 2, 0, {0, 90, 0}, 1.0f, {2, 0, 0}},
        {"thrown up", 9.81f, 1, {-90, 0, 0}, 1.0f, {0, 4.905f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ParticleSystem* ps = Make({}, c.euler);
        // Play emits immediately, so these settings must be in place before it. Zero spread sends
        // the particle exactly along the object's forward axis.
        ps->burstCount = 1;
        ps->spreadAngle = 0;
        ps->startSpeed = c.speed;
        ps->gravityModifier = c.gravityModifier;
        ps->lifetime = 10;
        ps->Play();
        Run(c.seconds);
        ASSERT_EQ(ps->ParticleCount(), 1);
        Vector3 p = ps->Particles()[0].position;
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
        Component::Destroy(&ps->gameObject());
    }
}

TEST_F(ParticleTest, DirectionsStayWithinTheSpread) {
    ParticleSystem* narrow = Make();
    narrow->burstCount = 200;
    narrow->spreadAngle = 30;
    narrow->Play();
    // The spread is measured outward from the forward axis, and the extra 0.01 absorbs rounding.
    for (const Particle& p : narrow->Particles()) EXPECT_LE(Vector3::Angle(p.velocity, Vector3::Forward()), 30.01f);

    ParticleSystem* all = Make();
    all->burstCount = 200;
    all->Play();
    int backward = 0;
    // The comparison adds 0 or 1. About half of the 200 should fly backward, and the bounds leave
    // a wide margin around 100.
    for (const Particle& p : all->Particles()) backward += p.velocity.z < 0;
    EXPECT_GT(backward, 50) << "a full spread throws every way";
    EXPECT_LT(backward, 150);
}

TEST_F(ParticleTest, RateEmissionRunsForTheDurationOrForeverWhenLooping) {
    ParticleSystem* once = Make();
    ParticleSystem* looping = Make();
    for (ParticleSystem* ps : {once, looping}) {
        ps->burstCount = 0;
        ps->rateOverTime = 8;
        ps->duration = 1;
        ps->lifetime = 100;
        ps->Play();
    }
    // Set after Play, so looping has to be read while the system runs and not captured at the
    // start.
    looping->loop = true;
    Run(1.0f);
    // Eight per second is two per step, with no burst and no deaths in the count.
    EXPECT_EQ(once->ParticleCount(), 8);
    EXPECT_EQ(looping->ParticleCount(), 8);
    Run(1.0f);
    EXPECT_EQ(once->ParticleCount(), 8);
    EXPECT_EQ(looping->ParticleCount(), 16);
}

TEST_F(ParticleTest, StopEndsEmissionAndMayClear) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 8;
    ps->lifetime = 100;
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    Run(0.5f);
    EXPECT_EQ(ps->ParticleCount(), ps->burstCount) << "no more emission, the burst flies on";
    // The age shows that stopping ends emission but not the simulation of particles already out.
    EXPECT_GT(ps->Particles()[0].age, 0.0f);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleTest, SimulationRunsOnGameTime) {
    ParticleSystem* ps = Make();
    ps->lifetime = 1;
    ps->Play();
    Time::SetTimeScale(0);
    // Twice the lifetime passes in real time, yet no particle may age at all.
    Run(2.0f);
    EXPECT_EQ(ps->ParticleCount(), ps->burstCount);
    EXPECT_EQ(ps->Particles()[0].age, 0.0f);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameBurst) {
    ParticleSystem* a = Make();
    ParticleSystem* b = Make();
    ParticleSystem* c = Make();
    c->randomSeed = 8;
    for (ParticleSystem* ps : {a, b, c}) {
        ps->speedVariation = 0.5f;
        ps->Play();
    }
    // System a plays before b, so equal velocities also show that one system's draws do not shift
    // another's.
    for (int i = 0; i < a->ParticleCount(); ++i) EXPECT_EQ(a->Particles()[i].velocity, b->Particles()[i].velocity);
    EXPECT_NE(a->Particles()[0].velocity, c->Particles()[0].velocity);
}

}  // namespace
