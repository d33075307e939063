/*
 * Casts rays at hand-placed colliders and compares the collider, distance, point and normal with
 * values worked out from the geometry. RaycastScene holds one shared set of shapes for a table of
 * single rays; the other tests build their own scenes on PhysicsTest. Many of them change a
 * transform, a flag or a size and query again without a step, so they depend on the world picking
 * up such changes at query time. Destruction is different: it needs an engine step before queries
 * stop seeing the object.
 */
#include <cmath>
#include <string>

#include "physics_fixture.h"

using namespace engine;
using physics_testing::ExpectNear;
using physics_testing::PhysicsTest;

namespace {

// At 200, the farthest distance used here, neighbouring floats lie about 1.5e-5 apart, so this
// leaves room for a few roundings.
constexpr float kTol = 1e-4f;

// Shapes spread around the origin so that each case's ray meets exactly one of them first.
class RaycastScene : public PhysicsTest {
protected:
    void SetUp() override {
        Box("box", {0, 0, 10}, {2, 2, 2});
        Sphere("sphere", {10, 0, 0}, 1.0f);
        auto* capY = At("capsuleY", {0, 10, 0})->AddComponent<CapsuleCollider>();
        capY->radius = 0.5f;
        // Height includes both caps: centred on y = 10 the capsule spans 8 to 12, so a ray from
        // the origin meets it at 8.
        capY->height = 4.0f;
        capY->direction = 1;
        auto* capX = At("capsuleX", {0, 0, -10})->AddComponent<CapsuleCollider>();
        capX->radius = 1.0f;
        capX->height = 6.0f;
        // Direction picks the axis, 0 for X and 1 for Y. This one spans x = -3 to 3, with its cap
        // centres at -2 and 2.
        capX->direction = 0;
        BoxCollider* turned = Box("turnedBox", {-10, 0, 0}, {4, 1, 1});
        // The quarter turn about Z stands the long side upright, leaving a half width of 0.5 along
        // X. The near face is then at x = -9.5; unturned it would be at -8.
        turned->transform().SetEulerAngles({0, 0, 90});
        SphereCollider* stretched = Sphere("stretchedSphere", {0, -10, 0}, 0.5f);
        // Only X is stretched, yet the radius becomes 0.5 * 3 = 1.5 in all directions, so a ray
        // going down meets it at y = -8.5.
        stretched->transform().SetLocalScale({3, 1, 1});
        Sphere("diagonalSphere", {10, 0, 10}, 1.0f);
        BoxCollider* offset = Box("offsetBox", {20, 0, 20});
        // Moves the shape but not the object: the box is centred on z = 20 - 5 = 15 and its near
        // face is at 14.5.
        offset->center = {0, 0, -5};
    }
};

// One ray and its expected result. When no hit is expected, the distance, point and normal are not
// looked at.
struct RayCase {
    const char* label;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
    Vector3 point;
    Vector3 normal;
};

const float kInf = Physics::Infinity;
// The centre of diagonalSphere is 10 * sqrt(2) away and its radius is 1, which gives about 13.142.
const float kDiag = 10.0f * std::sqrt(2.0f) - 1.0f;
// Each component of the unit vector along the XZ diagonal; it splits the distance into x and z and
// also gives the normal.
const float kInvSqrt2 = 1.0f / std::sqrt(2.0f);
// The end cap of capsuleX is a unit sphere around (2, 0, -10); x = 2.5 meets it at y = sqrt(0.75).
const float kCapY = std::sqrt(0.75f);

// Distances are in world units whatever the length of the direction: (0, 0, 5) still gives 9. The
// limits 9.1 and 8.9 sit on either side of the box face at 9. The rays that start inside a shape
// have nothing else on their line, so a hit there could only be the shape they start in.
const RayCase kRayCases[] = {
    {"box front face", {0, 0, 0}, {0, 0, 1}, kInf, "box", 9, {0, 0, 9}, {0, 0, -1}},
    {"sphere", {0, 0, 0}, {1, 0, 0}, kInf, "sphere", 9, {9, 0, 0}, {-1, 0, 0}},
    {"capsule cap along its axis", {0, 0, 0}, {0, 1, 0}, kInf, "capsuleY", 8, {0, 8, 0}, {0, -1, 0}},
    {"capsule side", {0, 0, 0}, {0, 0, -1}, kInf, "capsuleX", 9, {0, 0, -9}, {0, 0, 1}},
    {"capsule end cap", {-20, 0, -10}, {1, 0, 0}, kInf, "capsuleX", 17, {-3, 0, -10}, {-1, 0, 0}},
    {"capsule cap off axis", {2.5f, 5, -10}, {0, -1, 0}, kInf, "capsuleX", 5 - kCapY, {2.5f, kCapY, -10},
     {0.5f, kCapY, 0}},
    {"rotation turns the box", {0, 0, 0}, {-1, 0, 0}, kInf, "turnedBox", 9.5f, {-9.5f, 0, 0}, {1, 0, 0}},
    {"largest scale axis scales a sphere", {0, 0, 0}, {0, -1, 0}, kInf, "stretchedSphere", 8.5f, {0, -8.5f, 0},
     {0, 1, 0}},
    {"diagonal", {0, 0, 0}, {1, 0, 1}, kInf, "diagonalSphere", kDiag, {kDiag * kInvSqrt2, 0, kDiag * kInvSqrt2},
     {-kInvSqrt2, 0, -kInvSqrt2}},
    {"centre offset", {20, 0, 0}, {0, 0, 1}, kInf, "offsetBox", 14.5f, {20, 0, 14.5f}, {0, 0, -1}},
    {"direction need not be unit", {0, 0, 0}, {0, 0, 5}, kInf, "box", 9, {0, 0, 9}, {0, 0, -1}},
    {"just within max distance", {0, 0, 0}, {0, 0, 1}, 9.1f, "box", 9, {0, 0, 9}, {0, 0, -1}},
    {"short of the box", {0, 0, 0}, {0, 0, 1}, 8.9f, nullptr, 0, {}, {}},
    {"clear line", {0, 0, 0}, {0, 1, 1}, kInf, nullptr, 0, {}, {}},
    {"starting inside a box", {0, 0, 10}, {0, 0, 1}, kInf, nullptr, 0, {}, {}},
    {"starting inside a sphere", {10, 0, 0}, {1, 0, 0}, kInf, nullptr, 0, {}, {}},
    {"starting inside a capsule", {0, 11, 0}, {0, 1, 0}, kInf, nullptr, 0, {}, {}},
    {"zero direction", {0, 0, 0}, {0, 0, 0}, kInf, nullptr, 0, {}, {}},
};

}  // namespace

TEST_F(RaycastScene, FirstHitTable) {
    for (const RayCase& c : kRayCases) {
        SCOPED_TRACE(c.label);
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
        // An assert, because the checks further down read a hit that a miss does not provide.
        ASSERT_EQ(got, c.expected != nullptr);
        // The overload taking a Ray must agree on misses as well as on hits.
        EXPECT_EQ(Physics::Raycast(Ray(c.origin, c.direction), c.maxDistance), got);
        if (!got) continue;
        EXPECT_EQ(hit.gameObject()->Name(), c.expected);
        // With no body in this scene, a hit's transform is that of its own collider.
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.distance, c.distance, kTol);
        ExpectNear(hit.point, c.point, kTol, "point");
        ExpectNear(hit.normal, c.normal, kTol, "normal");
    }
}

TEST_F(PhysicsTest, AllHitsComeNearestFirstWithinMaxDistance) {
    // Created far to near so that creation order is not distance order.
    Box("far", {40, 0, 0});
    Box("third", {30, 0, 0});
    auto* cap = At("second", {20, 0, 0})->AddComponent<CapsuleCollider>();
    // The default capsule meets the ray side on at 20 - 0.5 = 19.5. Lying along X, its height of 3
    // would bring the hit forward to 18.5.
    cap->height = 3.0f;
    Sphere("first", {10, 0, 0}, 1.0f);

    // Each limit falls between two hit distances: 35 drops the box at 39.5, 19 drops the capsule
    // at 19.5, and 5 ends before the first sphere at 9.
    struct Case {
        float maxDistance;
        std::vector<std::string> names;
        std::vector<float> distances;
    } cases[] = {
        {Physics::Infinity, {"first", "second", "third", "far"}, {9, 19.5f, 29.5f, 39.5f}},
        {35, {"first", "second", "third"}, {9, 19.5f, 29.5f}},
        {19, {"first"}, {9}},
        {5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, c.maxDistance);
        // The sizes must match before the loop indexes the expected names and distances.
        ASSERT_EQ(hits.size(), c.names.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].gameObject()->Name(), c.names[i]);
            EXPECT_NEAR(hits[i].distance, c.distances[i], kTol);
            ExpectNear(hits[i].normal, {-1, 0, 0}, kTol);
        }
    }
    // Left out, the maximum distance does not cut off even the farthest box.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0})).size(), 4u);
}

TEST_F(PhysicsTest, AllHitsAreSortedWhateverTheOrderOfTheWorld) {
    // 40 small boxes along -X at distances 5, 10, ... 200, created in a scrambled order.
    for (int i = 0; i < 40; ++i) {
        // 17 and 40 share no factor, so k takes each value from 1 to 40 once, in the order 1, 18,
        // 35, 12 and so on.
        int k = (i * 17) % 40 + 1;
        Box(std::to_string(k).c_str(), {-5.0f * static_cast<float>(k), 0, 0}, {0.5f, 0.5f, 0.5f});
    }
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {-1, 0, 0});
    ASSERT_EQ(hits.size(), 40u);
    for (size_t i = 0; i < hits.size(); ++i) {
        // Names count outwards from the origin, so a sorted result reads 1, 2, 3. The first box is
        // centred at 5 with a half size of 0.25, which puts its face at 4.75.
        EXPECT_EQ(hits[i].gameObject()->Name(), std::to_string(i + 1));
        EXPECT_NEAR(hits[i].distance, 5.0f * static_cast<float>(i + 1) - 0.25f, kTol);
    }
}

TEST_F(PhysicsTest, TriggersAreSkippedUnlessAsked) {
    // Placed in front of the wall, so the wall can only come first if the trigger is passed over.
    Box("trigger", {5, 0, 0})->isTrigger = true;
    Box("wall", {10, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.gameObject()->Name(), "wall");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject()->Name(), "trigger");
    EXPECT_NEAR(hit.distance, 4.5f, kTol);

    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 1u);
    auto both = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Physics::Infinity, QueryTriggers::Collide);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].gameObject()->Name(), "trigger");
    EXPECT_EQ(both[1].gameObject()->Name(), "wall");
}

TEST_F(PhysicsTest, TriggerFlagChangedAtRunTimeTakesEffect) {
    BoxCollider* box = Box("box", {5, 0, 0});
    // This overload takes no hit and only tells whether something was met.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    box->isTrigger = true;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    box->isTrigger = false;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
}

TEST_F(PhysicsTest, DisabledAndInactiveCollidersAreSkipped) {
    GameObject* parent = At("parent", {0, 0, 0});
    GameObject* near = At("near", {5, 0, 0}, &parent->transform);
    auto* nearBox = near->AddComponent<BoxCollider>();
    Box("far", {10, 0, 0});
    // Names the nearest collider on the +X line. "far" is the answer whenever "near" is out of
    // play, which tells a skipped collider from a failed query.
    auto first = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit) ? hit.gameObject()->Name() : std::string("none");
    };
    EXPECT_EQ(first(), "near");
    // This switches off the component alone; SetActive below switches off the whole object.
    nearBox->SetEnabled(false);
    EXPECT_EQ(first(), "far");
    nearBox->SetEnabled(true);
    EXPECT_EQ(first(), "near");
    near->SetActive(false);
    EXPECT_EQ(first(), "far");
    near->SetActive(true);
    // The child is itself active again here, so it is the inactive parent alone that hides its
    // collider.
    parent->SetActive(false);
    EXPECT_EQ(first(), "far");
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}).size(), 1u);
    parent->SetActive(true);
    EXPECT_EQ(first(), "near");
}

TEST_F(PhysicsTest, QueriesSeeTransformsMovedThisFrame) {
    BoxCollider* box = Box("box", {0, 0, 10});
    GameObject* parent = At("parent", {0, 0, 0});
    GameObject* child = At("child", {20, 0, 10}, &parent->transform);
    child->AddComponent<SphereCollider>();
    // The step puts the starting poses into the world, so the queries below must notice a change
    // and not merely read a first pose.
    engine.Step(0.02f);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTol);

    // Moved by game code with no physics step in between.
    box->transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
    // The box now spans y = 4.5 to 5.5, clear of the ray along y = 0.
    box->transform().SetPosition({0, 5, 20});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));

    // A parent moving carries its child's collider.
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    // The child goes from z = 10 to 15 with its parent, so the near side of its sphere is at 14.5.
    parent->transform.SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 14.5f, kTol);

    // Size and scale changes reshape the collider.
    box->transform().SetPosition({0, 0, 10});
    // A depth of 4 around z = 10 puts the near face at 8. Halving the Z scale below makes the
    // depth 2 and the face 9.
    box->size = {1, 1, 4};
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, kTol);
    box->transform().SetLocalScale({1, 1, 0.5f});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, kTol);
}

TEST_F(PhysicsTest, WithoutAutoSyncQueriesUseThePosesOfTheLastSync) {
    BoxCollider* box = Box("box", {0, 0, 10});
    Physics::SetAutoSyncTransforms(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform().SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The transform already says 20, but the query still answers for a box at 10 until
    // SyncTransforms runs.
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
}

TEST_F(PhysicsTest, HitsOnABodyNameTheBodyAndItsTransform) {
    GameObject* root = At("body", {0, 0, 10});
    auto* rb = root->AddComponent<Rigidbody>();
    // Keeps gravity from moving the body in the step further down.
    rb->isKinematic = true;
    GameObject* part = At("part", {3, 0, 10}, &root->transform);
    part->AddComponent<BoxCollider>();
    root->AddComponent<SphereCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), part);
    EXPECT_EQ(hit.rigidbody, rb);
    // The hit's transform is the body's, while its game object is still the part that was struck.
    EXPECT_EQ(hit.transform(), &root->transform);
    EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.5f, kTol);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), root);

    // The part moves with the body and also on its own.
    root->transform.SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 19.5f, kTol);
    // Local to the root at z = 20, so the part sits at z = 16 and its near face at 15.5.
    part->transform.SetLocalPosition({3, 0, -4});
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 15.5f, kTol);

    // Without its body the collider is static and names only itself.
    Component::Destroy(rb);
    // Destroy only takes effect at the end of a frame, so the body is gone after this step and not
    // before.
    engine.Step(0.02f);
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform(), &part->transform);
    EXPECT_EQ(World().BodyCount(), 0u);
}

TEST_F(PhysicsTest, MeshColliderHitsFrontFacesOnly) {
    // A 100 x 100 floor at y = 0, both triangles clockwise seen from above.
    auto* floor = At("floor", {0, 0, 0})->AddComponent<MeshCollider>();
    floor->SetMesh({{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}}, {0, 1, 2, 0, 2, 3});
    // The first ray lands on the diagonal the two triangles share. The later misses come from
    // below, point away from the floor, or pass beyond its edge at 50. The slanted ray drops 3
    // while moving 3 along Z, which gives 3 * sqrt(2).
    struct Case {
        Vector3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
        {{0, 5, 0}, {0, -1, 0}, true, 5},
        {{10, 2, -20}, {0, -1, 0}, true, 2},
        {{0, -5, 0}, {0, 1, 0}, false, 0},
        {{0, 5, 0}, {0, 1, 0}, false, 0},
        {{60, 5, 0}, {0, -1, 0}, false, 0},
        {{0, 3, 0}, {0, -1, 1}, true, 3 * std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        // Folds the origin into one number for failure messages: x = 10, y = 2 shows as 210.
        SCOPED_TRACE(c.origin.x + c.origin.y * 100);
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.origin, c.direction, hit), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        ExpectNear(hit.normal, {0, 1, 0}, 1e-4f);
    }
    // Scale applies to the vertices.
    floor->transform().SetLocalScale({0.1f, 1, 0.1f});
    // At a tenth of its size the floor ends at 5, so x = 10 now misses while x = 4 still hits.
    EXPECT_FALSE(Physics::Raycast({10, 2, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::Raycast({4, 2, 0}, {0, -1, 0}));
}

TEST_F(PhysicsTest, DestroyedObjectsLeaveTheWorld) {
    BoxCollider* box = Box("box", {0, 0, 10});
    // Has no gravity, so it stays on the ray behind the box and is what the ray finds once the box
    // is gone.
    Rigidbody* ball = Ball("ball", {0, 0, 20});
    engine.Step(0.02f);
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_EQ(World().BodyCount(), 1u);

    Component::Destroy(&box->gameObject());
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));  // destruction waits for the end of the frame
    engine.Step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, ball);
    EXPECT_EQ(World().ColliderCount(), 1u);

    Component::Destroy(&ball->gameObject());
    engine.Step(0.02f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_EQ(World().ColliderCount(), 0u);
    EXPECT_EQ(World().BodyCount(), 0u);
}

TEST_F(PhysicsTest, CopiesOfATemplateCollideWhereTheyArePlaced) {
    RegisterPhysicsTypes();
    GameObject* original = At("crate", {0, 0, 0});
    original->AddComponent<BoxCollider>()->size = {2, 2, 2};
    // An inactive original adds no collider, so it cannot be mistaken for its copy in the query
    // below.
    original->SetActive(false);
    EXPECT_EQ(World().ColliderCount(), 0u);

    GameObject* copy = GameObject::Instantiate(*original, {0, 0, 10}, Quaternion::Identity());
    copy->SetActive(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), copy);
    // The copied size of 2 puts the face at 9; a box of the default size would give 9.5.
    EXPECT_NEAR(hit.distance, 9.0f, kTol);
}
