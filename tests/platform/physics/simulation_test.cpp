/*
 * Runs bodies through fixed steps and compares their motion with values worked out by hand. A test
 * places bodies through the fixture, sets their fields or pushes them, steps the engine and reads
 * the transforms and velocities back. Changes made between steps take effect from the following
 * step. Where a body must not move at all, the comparison is exact, so even a tiny drift fails.
 */
#include <cmath>

#include "physics_fixture.h"

using namespace engine;
using physics_testing::ExpectNear;
using physics_testing::PhysicsTest;

namespace {
// The size of the default gravity, which the first test checks against the engine.
constexpr float kG = 9.81f;
// Must equal the step length inside the fixture's Steps, because expected values mix the two.
constexpr float kStep = 0.02f;
}  // namespace

TEST_F(PhysicsTest, GravityDefaultsToEarthAndCanChange) {
    ExpectNear(Physics::Gravity(), {0, -9.81f, 0}, 0);
    Physics::SetGravity({0, -20, 0});
    ExpectNear(Physics::Gravity(), {0, -20, 0}, 0);
}

TEST_F(PhysicsTest, FreeFallForOneSecondWhateverTheMass) {
    Rigidbody* light = Ball("light", {0, 100, 0}, 0.5f, true);
    Rigidbody* heavy = Ball("heavy", {5, 100, 0}, 0.5f, true);
    // A step of zero length brings the bodies into the world without moving them, so the mass
    // below changes on a body that already exists there.
    engine.Step(0.0f);
    heavy->mass = 50.0f;  // changed once in the world
    // 50 steps of 0.02 s make one second. With velocity stepped first, the fall is 9.81 * 0.0004 *
    // (50 * 51 / 2) = 5.003, against the exact 4.905.
    Steps(50);
    for (Rigidbody* rb : {light, heavy}) {
        SCOPED_TRACE(rb->gameObject().Name());
        // 0.5 g t^2 = 4.905; stepping velocity before position adds at most g t dt.
        EXPECT_NEAR(rb->transform().Position().y, 100.0f - 0.5f * kG, kG * 1.0f * kStep);
        EXPECT_NEAR(rb->velocity().y, -kG, 1e-3f);
    }
    EXPECT_NEAR(light->transform().Position().x, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, SwitchingKinematicOffLetsABodyFall) {
    Rigidbody* rb = Ball("ball", {0, 10, 0}, 0.5f, true);
    rb->isKinematic = true;
    Steps(10);
    ExpectNear(rb->transform().Position(), {0, 10, 0}, 0);
    rb->isKinematic = false;
    Steps(10);
    // Ten steps of falling from rest cover about 0.22, ending near 9.78.
    EXPECT_LT(rb->transform().Position().y, 9.9f);
    rb->isKinematic = true;
    float y = rb->transform().Position().y;
    Steps(10);
    // Turning kinematic in mid-fall stops the body at once, with no leftover speed carrying it on.
    EXPECT_EQ(rb->transform().Position().y, y);
}

TEST_F(PhysicsTest, AColliderParentedUnderABodyJoinsIt) {
    GameObject* root = At("body", {0, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    SphereCollider* loose = Sphere("loose", {0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    loose->transform().SetParent(&root->transform);
    // The world takes up the new parent in this step; after it the collider reports the body.
    engine.Step(kStep);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    // It now moves with the body.
    rb->SetVelocity({0, 5, 0});
    Steps(10);
    EXPECT_NEAR(loose->transform().Position().y, 1.0f, 1e-4f);
    // Ten steps at speed 5 raise the sphere by 5 * 0.2 = 1, so the ray has to start one unit
    // higher to meet it.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, loose);
}

TEST_F(PhysicsTest, GravityChangeReachesBodiesAlreadyFalling) {
    Rigidbody* rb = Ball("ball", {0, 100, 0}, 0.5f, true);
    Steps(10);
    // Already about -1.96 after ten steps. Without gravity this speed must stay, neither growing
    // nor dropping to zero.
    float v0 = rb->velocity().y;
    Physics::SetGravity({0, 0, 0});
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, v0, 1e-4f);
}

TEST_F(PhysicsTest, ABallComesToRestOnTheGround) {
    // The centre is half the thickness below zero, so the top surface lies at y = 0 and the ball
    // rests with its centre at 0.5.
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = Ball("ball", {0, 3, 0}, 0.5f, true);
    // Three seconds, of which the fall of 2.5 takes about 0.7; the rest is for settling.
    Steps(150);
    EXPECT_NEAR(rb->transform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsTest, BodiesThatMustNotMoveStayPut) {
    Rigidbody* kinematic = Ball("kinematic", {0, 10, 0}, 0.5f, true);
    kinematic->isKinematic = true;
    Rigidbody* weightless = Ball("weightless", {5, 10, 0}, 0.5f, false);
    Rigidbody* frozen = Ball("frozen", {10, 10, 0}, 0.5f, true);
    frozen->constraints = RigidbodyConstraints::FreezeAll;
    // FreezeAll covers rotation too: a second of this spin would otherwise turn the body far from
    // identity.
    frozen->SetAngularVelocity({0, 3, 0});
    Steps(50);
    ExpectNear(kinematic->transform().Position(), {0, 10, 0}, 0, "kinematic");
    ExpectNear(weightless->transform().Position(), {5, 10, 0}, 0, "gravity off");
    ExpectNear(frozen->transform().Position(), {10, 10, 0}, 0, "frozen");
    EXPECT_LT(Quaternion::Angle(frozen->transform().Rotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(PhysicsTest, FreezingOneAxisKeepsTheOthersFree) {
    Rigidbody* rb = Ball("ball", {0, 10, 0}, 0.5f, true);
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->SetVelocity({2, 5, 0});
    Steps(25);
    EXPECT_NEAR(rb->transform().Position().y, 10.0f, 1e-6f);
    // X is untouched by the constraint: 2 * 0.5 s = 1. On Y both the given speed of 5 and gravity
    // are dropped.
    EXPECT_NEAR(rb->transform().Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
}

TEST_F(PhysicsTest, FreezingAMovingBodyStopsIt) {
    Rigidbody* rb = Ball("ball", {0, 10, 0}, 0.5f, false);
    rb->SetVelocity({3, 0, 0});
    Steps(5);
    rb->constraints = RigidbodyConstraints::FreezeAll;
    // Read after freezing and before stepping, so the speed the body had must not carry it even
    // one step further.
    Vector3 p = rb->transform().Position();
    Steps(5);
    ExpectNear(rb->transform().Position(), p, 0);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsHandComputed) {
    // Mass 2, one step of 0.02 s, push of (10, 0, 0).
    struct Case {
        // The expected speeds work out as 0.1, 0.2, 5 and 10. Only Force and Impulse divide by the
        // mass, and only Force and Acceleration scale with the step.
        ForceMode mode;
        float expectedVx;
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kStep},  // F/m dt
        {ForceMode::Acceleration, 10.0f * kStep},  // a dt
        {ForceMode::Impulse, 10.0f / 2.0f},        // J/m
        {ForceMode::VelocityChange, 10.0f},        // dv
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* rb = Ball("ball", {0, 0, 0});
        rb->mass = 2.0f;
        rb->AddForce({10, 0, 0}, c.mode);
        engine.Step(kStep);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-5f);
        // The position moves by the new velocity in the same step: the impulse row gives 5 * 0.02
        // = 0.1.
        EXPECT_NEAR(rb->transform().Position().x, c.expectedVx * kStep, 1e-6f);
        // A force lasts one step only.
        engine.Step(kStep);
        EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-5f);
        Component::Destroy(&rb->gameObject());
        // Completes the destruction without advancing time, so the next ball does not start inside
        // this one.
        engine.Step(0.0f);
    }
}

TEST_F(PhysicsTest, ForcesOnFrozenAxesAndKinematicBodiesDoNothing) {
    Rigidbody* frozen = Ball("frozen", {0, 0, 0});
    frozen->constraints = RigidbodyConstraints::FreezePositionX;
    Rigidbody* kinematic = Ball("kinematic", {5, 0, 0});
    kinematic->isKinematic = true;
    // Gravity is off for both balls, so any movement could only come from these pushes.
    for (Rigidbody* rb : {frozen, kinematic}) {
        rb->AddForce({10, 0, 0}, ForceMode::Impulse);
        rb->AddForce({10, 0, 0}, ForceMode::VelocityChange);
        rb->AddForce({10, 0, 0}, ForceMode::Force);
    }
    engine.Step(kStep);
    EXPECT_EQ(frozen->velocity().x, 0.0f);
    EXPECT_EQ(frozen->transform().Position().x, 0.0f);
    EXPECT_EQ(kinematic->transform().Position().x, 5.0f);
}

TEST_F(PhysicsTest, DragSlowsByOneOverOnePlusDragTimesStep) {
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->drag = 1.0f;
    rb->SetVelocity({10, 0, 0});
    engine.Step(kStep);
    // 10 / 1.02 = 9.8039. The tolerance is tight enough to tell this from exponential decay, which
    // gives 9.8020.
    EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + 1.0f * kStep), 1e-4f);
}

TEST_F(PhysicsTest, GameCodeMovingADynamicBodyTeleportsIt) {
    Rigidbody* rb = Ball("ball", {0, 0, 0});
    rb->SetVelocity({1, 0, 0});
    Steps(5);
    rb->transform().SetPosition({50, 0, 0});
    engine.Step(kStep);
    // The body carries on from where it was put: 50 plus one step at speed 1. The jump of 50 does
    // not turn into velocity.
    EXPECT_NEAR(rb->transform().Position().x, 50.0f + kStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByCodePushesDynamicOnes) {
    Rigidbody* pusher = Ball("pusher", {0, 0, 0}, 0.5f);
    pusher->isKinematic = true;
    Rigidbody* ball = Ball("ball", {1.5f, 0, 0}, 0.5f);
    for (int i = 1; i <= 50; ++i) {
        // 0.05 per step takes the pusher to 2.5. With both radii 0.5, it reaches the ball at 1.5
        // once its own centre passes 0.5.
        pusher->transform().SetPosition({i * 0.05f, 0, 0});
        engine.Step(kStep);
    }
    ExpectNear(pusher->transform().Position(), {2.5f, 0, 0}, 1e-6f);
    // Centres just touching would put the ball at 3.5; the lower bound leaves room for overlap,
    // yet is far beyond its start at 1.5.
    EXPECT_GT(ball->transform().Position().x, 2.9f);
}

TEST_F(PhysicsTest, ChildCollidersFormTheBodyShape) {
    Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = At("cart", {0, 2, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // Two wheels one unit below the root, no collider on the root itself.
    for (float x : {-1.0f, 1.0f}) At("wheel", {x, 1, 0}, &root->transform)->AddComponent<SphereCollider>();
    Steps(150);
    // Wheels of radius 0.5 rest on y = 0, so the root rests at 1.5.
    EXPECT_NEAR(root->transform.Position().y, 1.5f, 0.05f);
    EXPECT_EQ(World().BodyCount(), 1u);
    // The ground and the two wheels; the root has no collider of its own.
    EXPECT_EQ(World().ColliderCount(), 3u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform(), &root->transform);
}

TEST_F(PhysicsTest, DisabledBodyLeavesItsCollidersStatic) {
    Rigidbody* rb = Ball("ball", {0, 10, 0}, 0.5f, true);
    rb->SetEnabled(false);
    Steps(25);
    ExpectNear(rb->transform().Position(), {0, 10, 0}, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    // The collider stays in the world and can still be hit, but names no body while its body is
    // disabled.
    EXPECT_EQ(hit.rigidbody, nullptr);
    rb->SetEnabled(true);
    Steps(25);
    // Half a second of falling from rest covers about 1.28, which ends near 8.7.
    EXPECT_LT(rb->transform().Position().y, 9.0f);
}

TEST_F(PhysicsTest, SleepAndWake) {
    Rigidbody* rb = Ball("ball", {0, 10, 0}, 0.5f, true);
    // One step first, so the body is in the world and already falling when it is put to sleep.
    engine.Step(kStep);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    float y = rb->transform().Position().y;
    Steps(5);
    // Gravity alone must not wake a sleeping body.
    EXPECT_EQ(rb->transform().Position().y, y);
    rb->WakeUp();
    Steps(5);
    EXPECT_LT(rb->transform().Position().y, y);
}

TEST_F(PhysicsTest, RegisteredTypesCarryTheirFields) {
    // Comes before the lookups below, which find types by name.
    RegisterPhysicsTypes();
    struct Case {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"BoxCollider", {"isTrigger", "center", "size"}},
        {"SphereCollider", {"isTrigger", "center", "radius"}},
        {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
        {"MeshCollider", {"isTrigger", "center", "vertices", "triangles", "convex"}},
        {"Rigidbody", {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "constraints"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypeInfo* t = TypeRegistry::Find(c.type);
        // Stops here for an unregistered type, because the next line reads through the pointer.
        ASSERT_NE(t, nullptr);
        for (const char* f : c.fields) EXPECT_NE(t->FindField(f), nullptr) << f;
    }
    // Created by name with a field set, as a scene does.
    GameObject* go = At("crate", {0, 0, 10});
    Component* c = go->AddComponent("BoxCollider");
    ASSERT_NE(c, nullptr);
    // The cast is valid because the component was created under this type's name. A depth of 4
    // around z = 10 puts the near face at 8.
    static_cast<BoxCollider*>(c)->size = {4, 4, 4};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
}
