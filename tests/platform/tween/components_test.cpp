#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.25f;

// Stands in for a game component whose handler a scene binds to a tween's completion.
class CompletionProbe : public Component {
public:
    static inline int calls = 0;
    static void Reflect(TypeBuilder<CompletionProbe>& t) { t.Method("OnCompleteDestroy", &CompletionProbe::OnCompleteDestroy); }
    void OnCompleteDestroy() {
        ++calls;
        Destroy(&gameObject());
    }
};

class SceneTweens : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTweenTypes();
        TypeRegistry::Register<CompletionProbe>("CompletionProbe");
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        Debug::SetQuiet(true);
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kFrame);
    }
    std::vector<std::string> errors;
    Engine engine;
};

TEST_F(SceneTweens, PathTweenFromSceneDataTravelsAndCallsItsBoundHandler) {
    ASSERT_TRUE(engine.LoadAdditive(std::string(TWEEN_TEST_ASSETS) + "/traveller.json"));
    GameObject* holder = GameObject::Find("Holder");
    ASSERT_NE(holder, nullptr);
    CompletionProbe::calls = 0;
    auto* path = holder->GetComponent<PathTween>();
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->settings.easeType, EaseType::Linear);
    EXPECT_EQ(holder->transform.Find("Spinner")->gameObject().GetComponent<TweenAnimation>()->settings.loopType,
              LoopType::Loop);

    // Started on the first frame; the first step along the path comes with the second.
    Frames(1);
    EXPECT_TRUE(path->IsPlaying());
    Frames(4);
    EXPECT_NEAR(holder->transform.Position().x, 4.0f, 1e-3f);
    // The spinner turns a quarter turn a second, looping.
    Transform* spinner = holder->transform.Find("Spinner");
    const Vector3 f = spinner->LocalRotation() * Vector3::Forward();
    EXPECT_NEAR(f.x, 0.0f, 1e-3f);
    EXPECT_NEAR(f.z, 1.0f, 1e-3f);
    Frames(2);
    const Vector3 half = spinner->LocalRotation() * Vector3::Forward();
    EXPECT_NEAR(half.x, 0.70711f, 1e-3f);

    // Bound handlers pause and resume it, as game code does through the scene.
    ASSERT_TRUE(path->CallMethod("Pause"));
    Frames(4);
    EXPECT_NEAR(holder->transform.Position().y, 2.0f, 1e-3f);
    EXPECT_FALSE(path->IsPlaying());
    path->CallMethod("Play");
    Frames(1);
    EXPECT_NEAR(holder->transform.Position().y, 3.0f, 1e-3f);
    EXPECT_EQ(CompletionProbe::calls, 0);
    Frames(1);
    EXPECT_EQ(CompletionProbe::calls, 1);
    // The handler destroyed the holder; its tweens and its child's went with it.
    EXPECT_EQ(GameObject::Find("Holder"), nullptr);
    EXPECT_EQ(Tween::Count(), 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneTweens, AnUnknownEaseTypeInSceneDataIsReportedAndTheSceneRefused) {
    EXPECT_FALSE(engine.LoadAdditive(std::string(TWEEN_TEST_ASSETS) + "/bad_ease.json"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("an ease type"), std::string::npos) << errors[0];
}

TEST_F(SceneTweens, TweenAnimationMadeInCodePlaysPausesAndStops) {
    GameObject* go = GameObject::Create("Pulse");
    auto* anim = go->AddComponent<TweenAnimation>();
    anim->kind = TweenAnimationKind::ScaleAdd;
    anim->value = {1, 1, 1};
    anim->settings.time = 1;
    anim->settings.easeType = EaseType::Linear;
    anim->settings.loopType = LoopType::PingPong;
    Frames(3);  // started on the first frame, then half a second of running
    EXPECT_NEAR(go->transform.LocalScale().x, 1.5f, 1e-3f);
    anim->Pause();
    Frames(2);
    EXPECT_NEAR(go->transform.LocalScale().x, 1.5f, 1e-3f);
    anim->Play();
    Frames(4);
    EXPECT_NEAR(go->transform.LocalScale().x, 1.5f, 1e-3f) << "on its way back";
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_FALSE(Tween::IsTweening(*go));
}

}  // namespace
