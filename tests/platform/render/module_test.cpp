/*
 * Runs the render module inside a real engine and checks what reaches its backend, how render
 * settings and lights resolve to the values used for drawing, and how scene files become
 * components. A shared fixture registers the render types and collects the error lines the engine
 * logs, which the failed load is judged by. Backend tests install or inspect a backend, step the
 * engine and then read what was recorded. Scene tests load a JSON asset additively and look up the
 * resulting objects by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/render.h"

using namespace engine;

namespace {

// Each test gets a new fixture and so its own engine. The log sink and the quiet flag are set
// through static calls, so TearDown has to put them back by hand.
class RenderModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        Debug::SetQuiet(true);
        // Keeps error lines only; other output is dropped. The line is a view, so it is copied
        // into a string that outlives the call.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // The sink captures this fixture. It has to go before the fixture does, or a later log
        // line would write into a destroyed vector.
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    Engine engine;
    // Declared after the engine and so destroyed before it. By then TearDown has removed the sink,
    // so nothing logged while the engine shuts down can reach this vector.
    std::vector<std::string> errors;
};

// Writes the calls it receives into a shared list.
class RecordingBackend final : public RenderBackend {
public:
    // Keeps a reference, not a copy, so the list must outlive the backend's last call.
    explicit RecordingBackend(std::vector<std::string>& calls) : calls_(calls) {}
    void BeginFrame() override { calls_.push_back("begin"); }
    void Render(const RenderFrame& frame) override {
        // Writes the number of screen cameras, then the frame number: "draw 1 1" is one camera in
        // frame 1.
        calls_.push_back("draw " + std::to_string(frame.cameras.size()) + " " + std::to_string(frame.frameCount));
    }
    void EndFrame() override { calls_.push_back("end"); }
    bool Screenshot(const std::string& path) override {
        calls_.push_back("shot " + path);
        return true;
    }

private:
    std::vector<std::string>& calls_;
};

TEST_F(RenderModuleTest, TheNullBackendDrawsEachFrameAndHasNoScreenshot) {
    GameObject::Create("Cam")->AddComponent<Camera>();
    RenderModule& m = RenderModule::Of(engine);
    // The cast proves that a module given no backend already holds the null one, and gives access
    // to its frame counter.
    auto* null = dynamic_cast<NullRenderBackend*>(&m.Backend());
    ASSERT_NE(null, nullptr);
    engine.Step(0.02f);
    engine.Step(0.02f);
    EXPECT_EQ(null->FramesDrawn(), 2);
    EXPECT_FALSE(m.Screenshot("/tmp/never.png"));
}

TEST_F(RenderModuleTest, ABackendIsCalledInTheRenderPhaseAndCanBeRemoved) {
    std::vector<std::string> calls;
    RenderModule& m = RenderModule::Of(engine);
    GameObject::Create("Cam")->AddComponent<Camera>();
    m.SetBackend(std::make_unique<RecordingBackend>(calls));
    engine.Step(0.02f);
    EXPECT_TRUE(m.Screenshot("frame.png"));
    // The order is the contract: begin, draw, end within one step. The screenshot reaches the
    // backend during the call itself, with no further step.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "draw 1 1", "end", "shot frame.png"}));
    // Passing null brings the null backend back, so Backend() still has an object to refer to. It
    // also takes out the recorder before the local list it writes to goes away.
    m.SetBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullRenderBackend*>(&m.Backend()), nullptr);
}

TEST_F(RenderModuleTest, ScreenSizeIsKeptAtLeastOnePixel) {
    EXPECT_EQ(RenderSettings::ScreenWidth(), 1280);
    EXPECT_EQ(RenderSettings::ScreenHeight(), 800);
    // Zero and negative sizes both become 1, which keeps an aspect ratio from dividing by zero.
    RenderSettings::SetScreenSize(0, -5);
    EXPECT_EQ(RenderSettings::ScreenWidth(), 1);
    EXPECT_EQ(RenderSettings::ScreenHeight(), 1);
}

TEST_F(RenderModuleTest, FogFactorFollowsTheMode) {
    struct Case {
        bool fog;
        FogMode mode;
        float distance;
        float expected;
    };
    // A factor of 1 is no fog and 0 is full fog. Linear runs from 50 to 150, so 100 gives (150 -
    // 100) / 100 = 0.5, clamped outside that range. With density 0.02, exponential at 50 gives
    // exp(-0.02 * 50) = exp(-1), and squared at 100 gives exp(-(0.02 * 100)^2) = exp(-4).
    const Case cases[] = {
        {false, FogMode::Linear, 1000, 1.0f},
        {true, FogMode::Linear, 10, 1.0f},
        {true, FogMode::Linear, 50, 1.0f},
        {true, FogMode::Linear, 100, 0.5f},
        {true, FogMode::Linear, 150, 0.0f},
        {true, FogMode::Linear, 500, 0.0f},
        {true, FogMode::Exponential, 0, 1.0f},
        {true, FogMode::Exponential, 50, std::exp(-1.0f)},
        {true, FogMode::ExponentialSquared, 100, std::exp(-4.0f)},
    };
    for (const auto& c : cases) {
        EnvironmentDef env;
        env.fog = c.fog;
        env.fogMode = c.mode;
        env.fogStartDistance = 50;
        env.fogEndDistance = 150;
        env.fogDensity = 0.02f;
        EXPECT_NEAR(env.FogFactor(c.distance), c.expected, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST_F(RenderModuleTest, TheSunIsTheFirstEnabledDirectionalLightElseTheEnvironments) {
    // Not of unit length on purpose: the sun has to come back normalised, as (0, -1, 0).
    RenderSettings::Environment().sunDirection = {0, -2, 0};
    RenderSettings::Environment().sunIntensity = 0.7f;
    SunState sun = RenderSettings::Sun();
    EXPECT_EQ(sun.direction, (Vector3{0, -1, 0}));
    EXPECT_FLOAT_EQ(sun.intensity, 0.7f);

    GameObject* lamp = GameObject::Create("Lamp");
    // Created before the directional light, so taking the first light of whatever type would pick
    // this one and fail.
    lamp->AddComponent<Light>()->type = LightType::Point;
    GameObject* go = GameObject::Create("Sun");
    // A yaw of 90 degrees turns a light's forward axis from +Z to +X, which is the direction
    // expected below.
    go->transform.SetEulerAngles({0, 90, 0});
    auto* light = go->AddComponent<Light>();
    light->intensity = 2;
    sun = RenderSettings::Sun();
    EXPECT_NEAR(sun.direction.x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(sun.intensity, 2.0f);
    // A disabled light no longer counts, and the point light still does not qualify, so the
    // environment's 0.7 returns.
    light->SetEnabled(false);
    EXPECT_FLOAT_EQ(RenderSettings::Sun().intensity, 0.7f);
}

TEST_F(RenderModuleTest, AlphaCombinesColourAndTransparency) {
    MeshRenderer r;
    EXPECT_FALSE(r.IsTransparent());
    r.transparency = 0.25f;
    r.color.a = 0.8f;
    // The colour's alpha is scaled by what transparency leaves: 0.8 * (1 - 0.25) = 0.6.
    EXPECT_FLOAT_EQ(r.Alpha(), 0.6f);
    EXPECT_TRUE(r.IsTransparent());
}

TEST_F(RenderModuleTest, ScenesStateEveryComponentByItsDesignerFields) {
    ASSERT_TRUE(engine.LoadAdditive(RENDER_TEST_ASSETS "/render_scene.json")) << (errors.empty() ? "" : errors[0]);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    EXPECT_EQ(cam->rect, (ViewportRect{0, 0, 0.5f, 1}));
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_NEAR(cam->backgroundColor.g, 0x20 / 255.0f, 1e-6f);
    // The viewport takes half of the default 1280 pixels in width and all 800 in height, so the
    // aspect is 0.8 and not the screen's 1.6.
    EXPECT_FLOAT_EQ(cam->Aspect(), 640.0f / 800.0f);
    EXPECT_EQ(cam->Sky().top, (Color{0, 0, 1}));
    auto* blur = cam->GetComponent<MotionBlur>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->Enabled());
    EXPECT_FLOAT_EQ(blur->blurAmount, 0.5f);
    EXPECT_NE(cam->GetComponent<ImageEffect>(), nullptr);

    const EnvironmentDef& env = RenderSettings::Environment();
    EXPECT_TRUE(env.fog);
    EXPECT_EQ(env.fogMode, FogMode::Exponential);
    EXPECT_FLOAT_EQ(env.fogDensity, 0.02f);
    EXPECT_EQ(env.ambientLight, (Color{0.2f, 0.2f, 0.3f}));
    EXPECT_FLOAT_EQ(env.fogEndDistance, EnvironmentDef{}.fogEndDistance) << "unstated fields keep their defaults";

    SunState sun = RenderSettings::Sun();
    EXPECT_NEAR(sun.direction.y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(sun.intensity, 1.3f);
    EXPECT_EQ(sun.shadows, LightShadows::Hard);

    GameObject* bottle = GameObject::Find("Bottle");
    ASSERT_NE(bottle, nullptr);
    auto* mesh = bottle->GetComponent<MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->mesh.shape, MeshShape::Composite);
    ASSERT_EQ(mesh->mesh.parts.size(), 2u);
    const MeshPart& body = mesh->mesh.parts[0];
    EXPECT_EQ(body.shape, MeshShape::Lathe);
    EXPECT_EQ(body.profile, (std::vector<Vector2>{{0.3f, 0}, {0.3f, 0.8f}, {0.1f, 1.1f}}));
    EXPECT_EQ(body.scale, Vector3::One());
    EXPECT_EQ(mesh->mesh.parts[1].offset, (Vector3{0, 1.2f, 0}));
    EXPECT_EQ(mesh->texture, TextureKind::Glass);
    EXPECT_FLOAT_EQ(mesh->Alpha(), 0.5f);
    EXPECT_FALSE(mesh->castShadows);
    EXPECT_TRUE(mesh->receiveShadows);
    EXPECT_NE(bottle->GetComponent<Renderer>(), nullptr);
    EXPECT_FLOAT_EQ(bottle->GetComponent<TrailRenderer>()->time, 0.3f);
    auto* shards = bottle->GetComponent<ParticleSystem>();
    EXPECT_EQ(shards->kind, ParticleKind::GlassShards);
    EXPECT_FALSE(shards->IsPlaying());
    // Calls Play by its name. The burst of 30 is there as soon as the call returns, without an
    // engine step.
    EXPECT_TRUE(shards->CallMethod("Play"));
    EXPECT_EQ(shards->ParticleCount(), 30);
}

TEST_F(RenderModuleTest, EnumFieldsAreWrittenByName) {
    MeshRenderer r;
    r.mesh.shape = MeshShape::Capsule;
    const TypeInfo* info = TypeRegistry::Find("MeshRenderer");
    ASSERT_NE(info, nullptr);
    const FieldInfo* meshField = info->FindField("mesh");
    ASSERT_NE(meshField, nullptr);
    // The field's writer works on the pointer that self() returns for the object, so the pair has
    // to come from the same TypeInfo. The shape is nested inside the mesh value and must come out
    // as its name, not its number.
    DataValue written = meshField->write(info->self(&r));
    ASSERT_NE(written.Find("shape"), nullptr);
    EXPECT_EQ(written.Find("shape")->AsString(), "Capsule");
}

TEST_F(RenderModuleTest, AnUnknownEnumNameFailsTheSceneWithTheChoices) {
    EXPECT_FALSE(engine.LoadAdditive(RENDER_TEST_ASSETS "/bad_enum.json"));
    // Exactly one error is expected. It has to carry the file, the rejected name and the valid
    // names, so that a scene can be corrected from the log alone.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad_enum.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("'Doughnut' is not one of Box, Sphere"), std::string::npos) << errors[0];
    // The load is all or nothing: an object from the rejected scene must not stay behind.
    EXPECT_EQ(GameObject::Find("Box"), nullptr);
}

}  // namespace
