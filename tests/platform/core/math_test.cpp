/*
 * Checks the engine's vector, quaternion, rounding and random helpers, and then the transforms
 * built on them, against values worked out by hand. The pure functions are called directly, while
 * the transform tests need a live engine because they create game objects. Results are compared
 * with a small tolerance per component, and the expected numbers fix the conventions: left-handed
 * axes, angles in degrees, and a positive pitch that looks down.
 */
#include <gtest/gtest.h>

#include "platform/core/core.h"

using namespace engine;

namespace {
// Comparing each component lets a failure name the axis. Angle checks pass the wider 1e-3, since
// degrees are larger numbers and lose more to rounding.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Math, EulerAppliesZThenXThenY) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Hand-computed with left-handed axes: +Y turns +Z toward +X, +X pitches +Z down.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // z first (x axis -> y), then x (y -> z), then y (z -> x): (1,0,0) ends at +X.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        // z=90 sends +X to +Y, then x=90 sends +Y to +Z.
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.input, c.expected);
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
    const Vector3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {350, 0, 0}, {0, 270, 0}, {45, 135, 200}};
    // Different angle triples can describe one rotation, so the read-back is not compared with the
    // input. Both are applied to the same vector instead; none of its components is zero, so a
    // stray turn about any single axis would move it.
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        for (float v : {back.x, back.y, back.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        // The read-back angles describe the same rotation.
        ExpectNear(Quaternion::Euler(back) * Vector3{0.3f, 0.5f, 0.8f}, Quaternion::Euler(e) * Vector3{0.3f, 0.5f, 0.8f});
    }
    ExpectNear(Quaternion::Euler(-10, -20, -30).EulerAngles(), {350, 340, 330}, 1e-3f);
}

TEST(Math, LookRotationPointsForwardAndKeepsUp) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    ExpectNear(q * Vector3::Forward(), {1, 0, 0});
    ExpectNear(q * Vector3::Up(), {0, 1, 0});
    ExpectNear(q.EulerAngles(), {0, 90, 0}, 1e-3f);
    // The direction is not of unit length, and it points equally down and forward, which is a
    // pitch of +45.
    Quaternion down = Quaternion::LookRotation({0, -1, 1});
    ExpectNear(down.EulerAngles(), {45, 0, 0}, 1e-3f);
}

TEST(Math, LerpsClampRoundingGoesToEven) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1.0f), 0.0f);
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 2, 2}, 3.0f), Vector3(2, 2, 2));
    // Halves go to the even neighbour: 1.5 and 2.5 both give 2, and -1.5 gives -2. The usual
    // rounding away from zero would turn 2.5 into 3.
    const std::pair<float, int> rounding[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.6f, 3}};
    for (auto [in, out] : rounding) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
    // The short way from 350 to 10 passes through 360, giving +20 and not -340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
}

TEST(Math, RandomRangesIntHalfOpenFloatClosed) {
    Random::InitState(7);
    bool sawMax = false;
    // The fixed seed makes these draws repeatable. The integer upper bound is excluded, so 2 is
    // the largest value possible, and sawMax shows that it does turn up.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        float f = Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMax);
    // An empty integer range returns its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The same seed has to restart the same sequence, so the first draw after each call is equal.
    Random::InitState(42);
    int a = Random::Range(0, 1000);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1000), a);
}

class TransformTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(TransformTest, ChildComposesParentPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.SetPosition({1, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child", &parent->transform);
    child->transform.SetLocalPosition({0, 0, 1});
    // Local (0,0,1) is scaled by 2 to (0,0,2), turned by the yaw of 90 to (2,0,0) and moved by the
    // parent's (1,0,0) to (3,0,0).
    ExpectNear(child->transform.Position(), {3, 0, 0});
    ExpectNear(child->transform.Forward(), {1, 0, 0});
    // Directions take the rotation but not the scale, so the length stays 1 under a parent scaled
    // by 2.
    ExpectNear(child->transform.TransformDirection({0, 0, 1}), {1, 0, 0});
    ExpectNear(child->transform.InverseTransformPoint({3, 0, 0}), {0, 0, 0});
    ExpectNear(parent->transform.InverseTransformPoint(child->transform.Position()), {0, 0, 1});
    // Setting a world position works backwards: (1,4,0) less the parent's (1,0,0) is (0,4,0),
    // which the yaw leaves alone and the scale halves to (0,2,0).
    child->transform.SetPosition({1, 4, 0});
    ExpectNear(child->transform.LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, TranslateInOwnAxesAndWorldAxes) {
    GameObject* go = GameObject::Create("go");
    go->transform.SetEulerAngles({0, 90, 0});
    // Without a Space argument the move follows the object's own axes, and after a yaw of 90 its
    // +Z points along world +X.
    go->transform.Translate({0, 0, 2});
    ExpectNear(go->transform.Position(), {2, 0, 0});
    go->transform.Translate({0, 0, 2}, Space::World);
    ExpectNear(go->transform.Position(), {2, 0, 2});
}

TEST_F(TransformTest, LookAtPointAndObject) {
    GameObject* go = GameObject::Create("eye");
    GameObject* target = GameObject::Create("target");
    target->transform.SetPosition({0, 5, 5});
    go->transform.LookAt(target->transform);
    ExpectNear(go->transform.Forward(), Vector3(0, 1, 1).Normalized());
    // Looking up by 45 degrees is a pitch of -45, which reads back as 315.
    ExpectNear(go->transform.EulerAngles(), {315, 0, 0}, 1e-3f);
    go->transform.LookAt(Vector3{-3, 0, 0});
    ExpectNear(go->transform.EulerAngles(), {0, 270, 0}, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsOrKeepsNotTheWorldPose) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    GameObject* a = GameObject::Create("a");
    a->transform.SetPosition({1, 2, 3});
    a->transform.SetParent(&parent->transform, true);
    ExpectNear(a->transform.Position(), {1, 2, 3});
    GameObject* b = GameObject::Create("b");
    b->transform.SetPosition({1, 2, 3});
    b->transform.SetParent(&parent->transform, false);
    ExpectNear(b->transform.LocalPosition(), {1, 2, 3});
    // The local (1,2,3) turned by the parent's yaw of 90 becomes (3,2,-1), and adding (10,0,0)
    // gives (13,2,-1).
    ExpectNear(b->transform.Position(), {13, 2, -1});
    EXPECT_EQ(parent->transform.ChildCount(), 2);
    EXPECT_EQ(parent->transform.GetChild(1), &b->transform);
    EXPECT_EQ(parent->transform.GetChild(2), nullptr);
    // With the second argument left out the world pose is kept, so b stays at (13,2,-1) after
    // leaving its parent.
    b->transform.SetParent(nullptr);
    EXPECT_EQ(parent->transform.ChildCount(), 1);
    ExpectNear(b->transform.Position(), {13, 2, -1});
}
