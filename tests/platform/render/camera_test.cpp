/*
 * Checks which cameras the engine finds and how a camera converts points between world, viewport
 * and screen space. A test builds its cameras through the fixture, places them by their transforms
 * and compares the results with positions worked out by hand from the field of view and the screen
 * size. Viewport and screen points carry the depth in front of the camera as z, in world units, so
 * a conversion can be undone. The later tests hold rays, matrices and the sky lookup to the same
 * camera state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/render.h"

using namespace engine;

namespace {

// Half the view height at depth 1 for a 60 degree field of view. At depth 10 the top edge lies
// 5.77 above the axis, and the right edge 5.77 times the aspect beside it.
constexpr float kTan30 = 0.57735027f;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderTypes(); }

    // Depth is written after AddComponent has returned, so AllCameras must honour a depth that
    // changes on an existing camera.
    Camera* MakeCamera(const char* name, const char* tag = "Untagged", float depth = 0.0f) {
        GameObject* go = GameObject::Create(name);
        go->SetTag(tag);
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    }

    Engine engine;
};

// The tolerance is absolute and applies to each component. Failures are reported at these lines,
// which is why callers that loop add a SCOPED_TRACE.
void ExpectNear(Vector3 got, Vector3 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Plain");
    EXPECT_EQ(Camera::main(), nullptr) << "an untagged camera is never the main one";

    Camera* first = MakeCamera("First", "MainCamera");
    Camera* second = MakeCamera("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);

    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first) << "re-enabling keeps the creation order";

    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    // Both tagged cameras sit on inactive objects by now, so the oldest camera wins as soon as it
    // gets the tag.
    untagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), untagged) << "a tag given later counts at once";
}

TEST_F(CameraTest, MainSkipsCamerasUnderAnInactiveParentAndDestroyedOnes) {
    GameObject* rig = GameObject::Create("Rig");
    Camera* child = MakeCamera("Child", "MainCamera");
    child->transform().SetParent(&rig->transform);
    Camera* other = MakeCamera("Other", "MainCamera");
    EXPECT_EQ(Camera::main(), child);
    // Only the parent is switched off. The child's own active flag stays on, so the lookup has to
    // take the ancestors into account.
    rig->SetActive(false);
    EXPECT_EQ(Camera::main(), other);

    Component::Destroy(&other->gameObject());
    // A frame runs between Destroy and the check, so the camera only has to be gone once a step
    // has passed. The result is null because the rig is still inactive.
    engine.Step(0.02f);
    EXPECT_EQ(Camera::main(), nullptr);
    rig->SetActive(true);
    EXPECT_EQ(Camera::main(), child);
}

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesByDepthThenCreation) {
    Camera* a = MakeCamera("A", "Untagged", 2);
    Camera* b = MakeCamera("B", "Untagged", -1);
    Camera* c = MakeCamera("C", "Untagged", 0);
    Camera* d = MakeCamera("D", "Untagged", -1);
    // With the lowest depth this camera would head the list if disabled cameras were not left out.
    // B and D share -1 and fall back to creation order.
    Camera* off = MakeCamera("Off", "Untagged", -5);
    off->SetEnabled(false);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, d, c, a}));
    c->gameObject().SetActive(false);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, d, a}));
}

// A camera at the origin looking along +Z, fov 60, on the default 1280x800 screen.
TEST_F(CameraTest, WorldToViewportAtTheOriginLookingForward) {
    Camera* cam = MakeCamera("Cam");
    const float aspect = 1280.0f / 800.0f;
    EXPECT_FLOAT_EQ(cam->Aspect(), aspect);
    struct Case {
        Vector3 world;
        Vector3 viewport;
    };
    const float d = 10.0f;
    // Each row is checked in both directions. In the last one the half height at depth 4 is 0.577
    // * 4 = 2.31, the point is 1.155 up, and so the viewport y is 0.5 + 0.5 * 1.155 / 2.31 = 0.75.
    const Case cases[] = {
        {{0, 0, d}, {0.5f, 0.5f, d}},
        {{0, kTan30 * d, d}, {0.5f, 1.0f, d}},
        {{0, -kTan30 * d, d}, {0.5f, 0.0f, d}},
        {{kTan30 * aspect * d, 0, d}, {1.0f, 0.5f, d}},
        {{-kTan30 * aspect * d, -kTan30 * d, d}, {0.0f, 0.0f, d}},
        {{0, kTan30 * 2.0f, 4.0f}, {0.5f, 0.75f, 4.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world);
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeftOfTheScreen) {
    Camera* cam = MakeCamera("Cam");
    const float d = 10.0f;
    ExpectNear(cam->WorldToScreenPoint({0, 0, d}), {640, 400, d});
    ExpectNear(cam->WorldToScreenPoint({0, kTan30 * d, d}), {640, 800, d});
    // Only x and y are scaled: 320 / 1280 and 200 / 800 both give 0.25, while the depth of 7
    // passes through.
    ExpectNear(cam->ScreenToViewportPoint({320, 200, 7}), {0.25f, 0.25f, 7});
    ExpectNear(cam->ViewportToScreenPoint({0.25f, 0.25f, 7}), {320, 200, 7});
    ExpectNear(cam->ScreenToWorldPoint({640, 400, 5}), {0, 0, 5});
    ExpectNear(cam->ScreenToWorldPoint({1280, 800, 5}), {kTan30 * 1.6f * 5, kTan30 * 5, 5});

    // The camera itself is not touched, so the aspect must follow the current screen size. At 1:1
    // the half width equals the half height, which puts this point in the top right corner.
    RenderSettings::SetScreenSize(1000, 1000);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
    ExpectNear(cam->WorldToScreenPoint({kTan30 * d, kTan30 * d, d}), {1000, 1000, d});
}

TEST_F(CameraTest, TheCameraRectSetsAspectAndScreenMapping) {
    Camera* cam = MakeCamera("Cam");
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half: 640x800 pixels
    EXPECT_EQ(cam->PixelRect(), (ViewportRect{640, 0, 640, 800}));
    EXPECT_FLOAT_EQ(cam->Aspect(), 0.8f);
    const float d = 8.0f;
    ExpectNear(cam->WorldToViewportPoint({kTan30 * 0.8f * d, 0, d}), {1.0f, 0.5f, d});
    // The centre of the right half is 640 + 320 = 960. Screen pixels count from the edge of the
    // whole screen, but viewport 0 is the edge of the camera's own rectangle.
    ExpectNear(cam->WorldToScreenPoint({0, 0, d}), {960, 400, d});
    ExpectNear(cam->ScreenToViewportPoint({640, 0, 1}), {0, 0, 1});

    // The left edge is 0.75 * 1280 = 960 and the full width would be 640, ending at 1600. Cutting
    // at 1280 leaves 320 pixels.
    cam->rect = {0.75f, 0.5f, 0.5f, 0.5f};  // clipped to the screen
    EXPECT_EQ(cam->PixelRect(), (ViewportRect{960, 400, 320, 400}));
}

TEST_F(CameraTest, MovedAndTurnedCamerasMeasureDepthAlongTheirForwardAxis) {
    Camera* cam = MakeCamera("Cam");
    cam->transform().SetPosition({1, 2, 3});
    cam->transform().SetEulerAngles({0, 90, 0});  // looking along +X; its right is -Z
    ExpectNear(cam->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToViewportPoint({11, 2 + kTan30 * 10, 3}), {0.5f, 1.0f, 10});
    // Since right is -Z here, the right edge is reached by lowering z by the half width of 9.24.
    ExpectNear(cam->WorldToViewportPoint({11, 2, 3 - kTan30 * 1.6f * 10}), {1.0f, 0.5f, 10});
    EXPECT_LT(cam->WorldToViewportPoint({-9, 2, 3}).z, 0.0f) << "behind the camera";

    // Negative pitch raises the view, so a point 5 above the camera is straight ahead at depth 5.
    cam->transform().SetEulerAngles({-90, 0, 0});  // looking straight up
    ExpectNear(cam->WorldToViewportPoint({1, 7, 3}), {0.5f, 0.5f, 5});
}

TEST_F(CameraTest, ScreenAndWorldRoundTrip) {
    Camera* cam = MakeCamera("Cam");
    cam->transform().SetPosition({-4, 1.5f, 20});
    cam->transform().SetEulerAngles({12, 200, 5});
    cam->fieldOfView = 35;
    cam->rect = {0.1f, 0.2f, 0.6f, 0.7f};
    // The camera's rectangle covers x from 128 to 896 and y from 160 to 720. Several of these
    // points lie outside it, so the conversions must extrapolate and not clamp.
    const Vector3 screens[] = {{0, 0, 1}, {640, 400, 50}, {1279, 799, 3}, {200, 650, 0.5f}, {900, 100, 999}};
    for (Vector3 s : screens) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y << "," << s.z);
        Vector3 w = cam->ScreenToWorldPoint(s);
        // The tolerance grows with depth to allow for float rounding, from 0.002 up to about 2 at
        // depth 999.
        ExpectNear(cam->WorldToScreenPoint(w), s, 2e-3f * std::max(1.0f, s.z));
        // Depth is the distance along the forward axis, which is shorter than the straight
        // distance to a point off the axis.
        EXPECT_NEAR(Vector3::Dot(w - cam->transform().Position(), cam->transform().Forward()), s.z, 1e-3f * s.z);
    }
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlaneAndPassThroughThePoint) {
    Camera* cam = MakeCamera("Cam");
    ViewRay centre = cam->ScreenPointToRay({640, 400, 0});
    ExpectNear(centre.origin, {0, 0, 0.3f});
    ExpectNear(centre.direction, {0, 0, 1});

    ViewRay corner = cam->ScreenPointToRay({1280, 800, 0});
    ExpectNear(corner.direction, Vector3{kTan30 * 1.6f, kTan30, 1}.Normalized());
    // The origin lies on the plane z = 0.3, so a corner ray starts further than 0.3 from the
    // camera.
    EXPECT_NEAR(corner.origin.z, 0.3f, 1e-5f);

    cam->transform().SetPosition({5, -2, 7});
    cam->transform().SetEulerAngles({30, 45, 0});
    for (Vector3 s : {Vector3{100, 700, 0}, Vector3{1000, 50, 0}, Vector3{640, 400, 0}}) {
        ViewRay r = cam->ScreenPointToRay(s);
        EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f);
        // Distance 0 is the origin itself. Every point of the ray must land on the same pixel, so
        // only x and y are compared, as the depth varies.
        for (float along : {0.0f, 3.0f, 40.0f}) {
            Vector3 back = cam->WorldToScreenPoint(r.GetPoint(along));
            EXPECT_NEAR(back.x, s.x, 0.05f);
            EXPECT_NEAR(back.y, s.y, 0.05f);
        }
    }
}

TEST_F(CameraTest, MatricesAgreeWithTheViewportConversion) {
    Camera* cam = MakeCamera("Cam");
    cam->transform().SetPosition({2, 3, -4});
    cam->transform().SetEulerAngles({10, 30, 0});
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200.0f;
    // The world to camera matrix stands on the right because it is applied to the point first.
    Matrix4x4 vp = cam->ProjectionMatrix() * cam->WorldToCameraMatrix();
    for (Vector3 v : {Vector3{0.5f, 0.5f, 10}, Vector3{0.1f, 0.9f, 3}, Vector3{1, 0, 150}}) {
        Vector3 ndc = vp.MultiplyPoint(cam->ViewportToWorldPoint(v));
        // Normalized device coordinates run from -1 to 1, so -0.8 maps to 0.1 in the viewport.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-3f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-3f);
    }
    // Depth follows GL as well: the near plane at 0.5 maps to -1 and the far plane at 200 to 1.
    EXPECT_NEAR(vp.MultiplyPoint(cam->ViewportToWorldPoint({0.5f, 0.5f, 0.5f})).z, -1.0f, 1e-3f);
    EXPECT_NEAR(vp.MultiplyPoint(cam->ViewportToWorldPoint({0.2f, 0.7f, 200})).z, 1.0f, 1e-3f);
    // Eye space is GL's: the camera looks down -Z.
    Vector3 ahead = cam->transform().Position() + cam->transform().Forward() * 6;
    Vector3 eye = cam->WorldToCameraMatrix().MultiplyPoint3x4(ahead);
    ExpectNear(eye, {0, 0, -6});
}

TEST_F(CameraTest, TheSkyComesFromTheCamerasSkyboxOrTheScene) {
    Camera* cam = MakeCamera("Cam");
    EXPECT_EQ(cam->Sky(), RenderSettings::Environment().Sky());
    auto* sky = cam->gameObject().AddComponent<Skybox>();
    sky->topColor = {1, 0, 0};
    EXPECT_EQ(cam->Sky().top, (Color{1, 0, 0}));
    // The component stays on the object, so the fallback to the scene's sky has to depend on its
    // enabled state and not just its presence.
    sky->SetEnabled(false);
    EXPECT_EQ(cam->Sky(), RenderSettings::Environment().Sky());
}

}  // namespace
