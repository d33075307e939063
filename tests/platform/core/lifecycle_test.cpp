/*
 * Drives an engine frame by frame and checks which component hooks run, in what order, and which
 * objects the lookups can see. Components append short texts such as "a.Update" to one shared
 * trail, and the tests compare that trail with the exact sequence expected. Because the trail is
 * shared, it is emptied before each test and again between the steps of a test, so that a
 * comparison covers only what happened since. Physics hooks depend on the time passed to Step,
 * with 0.02 s making one physics step.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::Trail;

namespace {
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestTypes();
        Trail().clear();
    }
    Engine engine;
};

// Records the frame phases that have no hook of their own.
class PhaseProbe : public Component {
public:
    // The three requests are made in Start, so their first results fall in the same frame: the
    // zero-delay call after Update and the end-of-frame routine last. The NextFrame routine shows
    // up one frame later.
    void Start() override {
        Invoke("Delayed", 0.0f);
        StartCoroutine(EachFrame());
        StartCoroutine(EndOfFrame());
    }
    void Delayed() { Trail().push_back("invoke"); }
    // There is no loop, so despite its name this records once, in the frame after it was started,
    // and then ends.
    Routine EachFrame() {
        co_await NextFrame{};
        Trail().push_back("routine");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Trail().push_back("end-of-frame");
    }
    // The name given here is the same text that Start passes to Invoke, so the two must be changed
    // together.
    static void Reflect(TypeBuilder<PhaseProbe>& t) { t.Method("Delayed", &PhaseProbe::Delayed); }
};
}  // namespace

TEST_F(Lifecycle, OnlyOverriddenHooksAreKnown) {
    // The hooks value is a bit mask; comparing for equality shows that no other bit is set for a
    // type that overrides Update alone.
    EXPECT_EQ(TypeRegistry::Of<testing_support::UpdateOnly>().hooks, kHookUpdate);
    uint32_t all = TypeRegistry::Of<Recorder>().hooks;
    for (uint32_t bit : {kHookAwake, kHookOnEnable, kHookStart, kHookUpdate, kHookLateUpdate, kHookFixedUpdate,
                         kHookOnGUI, kHookOnDisable, kHookOnDestroy})
        EXPECT_TRUE(all & bit) << bit;
    EXPECT_FALSE(all & kHookOnApplicationQuit);
}

TEST_F(Lifecycle, FrameOrder) {
    TypeRegistry::Register<PhaseProbe>("PhaseProbe");
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the next Step.
    EXPECT_EQ(Trail(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    Trail().clear();

    go->AddComponent<PhaseProbe>();
    // 0.02 s is one physics step at the default step length.
    engine.Step(0.02f);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "invoke", "a.LateUpdate",
                                                 "a.OnGUI", "end-of-frame"}));
    Trail().clear();
    engine.Step(0.02f);
    // Start, the delayed call and the end-of-frame routine were one-time events, so the second
    // frame lacks them.
    EXPECT_EQ(Trail(), (std::vector<std::string>{"a.FixedUpdate", "a.Update", "routine", "a.LateUpdate", "a.OnGUI"}));
    Trail().clear();

    // Destroy takes effect at the end of the frame: the object still gets its Update, LateUpdate
    // and OnGUI. A step of 0 adds no physics time, so FixedUpdate is absent.
    Component::Destroy(go);
    engine.Step(0.0f);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnGUI", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowAccumulatedScaledTime) {
    auto* u = GameObject::Create("a")->AddComponent<Recorder>();
    (void)u;
    // Counting also empties the trail, so each call reports only the physics steps since the
    // previous one.
    auto count = [] {
        int n = 0;
        for (auto& s : Trail()) n += s == "a.FixedUpdate";
        Trail().clear();
        return n;
    };
    engine.Step(0.05f);  // 2 steps, 0.01 carried
    EXPECT_EQ(count(), 2);
    engine.Step(0.01f);  // carried + 0.01 = one more
    EXPECT_EQ(count(), 1);
    Time::SetTimeScale(0.0f);
    engine.Step(0.1f);
    EXPECT_EQ(count(), 0);
    Time::SetTimeScale(2.0f);
    // Nothing is carried over from before; 0.02 s at scale 2 is 0.04 s of game time, which is two
    // steps.
    engine.Step(0.02f);
    EXPECT_EQ(count(), 2);
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivated) {
    GameObject* parent = GameObject::Create("p");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("c", &parent->transform);
    // The component is added under an inactive parent, so even Awake is held back until the parent
    // is activated. Later toggles repeat only OnDisable and OnEnable.
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Trail().empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    engine.Step(0.01f);
    EXPECT_TRUE(Trail().empty());
    parent->SetActive(true);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    Trail().clear();
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(Trail(), (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooks) {
    auto* r = GameObject::Create("a")->AddComponent<Recorder>();
    // Disabling comes before the first Step, so Start has not run yet; it is put off until the
    // component is enabled again.
    r->SetEnabled(false);
    Trail().clear();
    engine.Step(0.01f);
    EXPECT_TRUE(Trail().empty());
    r->SetEnabled(true);
    engine.Step(0.01f);
    // The second 0.01 s completes the first physics step.
    EXPECT_EQ(Trail(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnGUI"}));
}

TEST_F(Lifecycle, FindByNameAndTagSeesActiveObjectsOnly) {
    GameObject* a = GameObject::Create("KitControlls");
    GameObject* b = GameObject::Create("Gun", &a->transform);
    b->SetTag("Player");
    EXPECT_EQ(GameObject::Find("Gun"), b);
    EXPECT_EQ(GameObject::Find("KitControlls/Gun"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player"), b);
    // Only the parent is switched off, yet the child disappears from Find and FindWithTag too.
    // FindByPath on the engine still reaches it.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Gun"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(engine.FindByPath("KitControlls/Gun"), b);
}

TEST_F(Lifecycle, ComponentLookupsByType) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", &root->transform);
    GameObject* leaf = GameObject::Create("leaf", &mid->transform);
    auto* onRoot = root->AddComponent<Recorder>();
    auto* onLeaf = leaf->AddComponent<Recorder>();
    // This makes leaf inactive as well, through its parent. The upward search begins at the object
    // itself and still finds components there, while the downward and engine-wide searches skip
    // inactive objects unless passed true.
    mid->SetActive(false);
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), onRoot);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->GetComponent<testing_support::UpdateOnly>(), nullptr);
}
