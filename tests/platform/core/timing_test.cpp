/*
 * Checks what runs when: delayed calls, coroutines, and the frame times the engine reports. Each
 * test starts some work on a component and then steps the engine by fixed amounts, so due times
 * can be compared with the sum of the steps. Delayed calls and WaitForSeconds follow scaled game
 * time, while WaitForSecondsRealtime keeps going at a time scale of zero. Results are read from
 * the shared trail, which Waiter fills from its routines and Recorder from its hooks and named
 * methods.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::Trail;

namespace {
// Routines that note their progress into the trail.
class Waiter : public Component {
public:
    Routine GameSeconds(float s) {
        co_await WaitForSeconds{s};
        Trail().push_back("game");
    }
    Routine RealSeconds(float s) {
        co_await WaitForSecondsRealtime{s};
        Trail().push_back("real");
    }
    Routine Child() {
        Trail().push_back("child-start");
        co_await WaitForSeconds{0.5f};
        Trail().push_back("child-end");
    }
    // Awaiting another routine suspends this one until the child has run to its end, including the
    // child's own waits.
    Routine Parent() {
        co_await Child();
        Trail().push_back("parent-after-child");
    }
    // Never finishes by itself, so any end the tests observe comes from outside. It waits before
    // it notes, hence one tick per frame and none at the start.
    Routine Forever() {
        for (;;) {
            co_await NextFrame{};
            Trail().push_back("tick");
        }
    }
    // Stopping from inside does not cut the routine off at once: it continues to its next co_await
    // and is not resumed after that.
    Routine StopsItself() {
        co_await NextFrame{};
        StopAllCoroutines();
        Trail().push_back("ran-to-next-wait");
        co_await NextFrame{};
        Trail().push_back("never");
    }
};

class Timing : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestTypes();
        Trail().clear();
    }
    // Steps n frames of dt seconds.
    void Run(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    int Count(const std::string& what) {
        int c = 0;
        for (auto& s : Trail()) c += s == what;
        return c;
    }
    Engine engine;
};
}  // namespace

// Two calls share the due time 0.2 s and keep the order in which they were scheduled, Ping before
// Pong. The Pong scheduled first is due at 0.3 s and therefore comes last.
TEST_F(Timing, DelayedCallsRunInDueOrderThenSchedulingOrder) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    Trail().clear();
    r->Invoke("Pong", 0.3f);
    r->Invoke("Ping", 0.2f);
    r->Invoke("Pong", 0.2f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    Run(4);
    std::vector<std::string> calls;
    // The trail also holds hooks such as Update, so only the two named calls are picked out.
    for (auto& s : Trail())
        if (s == "a.Ping" || s == "a.Pong") calls.push_back(s);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Ping", "a.Pong", "a.Pong"}));
    EXPECT_FALSE(r->IsInvoking());
}

TEST_F(Timing, DelayedCallsFollowGameTimeAndCanBeCancelled) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->Invoke("Ping", 0.5f);
    r->Invoke("Pong", 0.5f);
    r->CancelInvoke("Pong");
    EXPECT_FALSE(r->IsInvoking("Pong"));
    // Twenty frames of 0.1 s pass in real time but add no game time, so the call due after 0.5 s
    // stays pending. Six frames at normal scale then add 0.6 s and release it.
    Time::SetTimeScale(0.0f);
    Run(20);
    EXPECT_EQ(Count("a.Ping"), 0);
    Time::SetTimeScale(1.0f);
    Run(6);
    EXPECT_EQ(Count("a.Ping"), 1);
    EXPECT_EQ(Count("a.Pong"), 0);
}

TEST_F(Timing, DelayedCallsOfADestroyedComponentNeverRun) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    // Due in the second frame, at 0.15 s, while the object is already gone at the end of the
    // first.
    r->Invoke("Ping", 0.15f);
    Component::Destroy(go);
    Run(5);
    EXPECT_EQ(Count("a.Ping"), 0);
}

TEST_F(Timing, DelayedCallsRunOnAnInactiveObject) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->Invoke("Ping", 0.15f);
    // Unlike a coroutine, a delayed call is not ended by switching its object off.
    go->SetActive(false);
    Run(3);
    EXPECT_EQ(Count("a.Ping"), 1);
}

TEST_F(Timing, RepeatingCallKeepsItsRate) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    r->InvokeRepeating("Ping", 0.1f, 0.2f);
    // Ten frames reach 1.0 s and the sixth call would be due at 1.1 s, so exactly five have run.
    Run(10);  // due at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(Count("a.Ping"), 5);
    r->CancelInvoke();
    Run(10);
    EXPECT_EQ(Count("a.Ping"), 5);
}

TEST_F(Timing, GameTimeRoutinePausesWithTimeScaleRealTimeRoutineDoesNot) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->GameSeconds(0.3f));
    w->StartCoroutine(w->RealSeconds(0.3f));
    // Set before any frame runs, so the game-time wait has made no progress when the real-time one
    // ends.
    Time::SetTimeScale(0.0f);
    Run(5);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1.0f);
    Run(4);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"real", "game"}));
}

TEST_F(Timing, RoutineWaitsForAChildRoutine) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->StartCoroutine(w->Parent());
    // StartCoroutine runs the routine up to its first wait straight away, so the child has begun
    // before any Step.
    EXPECT_EQ(Trail(), (std::vector<std::string>{"child-start"}));
    // Four frames reach 0.4 s of the child's 0.5 s wait. Three more pass it, and the parent goes
    // on after the child's last entry.
    Run(4);
    EXPECT_EQ(Trail().size(), 1u);
    Run(3);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"child-start", "child-end", "parent-after-child"}));
}

TEST_F(Timing, RoutinesEndWhenStoppedDeactivatedOrDestroyed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas below capture nothing and get what
        // they act on as arguments.
        void (*act)(GameObject*, Waiter*, RoutineHandle&);
        // Destruction leaves the routine one more tick in the frame that ends the object; the
        // other ways of stopping allow none.
        int ticksAfter = 0;  // destruction waits for the end of the frame
    };
    const Case cases[] = {
        {"stop one", [](GameObject*, Waiter* w, RoutineHandle& h) { w->StopCoroutine(h); }},
        {"stop all", [](GameObject*, Waiter* w, RoutineHandle&) { w->StopAllCoroutines(); }},
        {"deactivate", [](GameObject* go, Waiter*, RoutineHandle&) { go->SetActive(false); }},
        {"deactivate parent",
         [](GameObject* go, Waiter*, RoutineHandle&) { go->transform.Parent()->gameObject().SetActive(false); }},
        {"destroy", [](GameObject* go, Waiter*, RoutineHandle&) { Component::Destroy(go); }, 1},
    };
    for (const auto& c : cases) {
        Trail().clear();
        GameObject* parent = GameObject::Create("p");
        GameObject* go = GameObject::Create("w", &parent->transform);
        auto* w = go->AddComponent<Waiter>();
        Ref<GameObject> goRef(go);
        RoutineHandle h = w->StartCoroutine(w->Forever());
        Run(2);
        EXPECT_EQ(Count("tick"), 2) << c.name;
        EXPECT_TRUE(h.IsRunning()) << c.name;
        c.act(go, w, h);
        Run(3);
        EXPECT_EQ(Count("tick"), 2 + c.ticksAfter) << c.name;
        EXPECT_FALSE(h.IsRunning()) << c.name;
        // The handle is empty in the destroy case, so the object is touched only while it exists.
        if (goRef) goRef->SetActive(true);
        Run(2);
        EXPECT_EQ(Count("tick"), 2 + c.ticksAfter) << c.name << ": a stopped routine stays stopped";
        // Removes this case's objects before the next case creates its own with the same names.
        Component::Destroy(parent);
        Run(1);
    }
}

TEST_F(Timing, RoutineThatStopsItselfRunsToItsNextWait) {
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    RoutineHandle h = w->StartCoroutine(w->StopsItself());
    // The first frame resumes the routine, which stops everything and still writes its entry. The
    // later frames show that the second wait never ends.
    Run(3);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"ran-to-next-wait"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Timing, FrameTimeIsClampedAndScaled) {
    Time::SetTimeScale(0.5f);
    engine.Step(1.0f);
    // A frame of 1 s is cut to a third of a second and then halved by the time scale. The unscaled
    // and real times below keep the full second.
    EXPECT_FLOAT_EQ(engine.GetClock().deltaTime, 0.5f / 3.0f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 1.0f);
    Time::SetTimeScale(500.0f);
    // The scale itself is limited to the range 0 to 100, so 500 reads back as 100 and -1 as 0.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 100.0f);
    Time::SetTimeScale(-1.0f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
}

TEST_F(Timing, FrameTimeInsideAPhysicsStepIsTheStepLength) {
    struct Probe : Component {
        // Starts at a value that no step length can have, so the check fails if FixedUpdate never
        // runs.
        float seen = -1;
        void FixedUpdate() override { seen = Time::DeltaTime(); }
    };
    auto* p = GameObject::Create("p")->AddComponent<Probe>();
    engine.Step(0.05f);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    // The step length is visible only inside FixedUpdate; after the frame the time reads as the
    // frame's 0.05 s again.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
}
