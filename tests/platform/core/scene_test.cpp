/*
 * Checks how scene files become objects, how prefabs are placed and overridden, and when a
 * requested load or unload takes effect. The fixture's engine is built on the test asset folder,
 * and a log sink collects error lines so that tests can examine the messages. LoadNow and
 * LoadAdditive act at once and return success, whereas SceneManager::LoadScene only records a
 * request that the next Step or LoadPending carries out. Order is read from the shared trail, into
 * which Recorder and Persistent both write.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "recorder.h"

using namespace engine;
using testing_support::Recorder;
using testing_support::Trail;

namespace {
// Marks itself to survive scene loads, and notes the scene notifications.
class Persistent : public Component {
public:
    // Runs as soon as the component is added to an active object, so the object is kept and
    // subscribed before the test requests the next load.
    void Awake() override {
        DontDestroyOnLoad(&gameObject());
        SceneManager::SceneLoaded().Add(this, &Persistent::Loaded);
        SceneManager::SceneUnloaded().Add(this, &Persistent::Unloaded);
    }
    void Loaded(Scene s) { Trail().push_back("loaded " + s.name + " " + std::to_string(s.buildIndex)); }
    void Unloaded(Scene s) { Trail().push_back("unloaded " + s.name); }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::RegisterTestTypes();
        Trail().clear();
        // The sink captures this, so TearDown has to take it off before the fixture is destroyed.
        // Lines arrive as views and are copied into strings, because the tests read them after the
        // log call has returned.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        Debug::SetQuiet(true);
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    std::vector<std::string> errors;
    // Built before SetUp installs the sink, so whatever is logged during construction does not
    // count in errors.
    Engine engine{CORE_TEST_ASSETS};
};
}  // namespace

TEST_F(Scenes, LoadReadsObjectsFieldsReferencesAndTemplates) {
    ASSERT_TRUE(engine.LoadNow("First"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    GameObject* level = GameObject::Find("Level");
    ASSERT_NE(level, nullptr);
    EXPECT_NEAR(level->transform.Position().y, 2.0f, 1e-6f);
    EXPECT_NEAR(level->transform.EulerAngles().y, 90.0f, 1e-3f);
    auto* rec = level->GetComponent<Recorder>();
    EXPECT_EQ(rec->label, "first");
    GameObject* target = rec->other.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Tag(), "Enemy");
    EXPECT_FALSE(target->ActiveInHierarchy());
    // The target exists, as the reference above reached it, but Find passes over inactive objects.
    EXPECT_EQ(GameObject::Find("Target"), nullptr);
    // Templates are not part of the scene but can be copied, remapping their own references.
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
    // The @ prefix makes the path lookup search the templates, which a plain name does not reach.
    GameObject* tmpl = engine.FindByPath("@Bullet");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    GameObject* copy = GameObject::Instantiate(*tmpl);
    // The template itself is inactive, yet its copy starts active, so the inactive state belongs
    // to being a template and is not copied.
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetComponent<Recorder>()->other.Get(), &copy->transform.GetChild(0)->gameObject());
}

TEST_F(Scenes, PlacementsCopyTheirPrefabWithOverridesAndTheirOwnReferences) {
    // Loads by file path instead of by scene name, and without any scene loaded beforehand.
    ASSERT_TRUE(engine.LoadAdditive(std::string(CORE_TEST_ASSETS) + "/scenes/Placed.json")) << errors.front();
    struct Expect {
        const char* object;
        // Counts in the order of GetComponents, so index 1 on Shelf/Crate1 is the Recorder that
        // the placement added after the prefab's own.
        size_t recorder;  // which Recorder of the object
        const char* label;
        const char* other;  // the path its reference reads
    };
    const Expect cases[] = {
        // References into the prefab point into each copy; others stay as written.
        {"Shelf/Crate0", 0, "crate", "Shelf/Crate0/Lid"},
        {"Shelf/Crate0/Lid", 0, "lid", "Shelf"},
        {"Shelf/Crate0/Lid", 1, "lid a", "Shelf/Crate0"},
        {"Shelf/Crate0/Tag", 0, "tag", "Shelf/Crate0/Tag"},
        // Overrides change only their own copy; added components follow the prefab's.
        {"Shelf/Crate1", 0, "second", "Shelf/Crate1/Lid"},
        {"Shelf/Crate1", 1, "added", ""},
        {"Shelf/Crate1/Lid", 0, "lid", "Shelf"},
        {"Shelf/Crate1/Lid", 1, "lid b", "Shelf/Crate1"},
        // A placement without a name takes the prefab's.
        {"Crate", 0, "crate", "Crate/Lid"},
    };
    for (const Expect& c : cases) {
        GameObject* go = engine.FindByPath(c.object);
        ASSERT_NE(go, nullptr) << c.object;
        auto recorders = go->GetComponents<Recorder>();
        // Guards the indexing below: a case that asks for Recorder 1 needs at least two of them.
        ASSERT_GT(recorders.size(), c.recorder) << c.object;
        EXPECT_EQ(recorders[c.recorder]->label, c.label) << c.object;
        GameObject* other = recorders[c.recorder]->other.Get();
        // The conditional keeps an unset reference from being dereferenced, so such a case can
        // stand in the same table.
        EXPECT_EQ(other ? other->Path() : "", c.other) << c.object << " #" << c.recorder;
    }
    GameObject* first = engine.FindByPath("Shelf/Crate0");
    GameObject* second = engine.FindByPath("Shelf/Crate1");
    EXPECT_NEAR(first->transform.LocalPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(engine.FindByPath("Shelf/Crate0/Lid")->transform.LocalPosition().y, 1.0f, 1e-6f);
    // The same prefab child sits at 1 in the first crate and at 2 here, which shows that the
    // override did not change the prefab or the other copy.
    EXPECT_NEAR(engine.FindByPath("Shelf/Crate1/Lid")->transform.LocalPosition().y, 2.0f, 1e-6f);
    EXPECT_TRUE(first->ActiveInHierarchy());
    // The path lookup still finds this crate although it is switched off, unlike GameObject::Find.
    EXPECT_FALSE(second->ActiveSelf());
    std::vector<std::string> children;
    for (int i = 0; i < second->transform.ChildCount(); ++i)
        children.push_back(second->transform.GetChild(i)->gameObject().Name());
    // The prefab's children come first, in their order, and the child added by the placement
    // follows them.
    EXPECT_EQ(children, (std::vector<std::string>{"Lid", "Tag", "Extra"}));
    EXPECT_EQ(engine.FindByPath("@Crate"), nullptr) << "prefabs are gone once the file is read";
}

TEST_F(Scenes, LoadTakesEffectNextFrameKeepsKeptObjectsAndNotifiesInOrder) {
    TypeRegistry::Register<Persistent>("Persistent");
    ASSERT_TRUE(engine.LoadNow("First"));
    GameObject* keeper = GameObject::Find("Keeper");
    // Added before the load is requested, so that its handlers hear both the unload of First and
    // the load of Second.
    keeper->AddComponent<Persistent>();
    Ref<GameObject> level(GameObject::Find("Level"));
    // Lets the hooks of the first frame pass, so that after the clear the trail holds only what
    // the load causes.
    engine.Step(0.01f);
    Trail().clear();

    // Only records the request. The old level is still alive on the next line and goes during the
    // following Step.
    SceneManager::LoadScene("Second");
    EXPECT_TRUE(level) << "the load waits for the next frame";
    engine.Step(0.01f);
    EXPECT_FALSE(level);
    // Comparing the pointer shows that the very same object survived, not a new one with an equal
    // name.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("Arrival"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // Old objects go (their hooks) before the new ones wake; the loaded notice comes after the
    // new objects' creation and enable steps and before their first frame. The disabled
    // Recorder on Arrival wakes but is not enabled.
    std::vector<std::string> expected = {"Level.OnDisable", "Level.OnDestroy", "unloaded First", "Arrival.Awake",
                                         "loaded Second 1"};
    // Only the beginning is compared, since the new scene's first frame may add entries after it.
    // Taking the smaller size keeps the range inside the trail when it is shorter than expected.
    std::vector<std::string> head(Trail().begin(), Trail().begin() + std::min(Trail().size(), expected.size()));
    EXPECT_EQ(head, expected);
    EXPECT_TRUE(std::find(Trail().begin(), Trail().end(), "Keeper.OnDestroy") == Trail().end());
}

TEST_F(Scenes, LoadPendingAppliesARequestAtOnceAndOnlyOnce) {
    ASSERT_TRUE(engine.LoadNow("First"));
    EXPECT_FALSE(engine.LoadPending()) << "nothing was requested";
    SceneManager::LoadScene("Second");
    // Applies the waiting request without a frame; the call above returned false because there was
    // none.
    ASSERT_TRUE(engine.LoadPending());
    EXPECT_NE(GameObject::Find("Arrival"), nullptr);
    Trail().clear();
    engine.Step(0.01f);
    EXPECT_TRUE(std::find(Trail().begin(), Trail().end(), "unloaded Second") == Trail().end())
        << "the next frame does not load it again";
}

TEST_F(Scenes, UnloadInTheBackgroundRemovesTheActiveScene) {
    TypeRegistry::Register<Persistent>("Persistent");
    ASSERT_TRUE(engine.LoadNow("First"));
    GameObject::Find("Keeper")->AddComponent<Persistent>();
    // The name alone selects the scene. The objects go during the next Step, except Keeper, which
    // marked itself to be kept.
    SceneManager::UnloadSceneAsync("First");
    engine.Step(0.01f);
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(std::find(Trail().begin(), Trail().end(), "unloaded First"), Trail().end());
    // Second is not loaded, so the request is refused with an error at once, without a Step. The
    // count of one also proves that unloading First logged nothing.
    SceneManager::UnloadSceneAsync("Second");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Scenes, UnknownSceneNameIsRefused) {
    // The name is checked when the request is made, so the error is there before any frame runs.
    SceneManager::LoadScene("Nowhere");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, BadSceneFilesNameTheFileAndTheObjectAndKeepTheCurrentScene) {
    struct Case {
        const char* what;
        const char* text;
        // Searched as a part of the message, so the wording around it may change freely.
        const char* mustMention;
    };
    // Errors inside a prefab name the object by its place in the scene: child B of prefab P,
    // placed as A, is reported as 'A/B' and not 'P/B'. A prefab that contains itself is caught at
    // the nested placement, so that case reports 'A/Q'.
    const Case cases[] = {
        {"malformed JSON", R"({"objects": [ {"name": "A" )", "malformed JSON"},
        {"unknown component type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "object 'A': unknown component type 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"labl": "x"}}]}]})",
         "object 'A', Recorder: unknown field 'labl'"},
        {"wrong field type",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "fields": {"label": 5}}]}]}]})",
         "object 'A/B', Recorder, field 'label': expected a text, got number"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"other": "A/Missing"}}]}]})",
         "object 'A', Recorder, field 'other': reference to 'A/Missing' does not resolve"},
        {"wrong transform value", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "object 'A': 'position': expected [x, y, z]"},
        {"object without a name", R"({"objects": [{"tag": "x"}]})", "needs a \"name\""},
        {"unknown prefab", R"({"objects": [{"prefab": "Nope", "name": "A"}]})", "object 'A': unknown prefab 'Nope'"},
        {"override of a missing object",
         R"({"prefabs": [{"name": "P"}], "objects": [{"prefab": "P", "name": "A", "overrides": {"Lid": {}}}]})",
         "object 'A': override 'Lid' of prefab 'P': no object 'Lid' there"},
        {"override of a missing component",
         R"({"prefabs": [{"name": "P"}],
             "objects": [{"prefab": "P", "name": "A", "overrides": {"": {"Recorder": {}}}}]})",
         "object 'A': override '' of prefab 'P': no component 'Recorder' there"},
        {"prefab placed inside itself",
         R"({"prefabs": [{"name": "P", "children": [{"prefab": "P", "name": "Q"}]}],
             "objects": [{"prefab": "P", "name": "A"}]})",
         "object 'A/Q': prefab 'P' places itself"},
        {"wrong field type in a copy",
         R"({"prefabs": [{"name": "P", "children": [{"name": "B", "components": [{"type": "Recorder"}]}]}],
             "objects": [{"prefab": "P", "name": "A", "overrides": {"B": {"Recorder": {"label": 5}}}}]})",
         "object 'A/B', Recorder, field 'label': expected a text, got number"},
    };
    // Gives the failing loads a current scene that they must leave alone.
    ASSERT_TRUE(engine.LoadNow("First"));
    // The process id keeps test processes that run side by side from writing to the same folder.
    auto dir = std::filesystem::temp_directory_path() / ("bad_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        // Each case expects exactly one error of its own, so those of the previous case must go
        // first.
        errors.clear();
        auto file = (dir / "Bad.json").string();
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before the engine opens the file.
        std::ofstream(file) << c.text;
        EXPECT_FALSE(engine.LoadAdditive(file)) << c.what;
        // Stops the test here when nothing was logged, because the checks below read the first
        // entry.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(file), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.mustMention), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(GameObject::Find("Level"), nullptr) << c.what;
        // A failed load must leave nothing half built. Most cases fail only after the object's
        // name is known, so A is the one to look for.
        EXPECT_EQ(GameObject::Find("A"), nullptr) << c.what;
    }
    std::filesystem::remove_all(dir);
}
