/*
 * Checks what a clip does to the parts it names: keyframed channels, generators that compute
 * motion from a formula, and timed events. A test builds a clip, PlayFor hands it to the player
 * and steps the engine in eighths of a second, and the test then reads the parts' local
 * transforms, the event log or the collected errors. Generator cases are table rows that carry
 * their own check. The last table skips the engine and calls the time-wrapping function directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "anim_support.h"
#include "platform/anim/detail/pose_rig.h"

using namespace engine;
using anim_support::AngleBetween;
using anim_support::EventLog;

namespace {

// An eighth of a second is exact in binary, so eight frames make one second and key times are hit
// without drift.
constexpr float kFrame = 0.125f;

// An object with a part at its rest pose, played by a clip player.
class ClipOnPart : public ::testing::Test {
protected:
    void SetUp() override {
        TypeRegistry::Register<EventLog>("EventLog");
        // The log is static, so it is emptied to keep one test's calls out of the next.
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
    // Starting relies on the player's automatic play of its default clip, so nothing calls Play.
    // The clip must be in place before the first step.
    void PlayFor(const AnimationClipData& clip, float seconds) {
        anim->clips = {clip};
        anim->clip = clip.name;
        // The small margin keeps rounding from adding a frame: 0.25 s takes two steps. A length
        // that isn't a multiple of the frame is rounded up.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) engine.Step(kFrame);
    }
    std::vector<std::string> errors;
    Engine engine;
    GameObject* root = GameObject::Create("Rig");
    GameObject* part = GameObject::Create("Part", &root->transform);
    GameObject* legL = GameObject::Create("LegL", &root->transform);
    GameObject* legR = GameObject::Create("LegR", &root->transform);
    Animation* anim = root->AddComponent<Animation>();
};

// The clip has no keyed channels, so whatever moves comes from the generator alone.
AnimationClipData WithGenerator(AnimationGenerator g) {
    AnimationClipData c;
    c.name = "gen";
    c.length = 1.0f;
    c.wrapMode = WrapMode::Loop;
    c.generators.push_back(std::move(g));
    return c;
}

TEST_F(ClipOnPart, KeyframesInterpolateBetweenKeysAndHoldAfterTheLast) {
    AnimationClipData c;
    c.name = "keys";
    c.length = 1.0f;
    c.wrapMode = WrapMode::ClampForever;
    c.channels.push_back({"Part", ClipProperty::Position, {{0, {0, 0, 0}}, {0.5f, {2, 0, 0}}, {1, {2, 4, 0}}}});
    // Rotation keys are Euler angles in degrees. The last key lies at 0.5 s, before the clip's
    // end, so 90 degrees must hold from there on.
    c.channels.push_back({"Part", ClipProperty::Rotation, {{0, {0, 0, 0}}, {0.5f, {0, 90, 0}}}});
    c.channels.push_back({"LegL", ClipProperty::Scale, {{0, {1, 1, 1}}, {1, {3, 1, 1}}}});
    // At 0.25 s the position is half way to its second key, x = 1, the turn is half of 90 degrees,
    // and the scale is 1 + 2 * 0.25 = 1.5.
    PlayFor(c, 0.25f);
    EXPECT_EQ(part->transform.LocalPosition(), Vector3(1, 0, 0));
    EXPECT_LT(AngleBetween(part->transform.LocalRotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(legL->transform.LocalScale(), Vector3(1.5f, 1, 1));
    // Now at 0.75 s, half way between the second and third position keys, so y is 2.
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    EXPECT_EQ(part->transform.LocalPosition(), Vector3(2, 2, 0));
    // This runs to 1.75 s, past the end, where the clamped clip keeps its last values.
    for (int i = 0; i < 8; ++i) engine.Step(kFrame);
    EXPECT_EQ(part->transform.LocalPosition(), Vector3(2, 4, 0));
    EXPECT_LT(AngleBetween(part->transform.LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

struct GeneratorCase {
    const char* name;
    AnimationGenerator generator;
    float seconds;
    // Each row receives all three parts, because a walk cycle moves the legs as well as the body;
    // the other rows ignore the legs.
    std::function<void(const GameObject& part, const GameObject& legL, const GameObject& legR)> check;
};

// GoogleTest uses this to name a failing row; the generator and the function inside it have no
// readable form.
void PrintTo(const GeneratorCase& c, std::ostream* os) { *os << c.name << " at " << c.seconds << "s"; }

// Everything not set here keeps the generator's defaults, so the table also pins those, such as a
// bob along y and one cycle a second.
AnimationGenerator Gen(GeneratorKind kind, float amplitude, std::string path = "Part") {
    AnimationGenerator g;
    g.kind = kind;
    g.amplitude = amplitude;
    g.path = std::move(path);
    return g;
}

// Takes and returns the generator by value, so a row can change a few fields inside the table's
// initialiser.
template <class F>
AnimationGenerator With(AnimationGenerator g, F&& edit) {
    edit(g);
    return g;
}

// The formulas go through sines in float, so components are compared with a tolerance, not
// exactly.
void ExpectPos(const GameObject& g, Vector3 want) {
    const Vector3 p = g.transform.LocalPosition();
    EXPECT_NEAR(p.x, want.x, 1e-4f);
    EXPECT_NEAR(p.y, want.y, 1e-4f);
    EXPECT_NEAR(p.z, want.z, 1e-4f);
}
void ExpectScale(const GameObject& g, Vector3 want) {
    const Vector3 s = g.transform.LocalScale();
    EXPECT_NEAR(s.x, want.x, 1e-5f);
    EXPECT_NEAR(s.y, want.y, 1e-5f);
    EXPECT_NEAR(s.z, want.z, 1e-5f);
}
// Rotations are compared by the angle between them, in degrees, not component by component.
void ExpectRot(const GameObject& g, Quaternion want) { EXPECT_LT(AngleBetween(g.transform.LocalRotation(), want), 0.05f); }

class Generators : public ClipOnPart, public ::testing::WithParamInterface<GeneratorCase> {};

TEST_P(Generators, MoveThePartAsTheirFormulaSays) {
    const GeneratorCase& c = GetParam();
    PlayFor(WithGenerator(c.generator), c.seconds);
    c.check(*part, *legL, *legR);
    // An unresolved part path would be reported here, even if the part happened to be where the
    // row expects it.
    EXPECT_TRUE(errors.empty());
}

// Every generator runs at one cycle a second unless its case says otherwise.
INSTANTIATE_TEST_SUITE_P(Table, Generators, ::testing::Values(
    GeneratorCase{"BobUp", Gen(GeneratorKind::Bob, 0.5f), 0.25f,
                  [](const GameObject& p, auto&, auto&) { ExpectPos(p, {0, 0.5f, 0}); }},
    GeneratorCase{"BobDown", Gen(GeneratorKind::Bob, 0.5f), 0.75f,
                  [](const GameObject& p, auto&, auto&) { ExpectPos(p, {0, -0.5f, 0}); }},
    // sin(2 pi (0.5 + 0.25)) = -1 along x.
    GeneratorCase{"BobAxisAndPhase", With(Gen(GeneratorKind::Bob, 2), [](auto& g) { g.axis = {1, 0, 0}; g.phase = 0.25f; }),
                  0.5f, [](const GameObject& p, auto&, auto&) { ExpectPos(p, {-2, 0, 0}); }},
    GeneratorCase{"SwingAboutRight", Gen(GeneratorKind::Swing, 30), 0.25f,
                  [](const GameObject& p, auto&, auto&) { ExpectRot(p, Quaternion::Euler(30, 0, 0)); }},
    GeneratorCase{"TurnAtNinetyDegreesASecond", Gen(GeneratorKind::Turn, 0), 0.5f,
                  [](const GameObject& p, auto&, auto&) { ExpectRot(p, Quaternion::Euler(0, 45, 0)); }},
    // Turning goes on across the clip's loop.
    GeneratorCase{"TurnAcrossTheLoop", Gen(GeneratorKind::Turn, 0), 1.5f,
                  [](const GameObject& p, auto&, auto&) { ExpectRot(p, Quaternion::Euler(0, 135, 0)); }},
    GeneratorCase{"ScalePulseUniform", Gen(GeneratorKind::ScalePulse, 0.2f), 0.25f,
                  [](const GameObject& p, auto&, auto&) { ExpectScale(p, {1.2f, 1.2f, 1.2f}); }},
    GeneratorCase{"ScalePulseOnY", With(Gen(GeneratorKind::ScalePulse, 0.2f), [](auto& g) { g.axis = {0, 1, 0}; }), 0.25f,
                  [](const GameObject& p, auto&, auto&) { ExpectScale(p, {1, 1.2f, 1}); }},
    // 0.075 s into a 0.2 s return: 1 - x^2 (3 - 2x) with x = 0.375 leaves 0.68359375 of the kick, backward.
    GeneratorCase{"RecoilReturning", Gen(GeneratorKind::Recoil, 0.1f), 0.125f,
                  [](const GameObject& p, auto&, auto&) { ExpectPos(p, {0, 0, -0.068359375f}); }},
    GeneratorCase{"RecoilAtRest", Gen(GeneratorKind::Recoil, 0.1f), 0.375f,
                  [](const GameObject& p, auto&, auto&) { ExpectPos(p, {0, 0, 0}); }},
    // A pitch kick with no attack: x = 0.625, 1 - x^2 (3 - 2x) = 0.31640625 of -10 degrees.
    GeneratorCase{"RecoilPitch", With(Gen(GeneratorKind::Recoil, -10), [](auto& g) { g.property = ClipProperty::Rotation; g.attack = 0; }),
                  0.125f, [](const GameObject& p, auto&, auto&) { ExpectRot(p, Quaternion::Euler(-3.1640625f, 0, 0)); }},
    GeneratorCase{"WalkCycleStride", With(Gen(GeneratorKind::WalkCycle, 20), [](auto& g) { g.limbs = {"LegL", "LegR"}; g.bodyBob = 0.1f; }),
                  0.25f, [](const GameObject& p, const GameObject& l, const GameObject& r) {
                      // A quarter cycle gives sin(2 pi * 0.25) = 1, so the first limb is at +20
                      // degrees, the second mirrors it at -20, and the body is at the top of its
                      // bob.
                      ExpectRot(l, Quaternion::Euler(20, 0, 0));
                      ExpectRot(r, Quaternion::Euler(-20, 0, 0));
                      ExpectPos(p, {0, 0.1f, 0});
                  }},
    GeneratorCase{"WalkCyclePassing", With(Gen(GeneratorKind::WalkCycle, 20), [](auto& g) { g.limbs = {"LegL", "LegR"}; g.bodyBob = 0.1f; }),
                  0.5f, [](const GameObject& p, const GameObject& l, const GameObject& r) {
                      // At half a cycle the sine is 0: both legs pass through rest and the bob is
                      // back at zero.
                      ExpectRot(l, Quaternion::Identity());
                      ExpectRot(r, Quaternion::Identity());
                      ExpectPos(p, {0, 0, 0});
                  }}));

TEST_F(ClipOnPart, GeneratorsAddToWhereGameCodePutsThePart) {
    PlayFor(WithGenerator(Gen(GeneratorKind::Bob, 0.5f)), 0.25f);
    ExpectPos(*part, {0, 0.5f, 0});
    // The y of 0.5 is the generator's own offset from the last frame, so only x really changes.
    // Taking that offset away leaves a base of (5, 0, 0).
    part->transform.SetLocalPosition({5, 0.5f, 0});
    for (int i = 0; i < 4; ++i) engine.Step(kFrame);
    // At 0.75 s the sine is -1, so y is 0 - 0.5. Had the old offset been counted into the base, y
    // would be 0.
    ExpectPos(*part, {5, -0.5f, 0});
    // A stopped player leaves the pose.
    anim->Stop();
    engine.Step(kFrame);
    ExpectPos(*part, {5, -0.5f, 0});
}

TEST_F(ClipOnPart, EventsCallHandlersOncePerPassWithTheirArguments) {
    root->AddComponent<EventLog>();
    // Zero amplitude keeps the part still; the clip only serves to carry the events.
    AnimationClipData c = WithGenerator(Gen(GeneratorKind::Bob, 0));
    c.events.push_back({0.0f, "Count", "", 0, 1});
    c.events.push_back({0.5f, "Step", "mid", 0, 0});
    // Four frames end exactly on 0.5 s, so an event at the very end of a frame's span must fire in
    // that frame and not again in the next.
    PlayFor(c, 0.5f);
    EXPECT_EQ(EventLog::calls, (std::vector<std::string>{"Count 1", "Step mid"}));
    // The loop passes the start again at 1 s, and nothing twice.
    for (int i = 0; i < 5; ++i) engine.Step(kFrame);
    EXPECT_EQ(EventLog::calls, (std::vector<std::string>{"Count 1", "Step mid", "Count 1"}));
}

TEST_F(ClipOnPart, BadPathsAndHandlersGiveOneErrorLineEach) {
    AnimationClipData c = WithGenerator(Gen(GeneratorKind::Bob, 0.5f, "Nowhere"));
    c.events.push_back({0.0f, "Missing", "", 0, 0});
    PlayFor(c, 0.25f);
    // This third frame would add more lines if the missing path were reported every frame. Time is
    // only 0.375 s, so the event at 0 isn't passed again.
    engine.Step(kFrame);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("'Nowhere'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Missing'"), std::string::npos) << errors[1];
}

struct WrapCase {
    WrapMode mode;
    // Time is unwrapped and may run past the clip's length or below zero; the sampled time stays
    // between 0 and 1.
    double time;
    float sampled;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, MapsUnwrappedTimeIntoAOneSecondClip) {
    EXPECT_NEAR(detail::SampleTime(GetParam().time, 1.0f, GetParam().mode), GetParam().sampled, 1e-6f);
}

// A loop at 3.0 lands on the start, not the end. A ping-pong repeats every 2 s: 1.25 is on the way
// back, 2 - 1.25 = 0.75, and 2.25 is going forward again at 0.25. The last two modes clamp at
// either end.
INSTANTIATE_TEST_SUITE_P(Table, Wrapping, ::testing::Values(
    WrapCase{WrapMode::Loop, 2.5, 0.5f}, WrapCase{WrapMode::Loop, 3.0, 0.0f},
    WrapCase{WrapMode::PingPong, 1.25, 0.75f}, WrapCase{WrapMode::PingPong, 2.25, 0.25f},
    WrapCase{WrapMode::Once, 3.0, 1.0f}, WrapCase{WrapMode::ClampForever, -1.0, 0.0f}));

}  // namespace
