// Cameras that draw into an interface slot: left out of the screen's cameras, framed by the
// slot's rectangle at any screen size and canvas scale, and absent while the slot does not show.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "ui_rects.h"

using namespace engine;

namespace {

// Tangent of half the 60 degree vertical field of view that the stand camera has by default. It
// places points on the edge of the view.
constexpr float kTan30 = 0.57735027f;

// Builds a canvas with a page and a slot inside it, one camera bound to the slot and one ordinary
// screen camera. The tests change a single thing in this scene and gather a frame again.
class SlotCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        RegisterUiTypes();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        // Has the same 1.6 proportion as the screens used here, so width and height give the same
        // canvas scale.
        scaler->referenceResolution = {800, 500};
        page = testing_support::PlaceRect("Page", canvas, {50, 40, 300, 200});
        // Placed relative to the page, so its corner is at (150, 90) canvas units. At 1.6 pixels a
        // unit that is (240, 144), with a size of 320 by 160.
        slot = testing_support::PlaceRect("Slot", page, {100, 50, 200, 100})->AddComponent<CameraSlot>();
        stand = GameObject::Create("Stand Camera")->AddComponent<Camera>();
        stand->interfaceSlot = slot;
        screen = GameObject::Create("Main Camera")->AddComponent<Camera>();
        SetScreens(1280, 800, 1280, 800);
    }

    // The render and interface modules each keep their own screen size. Setting them apart lets a
    // test draw a frame smaller than the interface it belongs to.
    void SetScreens(int renderW, int renderH, int uiW, int uiH) {
        RenderModule::Of(engine).SetScreenSize(renderW, renderH);
        UiModule::For(engine).SetScreenSize(uiW, uiH);
    }
    // Collects the frame directly, with no engine step and no backend, so a change to the scene
    // can be checked at once.
    RenderFrame Gather() {
        RenderFrame frame;
        RenderModule::Of(engine).GatherFrame(frame);
        return frame;
    }

    Engine engine;
    GameObject* canvas = nullptr;
    GameObject* page = nullptr;
    CameraSlot* slot = nullptr;
    Camera* stand = nullptr;
    Camera* screen = nullptr;
};

void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-2f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-2f) << what;
}

void ExpectRectNear(const ViewportRect& got, const ViewportRect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

TEST_F(SlotCameraTest, ASlotCameraIsNotAScreenCameraAndDrawsInTheSlotsPixels) {
    struct Case {
        const char* name;
        int renderW, renderH, uiW, uiH;
        ViewportRect cameraRect;
        // In pixels of the rendered frame, not of the interface. With a 640 wide frame under a
        // 1280 wide interface the slot starts at 240 / 2 = 120. A camera rect is applied within
        // the slot: its right half starts at 240 + 0.5 * 320 = 400.
        ViewportRect pixels;
    };
    // The canvas is laid out for 800x500: 1.6 pixels a unit at 1280 wide, 0.8 at 640.
    const Case cases[] = {
        {"1280x800", 1280, 800, 1280, 800, {0, 0, 1, 1}, {240, 144, 320, 160}},
        {"640x400", 640, 400, 640, 400, {0, 0, 1, 1}, {120, 72, 160, 80}},
        {"the frame already smaller than the interface", 640, 400, 1280, 800, {0, 0, 1, 1}, {120, 72, 160, 80}},
        {"the right half of the slot", 1280, 800, 1280, 800, {0.5f, 0, 0.5f, 1}, {400, 144, 160, 160}},
    };
    for (const Case& c : cases) {
        SetScreens(c.renderW, c.renderH, c.uiW, c.uiH);
        stand->rect = c.cameraRect;
        RenderFrame frame = Gather();
        ASSERT_EQ(frame.cameras.size(), 1u) << c.name;
        EXPECT_EQ(frame.cameras[0].camera, screen) << c.name;
        ASSERT_EQ(frame.slotCameras.size(), 1u) << c.name;
        const CameraView& v = frame.slotCameras[0];
        EXPECT_EQ(v.camera, stand) << c.name;
        EXPECT_EQ(v.slot, slot) << c.name;
        ExpectRectNear(v.pixelRect, c.pixels, c.name);
        // The camera's own answer has to match the gathered view, or picking and drawing would
        // disagree about where the slot is.
        ExpectRectNear(stand->PixelRect(), c.pixels, c.name);
        EXPECT_FLOAT_EQ(v.aspect, c.pixels.width / c.pixels.height) << c.name;
        EXPECT_FLOAT_EQ(stand->Aspect(), v.aspect) << c.name;
        EXPECT_FALSE(v.clipped) << c.name;
        EXPECT_EQ(frame.Counts().cameras, 1) << c.name;
        EXPECT_EQ(frame.Counts().slotCameras, 1) << c.name;
        EXPECT_EQ(Camera::AllCameras().size(), 2u) << "both are still enabled cameras: " << c.name;
    }
}

TEST_F(SlotCameraTest, ConversionsAndProjectionFollowTheSlot) {
    // The slot is 320x160 pixels from (240, 144): aspect 2.
    const float d = 10.0f;
    ExpectNear(stand->WorldToScreenPoint({0, 0, d}), {400, 224, d}, "straight ahead is the slot's centre");
    // The camera sits at the origin looking along +Z. At depth d the view reaches d * tan 30 up
    // and down, and twice that sideways because the aspect is 2.
    ExpectNear(stand->WorldToScreenPoint({-kTan30 * 2 * d, -kTan30 * d, d}), {240, 144, d}, "bottom-left corner");
    ExpectNear(stand->ViewportToScreenPoint({1, 1, d}), {560, 304, d}, "top-right corner");
    ExpectNear(stand->ScreenToViewportPoint({400, 224, d}), {0.5f, 0.5f, d}, "centre");
    ExpectNear(stand->ScreenPointToRay({400, 224, 0}).direction, {0, 0, 1}, "a ray through the centre");
    Matrix4x4 p = stand->ProjectionMatrix();
    // In a perspective matrix the vertical scale divided by the horizontal one is the aspect,
    // whatever the field of view.
    EXPECT_NEAR(p.At(1, 1) / p.At(0, 0), 2.0f, 1e-4f) << "projected at the slot's aspect";
}

TEST_F(SlotCameraTest, ASlotCameraFollowsTheMasksAndCullsForItself) {
    page->AddComponent<RectMask2D>();
    // Moves the slot from 100 to 200 units, which is 160 pixels, so its left edge goes from 240 to
    // 400. The 200 unit wide slot now ends at 400 in a page 300 wide.
    slot->GetComponent<RectTransform>()->anchoredPosition = {200, 50};  // its right half past the page
    GameObject* box = GameObject::Create("Gun");
    box->transform.SetPosition({0, 0, 5});
    box->AddComponent<MeshRenderer>();
    // Gives the two cameras different visible sets. Sharing one culling result would put the gun
    // in both lists or in neither.
    screen->transform().SetEulerAngles({0, 180, 0});  // looking away from the gun

    RenderFrame frame = Gather();
    ASSERT_EQ(frame.slotCameras.size(), 1u);
    const CameraView& v = frame.slotCameras[0];
    // The mask does not shrink the slot's rectangle, which would squeeze the picture. The cut
    // travels separately as the clip: the page's 50, 40, 300, 200 times 1.6.
    ExpectRectNear(v.pixelRect, {400, 144, 320, 160}, "the whole slot");
    EXPECT_TRUE(v.clipped);
    ExpectRectNear(v.clip, {80, 64, 480, 320}, "the page's mask");
    EXPECT_EQ(v.meshes.size(), 1u) << "the gun is in front of the stand camera";
    EXPECT_TRUE(frame.cameras[0].meshes.empty());
    EXPECT_EQ(frame.Counts().meshesInViews, 1);
}

TEST_F(SlotCameraTest, WhileTheSlotDoesNotShowItsCameraDrawsNothing) {
    struct Case {
        const char* name;
        // Each show undoes its hide, because the cases run one after another on the same scene.
        std::function<void()> hide, show;
    };
    const Case cases[] = {
        {"the page is inactive", [&] { page->SetActive(false); }, [&] { page->SetActive(true); }},
        {"the slot is disabled", [&] { slot->SetEnabled(false); }, [&] { slot->SetEnabled(true); }},
        {"the canvas is disabled", [&] { canvas->GetComponent<Canvas>()->SetEnabled(false); },
         [&] { canvas->GetComponent<Canvas>()->SetEnabled(true); }},
        {"the page is faded out", [&] { page->AddComponent<CanvasGroup>()->alpha = 0; },
         [&] { page->GetComponent<CanvasGroup>()->alpha = 1; }},
    };
    for (const Case& c : cases) {
        c.hide();
        RenderFrame frame = Gather();
        EXPECT_TRUE(frame.slotCameras.empty()) << c.name;
        ASSERT_EQ(frame.cameras.size(), 1u) << "nor is it drawn on the screen: " << c.name;
        EXPECT_EQ(frame.cameras[0].camera, screen) << c.name;
        EXPECT_EQ(frame.Counts().slotCameras, 0) << c.name;
        c.show();
        // Proves the cause as well: the camera returns once that one obstacle is gone, and the
        // next case starts from a visible slot.
        EXPECT_EQ(Gather().slotCameras.size(), 1u) << "shown again: " << c.name;
    }
}

TEST_F(SlotCameraTest, OnceItsSlotIsDestroyedTheCameraDrawsNowhere) {
    Component::Destroy(&slot->gameObject());
    // Destruction takes effect during the step, so the slot has to be given one before the checks.
    engine.Step(0.02f);
    // A camera whose slot is gone still counts as a slot camera. Otherwise it would fall back to
    // the screen and cover the main view.
    EXPECT_TRUE(stand->DrawsIntoSlot());
    RenderFrame frame = Gather();
    EXPECT_TRUE(frame.slotCameras.empty());
    ASSERT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.cameras[0].camera, screen);
    // With no slot to measure, the rectangle is empty and not the full screen.
    EXPECT_EQ(stand->PixelRect(), (ViewportRect{0, 0, 0, 0}));

    // Clearing the reference is the explicit way back to the screen, unlike losing the slot.
    stand->interfaceSlot.Reset();
    EXPECT_EQ(Gather().cameras.size(), 2u) << "a camera given no slot draws on the screen again";
}

TEST_F(SlotCameraTest, AScenePointsACameraAtItsSlotByPath) {
    ASSERT_TRUE(engine.LoadAdditive(RENDER_TEST_ASSETS "/slot_scene.json"));
    GameObject* cam = GameObject::Find("Showcase Camera");
    ASSERT_NE(cam, nullptr);
    GameObject* target = GameObject::Find("Menu/GunPage/Showcase");
    ASSERT_NE(target, nullptr);
    // Compares pointers, so the reference must have resolved to the very component on the object
    // at that path.
    EXPECT_EQ(cam->GetComponent<Camera>()->interfaceSlot.Get(), target->GetComponent<CameraSlot>());
}

}  // namespace
