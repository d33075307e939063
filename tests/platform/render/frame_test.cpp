// The frame the render module gathers for its backend: the cameras in depth order, the meshes
// each one may see, and only what is enabled on active objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/render.h"
#include "platform/ui/ui.h"

using namespace engine;

namespace engine {
// Readable counts in a failure message.
void PrintTo(const RenderFrameCounts& c, std::ostream* os) {
    *os << "{cameras " << c.cameras << ", meshes " << c.meshes << ", in views " << c.meshesInViews << ", lights "
        << c.lights << ", effects " << c.effects << (c.interface ? ", interface" : "") << ", in slots "
        << c.slotCameras << "}";
}
}  // namespace engine

namespace {

// Builds small scenes and gathers a frame from them directly, without stepping the engine, so that
// a test can inspect what each camera was given.
class RenderFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        RegisterUiTypes();
    }

    static Camera* AddCamera(const std::string& name, Vector3 position, Vector3 euler, float depth = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform.SetPosition(position);
        go->transform.SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->depth = depth;
        return c;
    }
    // The position is local, so a parent's scale and rotation decide where the mesh ends up in the
    // world.
    static MeshRenderer* AddMesh(const std::string& name, const MeshDef& def, Vector3 position,
                                 Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform.SetLocalPosition(position);
        MeshRenderer* r = go->AddComponent<MeshRenderer>();
        r->mesh = def;
        return r;
    }
    // Starts from an empty frame on each call, so nothing carries over from an earlier gathering.
    RenderFrame Gather() {
        RenderFrame frame;
        RenderModule::Of(engine).GatherFrame(frame);
        return frame;
    }
    // A camera view holds indices into the frame's shared mesh list, not renderers, so they are
    // resolved here. The camera number is a place in depth order and is not range checked, hence
    // the size assertions before its use.
    static bool InView(const RenderFrame& frame, size_t camera, const MeshRenderer* r) {
        const std::vector<uint32_t>& in = frame.cameras[camera].meshes;
        return std::any_of(in.begin(), in.end(), [&](uint32_t i) { return frame.meshes[i].renderer == r; });
    }

    Engine engine;
};

// Enough for the simple shapes. A composite still needs its parts and a lathe its profile, which
// the caller adds.
MeshDef Shape(MeshShape shape, Vector3 size = Vector3::One()) {
    MeshDef d;
    d.shape = shape;
    d.size = size;
    return d;
}

TEST_F(RenderFrameTest, AViewKeepsTheMeshesThatReachIntoItAndDropsTheRest) {
    // 60 degrees high at 1280x800: at 10 m the view is 5.77 m high and 9.24 m wide each way.
    AddCamera("Eye", Vector3::Zero(), Vector3::Zero());
    MeshDef far = Shape(MeshShape::Composite);
    // The part sits 25 ahead of its object. With the object at z = -15 it stands at z = 10, so
    // bounds taken from the object's origin alone would lose it.
    far.parts.push_back({MeshShape::Box, {0, 0, 25}});
    MeshDef tall = Shape(MeshShape::Lathe);
    // Profile points are radius and height: a tube of radius 0.3 from 0 to 30. Placed at y = -29
    // it reaches up to y = 1, inside the view.
    tall.profile = {{0.3f, 0}, {0.3f, 30}};
    struct Case {
        const char* name;
        MeshDef mesh;
        Vector3 position;
        Vector3 parentScale;
        Vector3 parentEuler;
        bool kept;
    };
    // The kept cases cross the edge by a little. The box at x = -9.64 extends to -9.14, just
    // within 9.24, and the one at z = 1000.4 begins at 999.9, before the far plane at 1000. The
    // plane reaches from z = -80 to 20. The stretched box is centred at -0.4 * 40 = -16 with a
    // half length of 20, so it ends at z = 4.
    const Case cases[] = {
        {"in front", Shape(MeshShape::Box), {0, 0, 10}, Vector3::One(), {}, true},
        {"behind the camera", Shape(MeshShape::Box), {0, 0, -10}, Vector3::One(), {}, false},
        {"beside the view", Shape(MeshShape::Sphere), {-30, 0, 10}, Vector3::One(), {}, false},
        {"above the view", Shape(MeshShape::Cylinder), {0, 20, 10}, Vector3::One(), {}, false},
        {"past the far plane", Shape(MeshShape::Box), {0, 0, 1010}, Vector3::One(), {}, false},
        {"across the left edge", Shape(MeshShape::Box), {-9.64f, 0, 10}, Vector3::One(), {}, true},
        {"across the far plane", Shape(MeshShape::Box), {0, 0, 1000.4f}, Vector3::One(), {}, true},
        {"a ground plane centred behind the camera", Shape(MeshShape::Plane, {100, 0, 100}), {0, -2, -30},
         Vector3::One(), {}, true},
        {"a composite whose part stands in view", far, {0, 0, -15}, Vector3::One(), {}, true},
        {"a lathe reaching up into view", tall, {0, -29, 10}, Vector3::One(), {}, true},
        {"stretched by its parent into view", Shape(MeshShape::Box), {0, 0, -0.4f}, {1, 1, 40}, {}, true},
        {"turned by its parent behind the camera", Shape(MeshShape::Box), {0, 0, 10}, Vector3::One(), {0, 180, 0},
         false},
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) {
        GameObject* parent = GameObject::Create(std::string(c.name) + " holder");
        parent->transform.SetLocalScale(c.parentScale);
        parent->transform.SetEulerAngles(c.parentEuler);
        // Pushed in table order, so renderers[i] belongs to cases[i] in the checks below.
        renderers.push_back(AddMesh(c.name, c.mesh, c.position, &parent->transform));
    }

    RenderFrame frame = Gather();
    ASSERT_EQ(frame.cameras.size(), 1u);
    // The frame's own list is not culled, as a mesh out of sight can still cast a shadow into
    // view. Only the lists of the cameras are.
    EXPECT_EQ(frame.meshes.size(), std::size(cases)) << "casters outside the view stay in the frame";
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(InView(frame, 0, renderers[i]), cases[i].kept) << cases[i].name;
}

TEST_F(RenderFrameTest, EachCameraCullsForItselfAndTheyComeInDepthOrder) {
    // Created out of depth order on purpose, so creation order cannot pass for the sorted one. The
    // disabled camera at depth 0 would come second if it were gathered.
    Camera* late = AddCamera("Late", Vector3::Zero(), Vector3::Zero(), 2);
    Camera* first = AddCamera("First", Vector3::Zero(), {0, 180, 0}, -1);
    Camera* off = AddCamera("Off", Vector3::Zero(), Vector3::Zero(), 0);
    Camera* middle = AddCamera("Middle", {0, 50, 0}, {-90, 0, 0}, 0.5f);
    off->SetEnabled(false);
    // Half the 1280 pixel screen, which gives the width of 640 checked below.
    first->rect = {0, 0, 0.5f, 1};
    MeshRenderer* ahead = AddMesh("Ahead", Shape(MeshShape::Box), {0, 0, 10});
    MeshRenderer* behind = AddMesh("Behind", Shape(MeshShape::Box), {0, 0, -10});

    RenderFrame frame = Gather();
    ASSERT_EQ(frame.cameras.size(), 3u);
    const Camera* order[] = {first, middle, late};
    for (size_t i = 0; i < 3; ++i) {
        const CameraView& v = frame.cameras[i];
        EXPECT_EQ(v.camera, order[i]) << i;
        EXPECT_EQ(v.pixelRect, order[i]->PixelRect()) << i;
        EXPECT_EQ(v.position, order[i]->transform().Position()) << i;
    }
    EXPECT_EQ(frame.cameras[0].pixelRect.width, 640.0f);
    EXPECT_TRUE(InView(frame, 0, behind));
    EXPECT_FALSE(InView(frame, 0, ahead));
    // Both boxes are at height 0, behind a camera that looks up from 50. A view without meshes is
    // still part of the frame.
    EXPECT_TRUE(frame.cameras[1].meshes.empty()) << "looking up from 50 m at nothing";
    EXPECT_TRUE(InView(frame, 2, ahead));
    EXPECT_FALSE(InView(frame, 2, behind));
}

TEST_F(RenderFrameTest, OnlyEnabledComponentsOnActiveObjectsAreDrawn) {
    AddCamera("Eye", Vector3::Zero(), Vector3::Zero());
    GameObject* holder = GameObject::Create("Holder");
    MeshRenderer* mesh = AddMesh("Thing", Shape(MeshShape::Box), {0, 0, 10}, &holder->transform);
    GameObject* thing = &mesh->gameObject();
    auto* lamp = thing->AddComponent<Light>();
    lamp->type = LightType::Point;
    // Not in the drawn list, so it stays enabled while the others are disabled, and the light
    // count must still fall to 0.
    thing->AddComponent<Light>()->type = LightType::Directional;  // the sun, not a lamp
    auto* trail = thing->AddComponent<TrailRenderer>();
    auto* burst = thing->AddComponent<ParticleSystem>();
    auto* billboard = thing->AddComponent<SpriteBillboard>();
    auto* sprite = thing->AddComponent<SpriteRenderer>();
    auto* text = thing->AddComponent<TextMesh>();
    const std::vector<Component*> drawn = {mesh, lamp, trail, burst, billboard, sprite, text};
    // One camera, one mesh that is also in one view, one light, and five effects: trail,
    // particles, billboard, sprite and text.
    const RenderFrameCounts shown{1, 1, 1, 1, 5, false};
    const RenderFrameCounts hidden{1, 0, 0, 0, 0, false};
    // Stops here if the starting scene is wrong, since the cases below compare against it.
    ASSERT_EQ(Gather().Counts(), shown);

    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*show)(GameObject& go, const std::vector<Component*>& components, bool on);
    };
    const Case cases[] = {
        {"components disabled",
         [](GameObject&, const std::vector<Component*>& components, bool on) {
             for (Component* c : components) c->SetEnabled(on);
         }},
        {"object inactive", [](GameObject& go, const std::vector<Component*>&, bool on) { go.SetActive(on); }},
        {"parent inactive",
         [](GameObject& go, const std::vector<Component*>&, bool on) {
             // Switches the holder and leaves the object's own active flag on, so the gathering
             // must look at the whole chain of parents.
             go.transform.Parent()->gameObject().SetActive(on);
         }},
    };
    for (const Case& c : cases) {
        c.show(*thing, drawn, false);
        EXPECT_EQ(Gather().Counts(), hidden) << c.name;
        // Restores the scene as well as testing it, because the next case starts from everything
        // being shown.
        c.show(*thing, drawn, true);
        EXPECT_EQ(Gather().Counts(), shown) << c.name << ", shown again";
    }
    // Destroying the holder must take its child along, with all the components on it. The camera
    // is a separate object and remains in the count.
    Component::Destroy(holder);
    engine.Step(0.02f);
    EXPECT_EQ(Gather().Counts(), hidden) << "destroyed";
}

TEST_F(RenderFrameTest, TheNullBackendReceivesOneFrameInEachRenderPhase) {
    AddCamera("Eye", Vector3::Zero(), Vector3::Zero());
    AddMesh("Seen", Shape(MeshShape::Box), {0, 0, 10});
    AddMesh("Unseen", Shape(MeshShape::Box), {0, 0, -10});
    // Brings the interface module into this engine, which is why the last count expects the
    // interface flag. The tests that only gather do not do this and expect it to be false.
    UiModule::For(engine);
    auto* null = dynamic_cast<NullRenderBackend*>(&RenderModule::Of(engine).Backend());
    // An assertion and not an expectation, because the pointer is dereferenced below.
    ASSERT_NE(null, nullptr);
    for (int i = 0; i < 3; ++i) engine.Step(0.02f);
    EXPECT_EQ(null->FramesDrawn(), 3);
    // Both meshes are in the frame but only the one ahead is in the camera's view, hence 2 and
    // then 1.
    EXPECT_EQ(null->LastFrame(), (RenderFrameCounts{1, 2, 1, 0, 0, true}));
}

}  // namespace
