#include <string>
#include <vector>

#include "physics_fixture.h"

using namespace engine;
using physics_testing::PhysicsTest;

namespace {

// Writes "<own object> left <other collider's object>" for every trigger exit it receives.
class ExitLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerExit(Component& other) override {
        log->push_back(gameObject().Name() + " left " + other.gameObject().Name());
    }
};

class TriggerTest : public PhysicsTest {
protected:
    std::vector<std::string> log;

    ExitLog* Listen(GameObject* go) {
        auto* l = go->AddComponent<ExitLog>();
        l->log = &log;
        return l;
    }
    // A 2 x 2 x 2 trigger box at the origin.
    BoxCollider* Zone() {
        BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2});
        zone->isTrigger = true;
        Listen(&zone->gameObject());
        return zone;
    }
};

}  // namespace

TEST_F(TriggerTest, LeavingATriggerIsReportedOnceToBothSides) {
    Zone();
    Rigidbody* ball = Ball("ball", {0, 0, 0}, 0.25f);
    Listen(&ball->gameObject());
    Listen(&ball->gameObject());  // every listening component of the object hears it
    ball->SetVelocity({5, 0, 0});
    Steps(10);  // 1 m: still overlapping the zone's face at x = 1
    EXPECT_TRUE(log.empty());
    Steps(40);
    std::vector<std::string> want = {"zone left ball", "ball left zone", "ball left zone"};
    EXPECT_EQ(log, want);
    // Nowhere near the zone any more: nothing more to report.
    Steps(20);
    EXPECT_EQ(log, want);
}

TEST_F(TriggerTest, StayingInsideReportsNothing) {
    Zone();
    Rigidbody* ball = Ball("ball", {0, 0, 0}, 0.25f);
    Listen(&ball->gameObject());
    ball->SetVelocity({0.5f, 0, 0});
    Steps(50);  // ends at x = 0.5, still inside
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, KinematicBodyMovedByCodeLeaves) {
    Zone();
    Rigidbody* rb = Ball("mover", {0, 0, 0}, 0.25f);
    rb->isKinematic = true;
    Listen(&rb->gameObject());
    Steps(3);
    rb->transform().SetPosition({10, 0, 0});
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"zone left mover", "mover left zone"}));
}

TEST_F(TriggerTest, MovingTheTriggerAwayCountsAsLeaving) {
    BoxCollider* zone = Zone();
    Rigidbody* rb = Ball("ball", {0, 0, 0}, 0.25f);
    Listen(&rb->gameObject());
    Steps(3);
    zone->transform().SetPosition({0, 10, 0});
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"zone left ball", "ball left zone"}));
}

TEST_F(TriggerTest, TriggerRidingOnABodyLeavesAStaticCollider) {
    Box("post", {0, 0, 0});
    GameObject* root = At("runner", {0, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* sensor = At("sensor", {0, 0, 0}, &root->transform);
    auto* s = sensor->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = 0.25f;
    Listen(sensor);
    Listen(root);
    rb->SetVelocity({0, 0, 5});
    Steps(25);
    // The sensor's object and the body's object both hear it; the post has no listener.
    EXPECT_EQ(log, (std::vector<std::string>{"sensor left post", "runner left post"}));
    EXPECT_GT(sensor->transform.Position().z, 2.0f);
}

TEST_F(TriggerTest, StaticCollidersNeverTrigger) {
    BoxCollider* zone = Zone();
    BoxCollider* wall = Box("wall", {0, 0, 0});
    Listen(&wall->gameObject());
    Steps(3);
    wall->transform().SetPosition({10, 0, 0});
    Steps(3);
    zone->transform().SetPosition({10, 0, 0});
    Steps(3);
    zone->transform().SetPosition({0, 0, 0});
    Steps(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, DisabledListenersAndRemovedCollidersHearNothing) {
    Zone();
    Rigidbody* a = Ball("a", {0, 0, 0}, 0.25f);
    ExitLog* muted = Listen(&a->gameObject());
    muted->SetEnabled(false);
    Rigidbody* b = Ball("b", {0, 0.5f, 0}, 0.25f);
    Listen(&b->gameObject());
    Rigidbody* c = Ball("c", {0, -0.5f, 0}, 0.25f);
    Listen(&c->gameObject());
    Steps(3);
    // b leaves by being deactivated and c by being destroyed: neither is an exit.
    a->transform().SetPosition({10, 0, 0});
    b->gameObject().SetActive(false);
    Component::Destroy(&c->gameObject());
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"zone left a"}));
    EXPECT_EQ(World().ColliderCount(), 2u);
}

TEST_F(TriggerTest, ExitNamesTheColliderOfACompoundBody) {
    Zone();
    GameObject* root = At("truck", {0, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->useGravity = false;
    // The front part starts inside the zone, the rear part (the body's first) well behind it.
    At("rear", {0, 0, -5}, &root->transform)->AddComponent<SphereCollider>()->radius = 0.25f;
    At("front", {0, 0, 0}, &root->transform)->AddComponent<SphereCollider>()->radius = 0.25f;
    Steps(3);
    rb->SetVelocity({5, 0, 0});
    Steps(25);
    EXPECT_EQ(log, (std::vector<std::string>{"zone left front"}));
}
