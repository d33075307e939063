/*
 * Checks how game objects and components are destroyed, copied and referenced, and how Event
 * treats handlers that come and go. The tests build objects through static calls and then advance
 * the fixture's engine by hand with Step, because a destroy request takes effect only at the end
 * of a frame. Ref handles show whether a target still exists, while the shared trail shows which
 * hooks ran and in what order. The trail outlives a test, so the fixture empties it before each
 * one.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::Trail;

namespace {
class Objects : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestTypes();
        Trail().clear();
    }
    static int Count(const std::vector<std::string>& v, const std::string& what) {
        int c = 0;
        for (auto& s : v) c += s == what;
        return c;
    }
    // gtest builds a new fixture for each test, so no test sees an engine that another one has
    // stepped.
    Engine engine;
};

// Holds references into and out of its own hierarchy.
class Linker : public Component {
public:
    Ref<GameObject> inside;
    Ref<Recorder> insideComponent;
    Ref<Transform> insideTransform;
    Ref<GameObject> outside;
    std::vector<Ref<GameObject>> list;
    int number = 0;
    // The template copy test relies on this list: it checks that the references and the number
    // named here arrive in the copy.
    static void Reflect(TypeBuilder<Linker>& t) {
        t.Field("inside", &Linker::inside)
            .Field("insideComponent", &Linker::insideComponent)
            .Field("insideTransform", &Linker::insideTransform)
            .Field("outside", &Linker::outside)
            .Field("list", &Linker::list)
            .Field("number", &Linker::number);
    }
};
}  // namespace

TEST_F(Objects, HandlesEmptyOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> objRef(go);
    Ref<Recorder> compRef(r);
    // The transform is a member of the object rather than an added component, so its handle is
    // tested separately.
    Ref<Transform> tRef(&go->transform);
    Component::Destroy(go);
    EXPECT_TRUE(objRef) << "destruction waits for the end of the frame";
    engine.Step(0.01f);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(tRef);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(Objects, DestroyAfterADelayAndDestroyAComponentAlone) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> compRef(r);
    Ref<GameObject> objRef(go);
    Component::Destroy(r);
    engine.Step(0.01f);
    EXPECT_FALSE(compRef);
    EXPECT_TRUE(objRef);
    // The list is empty although the object still has its transform, so Components() holds only
    // what AddComponent added.
    EXPECT_TRUE(go->Components().empty());
    // The delay counts from this call: four frames of 0.1 s reach 0.4 s and the object lives, then
    // 0.15 s more makes 0.55 s and passes the 0.5 s limit.
    Component::Destroy(go, 0.5f);
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    EXPECT_TRUE(objRef);
    engine.Step(0.15f);
    EXPECT_FALSE(objRef);
}

TEST_F(Objects, DestroyingAParentDestroysItsChildren) {
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c", &p->transform);
    c->AddComponent<Recorder>();
    Ref<GameObject> childRef(c);
    Trail().clear();
    Component::Destroy(p);
    engine.Step(0.01f);
    EXPECT_FALSE(childRef);
    // The child must hear the hook exactly once, although only its parent was named in the
    // request.
    EXPECT_EQ(Count(Trail(), "c.OnDestroy"), 1);
}

TEST_F(Objects, TemplateCopyRemapsReferencesIntoTheCopy) {
    // The fixture registers only Recorder, so this test adds its own type before it copies one.
    TypeRegistry::Register<Linker>("Linker");
    GameObject* elsewhere = GameObject::Create("elsewhere");
    GameObject* tmpl = GameObject::Create("Bullet");
    GameObject* model = GameObject::Create("Model", &tmpl->transform);
    model->SetTag("Head");
    model->transform.SetLocalPosition({0, 1, 0});
    auto* rec = model->AddComponent<Recorder>();
    rec->label = "copied";
    auto* link = tmpl->AddComponent<Linker>();
    link->inside = model;
    link->insideComponent = rec;
    link->insideTransform = &model->transform;
    link->outside = elsewhere;
    // One entry points into the template and one out of it, so remapping has to be decided for
    // each element and not for the list as a whole.
    link->list = {Ref<GameObject>(model), Ref<GameObject>(elsewhere)};
    link->number = 7;
    link->SetEnabled(false);

    GameObject* copy = GameObject::Instantiate(*tmpl, Vector3{5, 0, 0}, Quaternion::Identity());
    EXPECT_EQ(copy->Name(), "Bullet(Clone)");
    auto* l2 = copy->GetComponent<Linker>();
    ASSERT_NE(l2, nullptr);
    GameObject* model2 = &copy->transform.GetChild(0)->gameObject();
    // A new child proves that the hierarchy was copied and not shared; the reference checks below
    // depend on this difference.
    EXPECT_NE(model2, model);
    EXPECT_EQ(model2->Tag(), "Head");
    EXPECT_EQ(l2->inside.Get(), model2);
    EXPECT_EQ(l2->insideComponent.Get(), model2->GetComponent<Recorder>());
    EXPECT_EQ(l2->insideTransform.Get(), &model2->transform);
    EXPECT_EQ(l2->outside.Get(), elsewhere);
    ASSERT_EQ(l2->list.size(), 2u);
    EXPECT_EQ(l2->list[0].Get(), model2);
    EXPECT_EQ(l2->list[1].Get(), elsewhere);
    EXPECT_EQ(l2->number, 7);
    EXPECT_FALSE(l2->Enabled());
    EXPECT_EQ(model2->GetComponent<Recorder>()->label, "copied");
    // The copy's root is placed at (5, 0, 0) and the child keeps its local offset (0, 1, 0), which
    // gives (5, 1, 0) in the world.
    EXPECT_NEAR(model2->transform.Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(model2->transform.Position().y, 1.0f, 1e-5f);
    // The source is untouched.
    EXPECT_EQ(link->inside.Get(), model);
}

TEST_F(Objects, CopyUnderAParentWakesWithTheParent) {
    GameObject* tmpl = GameObject::Create("t");
    tmpl->AddComponent<Recorder>();
    GameObject* holder = GameObject::Create("holder");
    // The holder must be inactive before the copy is made, otherwise the copy would wake at once
    // and the trail would not be empty.
    holder->SetActive(false);
    Trail().clear();
    GameObject* copy = GameObject::Instantiate(*tmpl, &holder->transform);
    EXPECT_TRUE(Trail().empty());
    EXPECT_EQ(copy->transform.Parent(), &holder->transform);
    holder->SetActive(true);
    // Both hooks run inside SetActive, since no frame is stepped here; that is also why Start is
    // absent.
    EXPECT_EQ(Trail(), (std::vector<std::string>{"t(Clone).Awake", "t(Clone).OnEnable"}));
}

TEST(Events, RaiseAddRemoveAlsoWhileRaising) {
    Event<int> ev;
    ev.Raise(1);  // no subscriber: nothing happens
    std::vector<std::string> seen;
    // Declared ahead of the first handler, which captures it by reference and reads the id that is
    // assigned further down.
    Event<int>::Id second = 0;
    ev.Add([&](int v) {
        seen.push_back("first " + std::to_string(v));
        ev.Remove(second);
        ev.Add([&](int w) { seen.push_back("late " + std::to_string(w)); });
    });
    second = ev.Add([&](int v) { seen.push_back("second " + std::to_string(v)); });
    // The first handler removes the second before its turn, so it is skipped in this same raise.
    // The handler added meanwhile has to wait for the next raise.
    ev.Raise(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 2"}));
    seen.clear();
    // Raising 3 runs "first" again, which adds another late handler, but only the one added during
    // the previous raise reports.
    ev.Raise(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"first 3", "late 3"}));
}

TEST_F(Objects, EventSkipsAndRemovesMemberHandlersOfDestroyedObjects) {
    struct Listener : Component {
        int hits = 0;
        void OnShot(bool) { ++hits; }
    };
    // A static event outlives the test and its engine, so it is cleared at both ends to leave no
    // handler behind for a later run.
    static Event<bool> shot;
    shot.Clear();
    GameObject* go = GameObject::Create("l");
    auto* l = go->AddComponent<Listener>();
    shot.Add(l, &Listener::OnShot);
    shot.Raise(true);
    EXPECT_EQ(l->hits, 1);
    shot.Remove(l, &Listener::OnShot);
    shot.Raise(true);
    EXPECT_EQ(l->hits, 1);
    shot.Add(l, &Listener::OnShot);
    Component::Destroy(go);
    engine.Step(0.01f);
    shot.Raise(true);  // must not touch the freed listener
    EXPECT_EQ(shot.Count(), 1u);
    shot.Clear();
}
