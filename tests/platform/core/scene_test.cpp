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
    EXPECT_EQ(GameObject::Find("Target"), nullptr);
    // Templates are not part of the scene but can be copied, remapping their own references.
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
    GameObject* tmpl = engine.FindByPath("@Bullet");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    GameObject* copy = GameObject::Instantiate(*tmpl);
    EXPECT_TRUE(copy->ActiveInHierarchy());
    EXPECT_EQ(copy->GetComponent<Recorder>()->other.Get(), &copy->transform.GetChild(0)->gameObject());
}

TEST_F(Scenes, LoadTakesEffectNextFrameKeepsKeptObjectsAndNotifiesInOrder) {
    TypeRegistry::Register<Persistent>("Persistent");
    ASSERT_TRUE(engine.LoadNow("First"));
    GameObject* keeper = GameObject::Find("Keeper");
    keeper->AddComponent<Persistent>();
    Ref<GameObject> level(GameObject::Find("Level"));
    engine.Step(0.01f);
    Trail().clear();

    SceneManager::LoadScene("Second");
    EXPECT_TRUE(level) << "the load waits for the next frame";
    engine.Step(0.01f);
    EXPECT_FALSE(level);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_NE(GameObject::Find("Arrival"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    // Old objects go (their hooks) before the new ones wake; the loaded notice comes after the
    // new objects' creation and enable steps and before their first frame. The disabled
    // Recorder on Arrival wakes but is not enabled.
    std::vector<std::string> expected = {"Level.OnDisable", "Level.OnDestroy", "unloaded First", "Arrival.Awake",
                                         "loaded Second 1"};
    std::vector<std::string> head(Trail().begin(), Trail().begin() + std::min(Trail().size(), expected.size()));
    EXPECT_EQ(head, expected);
    EXPECT_TRUE(std::find(Trail().begin(), Trail().end(), "Keeper.OnDestroy") == Trail().end());
}

TEST_F(Scenes, LoadPendingAppliesARequestAtOnceAndOnlyOnce) {
    ASSERT_TRUE(engine.LoadNow("First"));
    EXPECT_FALSE(engine.LoadPending()) << "nothing was requested";
    SceneManager::LoadScene("Second");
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
    SceneManager::UnloadSceneAsync("First");
    engine.Step(0.01f);
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(std::find(Trail().begin(), Trail().end(), "unloaded First"), Trail().end());
    SceneManager::UnloadSceneAsync("Second");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(Scenes, UnknownSceneNameIsRefused) {
    SceneManager::LoadScene("Nowhere");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, BadSceneFilesNameTheFileAndTheObjectAndKeepTheCurrentScene) {
    struct Case {
        const char* what;
        const char* text;
        const char* mustMention;
    };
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
    };
    ASSERT_TRUE(engine.LoadNow("First"));
    auto dir = std::filesystem::temp_directory_path() / ("bad_scenes_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        errors.clear();
        auto file = (dir / "Bad.json").string();
        std::ofstream(file) << c.text;
        EXPECT_FALSE(engine.LoadAdditive(file)) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find(file), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(errors[0].find(c.mustMention), std::string::npos) << c.what << ": " << errors[0];
        EXPECT_NE(GameObject::Find("Level"), nullptr) << c.what;
        EXPECT_EQ(GameObject::Find("A"), nullptr) << c.what;
    }
    std::filesystem::remove_all(dir);
}
