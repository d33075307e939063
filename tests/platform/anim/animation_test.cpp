/*
 * Plays clips on a small two-part object through whole engine steps, then reads back clip time,
 * weight, playing state and the child's position. The fixture builds the engine first, then the
 * objects and the player, and each test sets its clip or flags before stepping, because the
 * default clip starts by itself in the first frame. Calls such as Play and Stop take effect at
 * once, while time and pose move only inside a step. Error lines and handler calls are gathered on
 * the side.
 */
#include <gtest/gtest.h>

#include <string>

#include "anim_support.h"

using namespace engine;
using anim_support::EventLog;
using anim_support::Slide;

namespace {

// A quarter second is exact in binary, so frame times add up without rounding; four frames cover a
// one-second clip.
constexpr float kFrame = 0.25f;

class ClipPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimTypes();
        TypeRegistry::Register<EventLog>("EventLog");
        // The log is static and outlives each fixture, so calls from an earlier test would
        // otherwise show up here.
        EventLog::calls.clear();
        // The sink holds this fixture's address, so TearDown has to drop it before the fixture is
        // destroyed.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        Debug::SetQuiet(true);
        // Hold and Rest stay at x = 4 and x = 0, so a blended x shows the weights directly: half
        // of each gives 2.
        anim->clips = {Slide("Idle", "Slide", 1, {0, 0, 0}, {0, 1, 0}, WrapMode::Loop),
                       Slide("Aim", "Slide", 1, {0, 0, 0}, {4, 0, 0}, WrapMode::ClampForever),
                       Slide("Hold", "Slide", 1, {4, 0, 0}, {4, 0, 0}, WrapMode::Loop),
                       Slide("Rest", "Slide", 1, {0, 0, 0}, {0, 0, 0}, WrapMode::Loop)};
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    Vector3 SlidePos() const { return slide->transform.LocalPosition(); }

    std::vector<std::string> errors;
    // Members initialise in declaration order, so the engine is up before the Create calls run.
    Engine engine;
    GameObject* gun = GameObject::Create("Gun");
    GameObject* slide = GameObject::Create("Slide", &gun->transform);
    Animation* anim = gun->AddComponent<Animation>();
};

TEST_F(ClipPlayer, PlaysTheDefaultClipAutomaticallyAndAdvancesWithSpeed) {
    anim->clip = "Idle";
    Frames(1);
    ASSERT_TRUE(anim->IsPlaying("Idle"));
    EXPECT_TRUE(anim->IsPlaying());
    AnimationState* idle = (*anim)["Idle"];
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->time, 0.25f);
    EXPECT_FLOAT_EQ(idle->length, 1.0f);
    // Speed applies from the next step on: 0.25 + 2 * 0.25 = 0.75, with the time already played
    // left as it was.
    idle->speed = 2;
    Frames(1);
    EXPECT_FLOAT_EQ(idle->time, 0.75f);
    EXPECT_FLOAT_EQ(idle->NormalizedTime(), 0.75f);
    EXPECT_NEAR(SlidePos().y, 0.75f, 1e-5f);
}

TEST_F(ClipPlayer, NothingPlaysWithoutPlayAutomatically) {
    anim->clip = "Idle";
    anim->playAutomatically = false;
    Frames(2);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(SlidePos(), Vector3(0, 0, 0));
    // Play without a name starts the clip named in the clip field, and the next frame already
    // advances it to 0.25.
    EXPECT_TRUE(anim->Play());
    Frames(1);
    EXPECT_NEAR(SlidePos().y, 0.25f, 1e-5f);
}

struct WrapCase {
    const char* name;
    WrapMode clipMode;
    int frames;
    bool playing;
    float time;
    float x;  // the clip slides x from 0 to 4 in 1 s
};

// GoogleTest calls this to describe a failing case; it must sit in the namespace of WrapCase to be
// found.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name << " after " << c.frames * kFrame << "s"; }

class WrapModes : public ClipPlayer, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapModes, TimePoseAndPlayingState) {
    const WrapCase& c = GetParam();
    anim->clips = {Slide("Move", "Slide", 1, {0, 0, 0}, {4, 0, 0}, c.clipMode)};
    anim->clip = "Move";
    Frames(c.frames);
    EXPECT_EQ(anim->IsPlaying("Move"), c.playing);
    EXPECT_FLOAT_EQ(anim->GetState("Move")->time, c.time);
    EXPECT_NEAR(SlidePos().x, c.x, 1e-5f);
}

// State time and sampled time differ. After 1.25 s a loop samples 0.25, so x is 1, and a ping-pong
// samples 2 - 1.25 = 0.75, so x is 3. Both report 1.25 as their time.
INSTANTIATE_TEST_SUITE_P(Table, WrapModes, ::testing::Values(
    WrapCase{"OnceMidway", WrapMode::Once, 2, true, 0.5f, 2},
    // A clip played once stops and rewinds, and the pose stays on its last frame.
    WrapCase{"OnceEnded", WrapMode::Once, 5, false, 0, 4},
    WrapCase{"DefaultIsThePlayersOnce", WrapMode::Default, 5, false, 0, 4},
    WrapCase{"LoopTimeKeepsGrowing", WrapMode::Loop, 5, true, 1.25f, 1},
    WrapCase{"PingPongComesBack", WrapMode::PingPong, 5, true, 1.25f, 3},
    WrapCase{"ClampForeverHoldsTheEnd", WrapMode::ClampForever, 6, true, 1.5f, 4}));

TEST_F(ClipPlayer, StopRewindsAndLeavesThePose) {
    anim->clip = "Aim";
    Frames(2);
    EXPECT_NEAR(SlidePos().x, 2.0f, 1e-5f);
    // Stop sets the time to zero but doesn't sample the clip there, so x stays at 2 instead of
    // jumping back to 0.
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(anim->GetState("Aim")->time, 0.0f);
    Frames(2);
    EXPECT_NEAR(SlidePos().x, 2.0f, 1e-5f);
}

TEST_F(ClipPlayer, PlayKeepsAPlayingClipsTimeAndStopsTheOthers) {
    anim->playAutomatically = false;
    anim->Play("Idle");
    Frames(1);
    anim->Play("Idle");
    EXPECT_FLOAT_EQ(anim->GetState("Idle")->time, 0.25f);
    anim->Play("Aim");
    EXPECT_FALSE(anim->IsPlaying("Idle"));
    EXPECT_EQ(anim->GetState("Idle")->time, 0.0f);
    EXPECT_TRUE(anim->IsPlaying("Aim"));
    anim->Stop("Aim");
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(ClipPlayer, CrossFadeMovesTheWeightsAndBlendsThePose) {
    anim->clip = "Rest";
    Frames(1);
    // The fade lasts two frames. After the first, both weights are 0.5 and x is 0.5 * 0 + 0.5 * 4
    // = 2.
    anim->CrossFade("Hold", 0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(anim->GetState("Rest")->weight, 0.5f);
    EXPECT_FLOAT_EQ(anim->GetState("Hold")->weight, 0.5f);
    EXPECT_NEAR(SlidePos().x, 2.0f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(anim->IsPlaying("Rest")) << "faded out clips stop";
    EXPECT_FLOAT_EQ(anim->GetState("Hold")->weight, 1.0f);
    EXPECT_NEAR(SlidePos().x, 4.0f, 1e-5f);
}

TEST_F(ClipPlayer, UnknownClipsAreRefusedWithAnErrorLine) {
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_EQ(anim->GetState("Nope"), nullptr);
    EXPECT_EQ((*anim)["Nope"], nullptr);
    // Only Play reports the unknown name; the two lookups return null silently, which keeps the
    // count at one.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'Nope'"), std::string::npos);
}

TEST_F(ClipPlayer, ADisabledPlayerFreezesPoseAndTime) {
    anim->clip = "Aim";
    Frames(1);
    anim->SetEnabled(false);
    Frames(3);
    EXPECT_NEAR(SlidePos().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(anim->GetState("Aim")->time, 0.25f);
    // Time resumes from 0.25 without catching up on the three skipped frames, so one more frame
    // gives 0.5 and x = 2.
    anim->SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(SlidePos().x, 2.0f, 1e-5f);
}

TEST_F(ClipPlayer, AnimatePhysicsAdvancesInPhysicsSteps) {
    anim->clip = "Aim";
    anim->animatePhysics = true;
    engine.Step(0.1f);  // five steps of 0.02 s
    EXPECT_NEAR(anim->GetState("Aim")->time, 0.1f, 1e-5f);
}

TEST_F(ClipPlayer, ClipEventsReachTheObjectsHandlers) {
    gun->AddComponent<EventLog>();
    AnimationClipData shot = Slide("Shot", "Slide", 0.5f, {0, 0, 0}, {0, 0, -1}, WrapMode::Once);
    // The event sits exactly at the clip's end, so it has to fire before the finished clip stops
    // and rewinds. Two frames reach it, and the other two show it doesn't repeat.
    shot.events.push_back({0.5f, "Step", "done", 0, 0});
    anim->AddClip(shot);
    anim->playAutomatically = false;
    anim->Play("Shot");
    Frames(4);
    EXPECT_EQ(EventLog::calls, std::vector<std::string>{"Step done"});
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(ClipPlayer, SceneDataBuildsAPlayerWithItsClips) {
    ASSERT_TRUE(engine.LoadAdditive(std::string(ANIM_TEST_ASSETS) + "/scenes/rifle.json"));
    GameObject* rifle = GameObject::Find("Rifle");
    ASSERT_NE(rifle, nullptr);
    auto* a = rifle->GetComponent<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetClipCount(), 2);
    EXPECT_EQ(a->clips[1].wrapMode, WrapMode::Once);
    Frames(1);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_NEAR(rifle->transform.Find("Model")->LocalPosition().y, 0.05f, 1e-4f);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
