// The GL backend drawing offscreen (SDL_VIDEODRIVER=offscreen, no display needed): the demo
// range frame against a stored image, and one behaviour at a time in small scenes. Skipped
// when no GL context can be made.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "platform/window/window.h"
#include "ui_rects.h"

namespace {

using namespace engine;

// A colour with each channel from 0 to 1, as Pixel fills it. Luma weighs the channels with factors
// that add up to 1, so white gives 1 and pure blue only 0.11.
struct Rgb {
    float r = 0, g = 0, b = 0;
    float Luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

Rgb Pixel(const RgbaImage& img, int x, int y) {
    // Red sits in the lowest byte, then green, then blue; the top byte is dropped. For example
    // 0x800000FF reads as r 1, g 0, b 0.
    uint32_t p = img.At(x, y);
    return {static_cast<float>(p & 0xFF) / 255.0f, static_cast<float>(p >> 8 & 0xFF) / 255.0f,
            static_cast<float>(p >> 16 & 0xFF) / 255.0f};
}

// Mean colour of a box given in fractions of the image, from the top-left.
Rgb Mean(const RgbaImage& img, float fx0, float fy0, float fx1, float fy1) {
    // Fractions are cut down to whole pixels and the end is left out: on a 640 wide image 0.40 to
    // 0.60 covers columns 256 to 383.
    int x0 = static_cast<int>(fx0 * static_cast<float>(img.width)), x1 = static_cast<int>(fx1 * static_cast<float>(img.width));
    int y0 = static_cast<int>(fy0 * static_cast<float>(img.height)), y1 = static_cast<int>(fy1 * static_cast<float>(img.height));
    Rgb sum;
    float n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Rgb p = Pixel(img, x, y);
            sum.r += p.r, sum.g += p.g, sum.b += p.b;
            ++n;
        }
    // A box that holds no pixels gives black instead of a division by zero.
    return n > 0 ? Rgb{sum.r / n, sum.g / n, sum.b / n} : sum;
}

// Shared steps of the render tests: Open makes an engine with an offscreen window, the Add and
// Make helpers fill the scene, Frame steps it and reads the picture back, and Pixel, Mean or At
// look at single places in it. Each test has its own fixture object, so scenes do not carry over.
class GlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // SDL looks at this variable when its video part starts, so it has to be set before the
        // first window is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The program binaries go with the test's output, not the player's data.
        Application::SetPersistentDataPath(std::string(WINDOW_TEST_OUTPUT) + "/data");
        RegisterRenderTypes();
        RegisterUiTypes();
    }
    void TearDown() override { engine.reset(); }

    // Returns false with the reason in error when no window could be attached. make_unique builds
    // the new engine before the assignment destroys the old one, so a test that opens more than
    // once resets engine first and never has two alive.
    bool Open(int w, int h, const std::string& assets = "", bool gles = false) {
        engine = std::make_unique<Engine>(assets);
        engine->AddModule<InputModule>().SetSize(w, h);
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.offscreen = true;
        o.preferGles = gles;
        window = AttachWindow(*engine, o, error);
        // The full look at a fixed full scale: what the stored images show, on any machine.
        if (window) RenderModule::Of(*engine).SetQualityLevel(quality);
        return window != nullptr;
    }
    // The cast is unchecked: it relies on a successful Open, after which the module's backend has
    // to be the GL one.
    GlRenderBackend& Backend() { return static_cast<GlRenderBackend&>(RenderModule::Of(*engine).Backend()); }
    EnvironmentDef& Env() { return RenderModule::Of(*engine).Environment(); }
    // Steps a fixed sixtieth of a second per frame, so results do not hang on the wall clock:
    // Frame(6) moves the scene on by 0.1 seconds. Only the last frame is read back.
    RgbaImage Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
        return Backend().ReadFrame();
    }
    Camera* AddCamera(Vector3 position, Vector3 euler, CameraClearFlags clear = CameraClearFlags::Skybox,
                      Color background = Color::Black()) {
        GameObject* go = GameObject::Create("Camera");
        // Each camera made here gets the main tag, so a test that adds a second one for another
        // purpose may have to change its tag.
        go->SetTag("MainCamera");
        go->transform.SetPosition(position);
        go->transform.SetEulerAngles(euler);
        Camera* c = go->AddComponent<Camera>();
        c->clearFlags = clear;
        c->backgroundColor = background;
        return c;
    }
    MeshRenderer* AddMesh(MeshShape shape, Vector3 size, Vector3 position, Color color,
                          TextureKind texture = TextureKind::None) {
        GameObject* go = GameObject::Create("Mesh");
        go->transform.SetPosition(position);
        MeshRenderer* m = go->AddComponent<MeshRenderer>();
        m->mesh.shape = shape;
        m->mesh.size = size;
        m->color = color;
        m->texture = texture;
        return m;
    }
    GameObject* MakeCanvas() {
        GameObject* go = GameObject::Create("Canvas");
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>();
        return go;
    }
    // The rectangle counts up from the bottom-left while image rows count down from the top. On a
    // 200 high surface {10, 10, 41, 23} covers columns 10 to 50 and rows 167 to 189.
    static Image* UiImage(GameObject* parent, UiRect r, Color color) {
        Image* image = testing_support::PlaceRect("Image", parent, r)->AddComponent<Image>();
        image->color = color;
        return image;
    }
    // The pixel (from the top-left) where a world point shows.
    static std::pair<int, int> PixelOf(const Camera& c, Vector3 world, const RgbaImage& img) {
        Vector3 s = c.WorldToScreenPoint(world);
        // Screen points have y going up, image rows go down. With a height of 200, a screen y of
        // 0.5 becomes row 199, the lowest one.
        return {static_cast<int>(s.x), img.height - 1 - static_cast<int>(s.y)};
    }
    // Nothing is clamped here, so the world point has to lie inside the camera's view.
    Rgb At(const Camera& c, Vector3 world, const RgbaImage& img) {
        auto [x, y] = PixelOf(c, world, img);
        return Pixel(img, x, y);
    }
    // A black view turned white under a half blur: half, then three quarters of the way.
    MotionBlur* ExpectBlurBlendsTowardWhite() {
        // The black frame fills the history first. With a blur of 0.5 the next white frame shows
        // 0.5 * 0 + 0.5 * 1 = 0.5, and the one after it 0.5 * 0.5 + 0.5 * 1 = 0.75. The samples at
        // (80, 50) need a surface larger than that. The blur is returned so that the caller can go
        // on with it.
        Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::Black());
        MotionBlur* blur = cam->gameObject().AddComponent<MotionBlur>();
        blur->blurAmount = 0.5f;
        Frame();
        cam->backgroundColor = Color::White();
        EXPECT_NEAR(Pixel(Frame(), 80, 50).Luma(), 0.5f, 0.05f);
        EXPECT_NEAR(Pixel(Frame(), 80, 50).Luma(), 0.75f, 0.05f);
        return blur;
    }

    std::unique_ptr<Engine> engine;
    Window* window = nullptr;
    std::string error;
    // Read inside Open, so a change counts only for a later Open; tests that want another level
    // for the current engine set it on the render module.
    int quality = QualitySettings::kHigh;
};

// A macro and not a method because GTEST_SKIP returns from the function it stands in, which has to
// be the test body itself. The do-while makes it one statement that takes a semicolon.
#define OPEN_OR_SKIP(...)                                   \
    do {                                                    \
        if (!Open(__VA_ARGS__)) {                           \
            GTEST_SKIP() << "no GL context: " << error;     \
        }                                                   \
    } while (0)

TEST_F(GlRenderTest, DemoRangeShowsSkyGroundAndTargetsAndMatchesItsStoredImage) {
    OPEN_OR_SKIP(640, 400, WINDOW_TEST_ASSETS);
    ASSERT_TRUE(engine->LoadNow("RenderDemo"));
    // The stored image is written from this same sixth frame, so another frame count here would
    // need a new stored image too.
    RgbaImage img = Frame(6);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 400);

    // Blue sky along the top, between the interface panels; grass or sand along the bottom.
    Rgb sky = Mean(img, 0.40f, 0.02f, 0.60f, 0.08f);
    EXPECT_GT(sky.b, 0.55f);
    EXPECT_GT(sky.b, sky.r + 0.1f);
    Rgb ground = Mean(img, 0.35f, 0.90f, 0.65f, 0.97f);
    EXPECT_GT(ground.g, ground.b + 0.05f);
    EXPECT_GT(ground.r, ground.b);

    // Not a flat picture: brightness varies over the frame.
    float sum = 0, sum2 = 0;
    for (int y = 0; y < img.height; y += 2)
        for (int x = 0; x < img.width; x += 2) {
            float l = Pixel(img, x, y).Luma();
            sum += l, sum2 += l * l;
        }
    // Every second pixel in both directions is sampled: 320 * 200 = 64000 of the 640 by 400 frame.
    float n = static_cast<float>((img.width / 2) * (img.height / 2));
    EXPECT_GT(std::sqrt(sum2 / n - (sum / n) * (sum / n)), 0.1f);

    // The red rings of the round target show where the target is.
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto [tx, ty] = PixelOf(*cam, {4.2f, 1.7f, 22.0f}, img);
    // Counts clearly red pixels in a box of 25 by 25 around the target's centre. More than 20 of
    // 625 is enough, as the rings fill only a part of it.
    int red = 0;
    for (int y = ty - 12; y <= ty + 12; ++y)
        for (int x = tx - 12; x <= tx + 12; ++x) {
            Rgb p = Pixel(img, x, y);
            if (p.r > 0.55f && p.g < 0.35f && p.b < 0.35f) ++red;
        }
    EXPECT_GT(red, 20) << "no target at " << tx << ", " << ty;

    std::string shot = std::string(WINDOW_TEST_OUTPUT) + "/render_demo.png";
    // No step lies between Frame and Screenshot, so both show the same frame and the file read
    // back must match it byte for byte.
    ASSERT_TRUE(Backend().Screenshot(shot));
    RgbaImage back = ReadPng(shot);
    ASSERT_EQ(back.width, img.width);
    EXPECT_EQ(back.pixels, img.pixels);

    // The software rasterizer draws the same frame every time; allow for other CPUs' rounding.
    std::string reference = std::string(WINDOW_TEST_ASSETS) + "/render_demo_reference.png";
    // With the variable set, the current frame becomes the stored image, so the comparison below
    // then holds the frame against itself.
    if (std::getenv("STEADYAIM_UPDATE_RENDER_REFERENCE")) {
        ASSERT_TRUE(WritePng(reference, img));
    }
    RgbaImage ref = ReadPng(reference);
    ASSERT_EQ(ref.width, img.width) << "no stored image " << reference
                                    << "; set STEADYAIM_UPDATE_RENDER_REFERENCE=1 to write it";
    ASSERT_EQ(ref.height, img.height);
    double diff = 0;
    int far = 0;
    // Four bytes per pixel, of which alpha is left out. Two limits work together: the mean
    // difference catches a slight change over the whole frame, the count of pixels with a channel
    // more than 48 of 255 off catches a strong change in a small area. For 640 by 400 pixels, 2
    // percent is 5120.
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        int m = 0;
        for (size_t c = 0; c < 3; ++c) {
            int d = std::abs(static_cast<int>(img.pixels[i + c]) - static_cast<int>(ref.pixels[i + c]));
            diff += d;
            m = std::max(m, d);
        }
        if (m > 48) ++far;
    }
    double pixels = static_cast<double>(img.width) * img.height;
    EXPECT_LT(diff / (pixels * 3), 3.0) << "mean difference from " << reference << " (see " << shot << ")";
    EXPECT_LT(far / pixels, 0.02) << "share of pixels far from " << reference << " (see " << shot << ")";
}

TEST_F(GlRenderTest, TheSunCastsShadows) {
    OPEN_OR_SKIP(320, 200);
    // For each unit it falls, the light moves 0.15 along z. The box's centre is 3 above the
    // ground, so its shadow is centred 3 * 0.15 = 0.45 further on, at z 10.45, which is where
    // underBox lies.
    Env().sunDirection = Vector3{0, -1, 0.15f}.Normalized();
    Env().ambientLight = {0.3f, 0.3f, 0.3f};
    // Looking down at 45 degrees from a height of 10, the camera sees underBox below the box: its
    // line of sight is at a height of about 1.4 when it reaches the box's front at z 9, and the
    // box's underside is at 2.
    Camera* cam = AddCamera({0, 10, 0}, {45, 0, 0}, CameraClearFlags::SolidColor);
    AddMesh(MeshShape::Plane, {60, 1, 60}, {0, 0, 10}, {0.8f, 0.8f, 0.8f});
    AddMesh(MeshShape::Box, {2, 2, 2}, {0, 3, 10}, {0.8f, 0.2f, 0.2f});
    Vector3 underBox{0, 0, 10.45f}, open{6, 0, 10};
    RgbaImage img = Frame();
    float shade = At(*cam, underBox, img).Luma(), lit = At(*cam, open, img).Luma();
    EXPECT_LT(shade, lit * 0.6f) << "shadow " << shade << " lit " << lit;

    // The same two points again without shadows: they must now be about equally bright, which
    // shows that the difference above came from the shadow and not from the angle or the box's
    // colour.
    Env().sunShadows = LightShadows::None;
    img = Frame();
    EXPECT_NEAR(At(*cam, underBox, img).Luma(), At(*cam, open, img).Luma(), 0.03f);
}

TEST_F(GlRenderTest, FogTurnsDistantThingsIntoFog) {
    OPEN_OR_SKIP(320, 200);
    Env().fog = true;
    Env().fogMode = FogMode::Linear;
    // Linear fog is absent up to 20 and complete from 60 on. The near box's front at z 9 keeps its
    // green, the far one's at z 198 takes on the fog colour entirely.
    Env().fogStartDistance = 20;
    Env().fogEndDistance = 60;
    Env().fogColor = {0.8f, 0.6f, 0.2f};
    // The background is black, so the fog colour found at the far point can only come from the
    // fogged box.
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor);
    AddMesh(MeshShape::Box, {2, 2, 2}, {-1.5f, 0, 10}, {0.1f, 0.9f, 0.1f});
    AddMesh(MeshShape::Box, {40, 40, 4}, {25, 0, 200}, {0.9f, 0.1f, 0.1f});
    RgbaImage img = Frame();
    Rgb near = At(*cam, {-1.5f, 0, 9}, img), far = At(*cam, {25, 0, 198}, img);
    EXPECT_GT(near.g, near.r + 0.2f);
    EXPECT_NEAR(far.r, 0.8f, 0.03f);
    EXPECT_NEAR(far.g, 0.6f, 0.03f);
    EXPECT_NEAR(far.b, 0.2f, 0.03f);
}

TEST_F(GlRenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    OPEN_OR_SKIP(200, 100);
    Camera* a = AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {0, 0, 1, 1});
    Camera* b = AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {1, 0, 0, 1});
    // The right half of the 200 wide surface, columns 100 to 199: the sample at 180 lies in it,
    // the one at 20 outside.
    b->rect = {0.5f, 0, 0.5f, 1};
    b->depth = 1;
    RgbaImage img = Frame();
    EXPECT_GT(Pixel(img, 20, 50).b, 0.95f);
    EXPECT_GT(Pixel(img, 180, 50).r, 0.95f);
    EXPECT_LT(Pixel(img, 180, 50).b, 0.05f);
    a->depth = 2;  // now drawn last, over all of b
    img = Frame();
    EXPECT_GT(Pixel(img, 180, 50).b, 0.95f);
}

TEST_F(GlRenderTest, MotionBlurKeepsPartOfThePreviousFrames) {
    OPEN_OR_SKIP(160, 100);
    MotionBlur* blur = ExpectBlurBlendsTowardWhite();
    // With the blur still on, the third white frame would reach only 0.875; above 0.98 means that
    // no earlier frame is mixed in any more.
    blur->SetEnabled(false);
    EXPECT_GT(Pixel(Frame(), 80, 50).Luma(), 0.98f);
}

TEST_F(GlRenderTest, InterfaceDrawsOverTheScene) {
    OPEN_OR_SKIP(320, 200);
    AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {0, 0, 1, 1});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* veil = GameObject::Create("Veil", &canvas->transform);
    auto* rt = veil->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the veil over the whole canvas. Half
    // transparent red over the blue background then gives 0.5 red and 0.5 blue.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    veil->AddComponent<Image>()->color = {1, 0, 0, 0.5f};
    GameObject* label = GameObject::Create("Label", &canvas->transform);
    auto* lrt = label->AddComponent<RectTransform>();
    // Anchors and pivot in the bottom-left corner put the 300 by 60 label on rows 140 to 199, the
    // area scanned for white below. The veil's sample at (300, 20) lies clear of it.
    lrt->anchorMin = lrt->anchorMax = lrt->pivot = {0, 0};
    lrt->sizeDelta = {300, 60};
    Text* text = label->AddComponent<Text>();
    text->text = "HELLO";
    text->fontSize = 48;
    RgbaImage img = Frame();
    Rgb veiled = Pixel(img, 300, 20);
    EXPECT_NEAR(veiled.r, 0.5f, 0.03f);
    EXPECT_NEAR(veiled.b, 0.5f, 0.03f);
    // The veiled background has a brightness of only about 0.2, so pixels above 0.9 come from the
    // glyphs.
    int white = 0;
    for (int y = 140; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (Pixel(img, x, y).Luma() > 0.9f) ++white;
    EXPECT_GT(white, 200) << "the label drew no glyphs";
}

TEST_F(GlRenderTest, APictureReadFromAFileShowsUprightWithItsTransparency) {
    OPEN_OR_SKIP(320, 200);
    AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {0, 0, 1, 1});
    // Top row first: red on top, green below, the right half see-through.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            rgba.insert(rgba.end(), {uint8_t(y < 10 ? 255 : 0), uint8_t(y < 10 ? 0 : 255), 0, uint8_t(x < 20 ? 255 : 0)});
    const std::string file = std::string(WINDOW_TEST_OUTPUT) + "/picture.png";
    {
        const std::string bytes = EncodePicture(40, 20, rgba, PictureFormat::Png);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before LoadPicture opens it.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string why;
    auto picture = LoadPicture(file, why);
    ASSERT_NE(picture, nullptr) << why;
    // The 40 by 20 picture is stretched over the whole surface, so its colour borders fall at half
    // the width and half the height. The boxes measured below stay 5 percent away from them, where
    // filtering could mix colours.
    UiImage(MakeCanvas(), {0, 0, 320, 200}, Color::White())->picture = picture;
    RgbaImage img = Frame();
    const Rgb top = Mean(img, 0.05f, 0.05f, 0.45f, 0.45f), bottom = Mean(img, 0.05f, 0.55f, 0.45f, 0.95f);
    const Rgb clear = Mean(img, 0.55f, 0.05f, 0.95f, 0.95f);
    EXPECT_GT(top.r, 0.9f);
    EXPECT_LT(top.g, 0.1f);
    EXPECT_GT(bottom.g, 0.9f);
    EXPECT_LT(bottom.r, 0.1f);
    EXPECT_GT(clear.b, 0.9f) << "the see-through half shows what is behind it";
    EXPECT_LT(clear.r + clear.g, 0.1f);
}

TEST_F(GlRenderTest, ASlotCameraDrawsAtTheSlotsPlaceInTheInterface) {
    OPEN_OR_SKIP(320, 200);
    AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {0, 1, 0, 1});
    GameObject* canvas = MakeCanvas();
    UiImage(canvas, {0, 0, 320, 200}, {1, 0, 0, 1});  // the page
    // Counted from the bottom-left, the slot covers columns 80 to 239 and heights 50 to 149. It is
    // created after the page and before the white image, and that order decides what covers what.
    CameraSlot* slot = testing_support::PlaceRect("Slot", canvas, {80, 50, 160, 100})->AddComponent<CameraSlot>();
    Camera* stand = AddCamera({0, -50, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {0, 0, 1, 1});
    // Takes back the tag set by AddCamera, leaving the first camera as the only main one.
    stand->gameObject().SetTag("Untagged");
    stand->interfaceSlot = slot;
    UiImage(canvas, {160, 50, 80, 50}, Color::White());  // over the slot's bottom-right quarter
    RgbaImage img = Frame();
    // Points from the bottom-left, read from the top-left.
    Rgb page = Pixel(img, 20, 199 - 100), picture = Pixel(img, 120, 199 - 125), over = Pixel(img, 200, 199 - 75);
    EXPECT_GT(page.r, 0.95f);
    EXPECT_LT(page.g + page.b, 0.05f) << "the page covers the screen's camera";
    EXPECT_GT(picture.b, 0.95f);
    EXPECT_LT(picture.r + picture.g, 0.05f) << "the slot camera clears its rectangle";
    EXPECT_GT(over.Luma(), 0.95f) << "what comes after the slot covers its picture";
}

TEST_F(GlRenderTest, ASlotCameraClearingOnlyDepthShowsThePageAroundItsModelInsideItsMasks) {
    OPEN_OR_SKIP(320, 200);
    GameObject* canvas = MakeCanvas();
    UiImage(canvas, {0, 0, 320, 200}, {1, 0, 0, 1});
    // The masked panel ends at column 200 while the slot inside it goes on to 240, so column 220
    // is in the slot but cut off by the mask.
    GameObject* panel = testing_support::PlaceRect("Panel", canvas, {0, 0, 200, 200});
    panel->AddComponent<RectMask2D>();
    CameraSlot* slot = testing_support::PlaceRect("Slot", panel, {80, 50, 160, 100})->AddComponent<CameraSlot>();
    Camera* stand = AddCamera({0, -50, 0}, {0, 0, 0}, CameraClearFlags::DepthOnly);
    stand->interfaceSlot = slot;
    // The model has green in it and the page has none, so the green channel tells the two apart at
    // each sample.
    AddMesh(MeshShape::Box, {20, 1, 1}, {0, -50, 5}, {1, 1, 0});  // a bar across the whole slot
    RgbaImage img = Frame();
    Rgb model = Pixel(img, 160, 199 - 100), beside = Pixel(img, 90, 199 - 60), cut = Pixel(img, 220, 199 - 100);
    EXPECT_GT(model.g, 0.3f) << "the model in the middle of the slot";
    EXPECT_GT(beside.r, 0.95f);
    EXPECT_LT(beside.g + beside.b, 0.05f) << "the page shows around the model";
    EXPECT_GT(cut.r, 0.95f);
    EXPECT_LT(cut.g + cut.b, 0.05f) << "the mask cuts the picture";

    slot->gameObject().SetActive(false);
    Rgb hidden = Pixel(Frame(), 160, 199 - 100);
    EXPECT_GT(hidden.r, 0.95f);
    EXPECT_LT(hidden.g, 0.05f) << "a hidden slot shows no picture";
}

TEST_F(GlRenderTest, AnOffscreenWindowOnlyLogsTheAddressesItIsAskedToOpen) {
    OPEN_OR_SKIP(64, 64);
    std::vector<std::string> lines;
    Debug::SetQuiet(true);
    // The sink holds a reference to lines, so it is removed again before lines goes out of scope.
    // Each line is copied, as a view need not outlast the call.
    Debug::SetSink([&](bool, std::string_view line) { lines.emplace_back(line); });
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    Debug::SetSink(nullptr);
    Debug::SetQuiet(false);
    // Comparing the whole list also makes sure that nothing else was logged.
    EXPECT_EQ(lines, std::vector<std::string>{"open url: https://example.com/"});
}

TEST_F(GlRenderTest, TrailsParticlesAndBillboardsShow) {
    OPEN_OR_SKIP(320, 200);
    Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, Color::Black());
    GameObject* bullet = GameObject::Create("Bullet");
    TrailRenderer* trail = bullet->AddComponent<TrailRenderer>();
    trail->startWidth = trail->endWidth = 0.4f;
    trail->startColor = trail->endColor = Color::White();
    // One step per position lets the trail pick up each place. The bullet ends at x 3, so the
    // sample at x -1 lies on the path behind it.
    for (int i = 0; i <= 6; ++i) {
        bullet->transform.SetPosition({-3.0f + static_cast<float>(i), 1.5f, 10});
        engine->Step(1.0f / 60.0f);
    }
    GameObject* burst = GameObject::Create("Burst");
    burst->transform.SetPosition({0, -2, 10});
    ParticleSystem* ps = burst->AddComponent<ParticleSystem>();
    ps->kind = ParticleKind::Dust;
    ps->startSpeed = 0.5f;
    // Without gravity and with a low start speed the dust is still around its source when the
    // frame is read.
    ps->gravityModifier = 0;
    ps->startSize = 0.4f;
    ps->color = Color::White();
    GameObject* pointer = GameObject::Create("Pointer");
    pointer->transform.SetPosition({3, -1, 10});
    SpriteBillboard* sprite = pointer->AddComponent<SpriteBillboard>();
    sprite->sprite = "circle";
    sprite->color = {0, 1, 0, 1};
    RgbaImage img = Frame();
    EXPECT_GT(At(*cam, {-1.0f, 1.5f, 10}, img).Luma(), 0.5f) << "trail";
    EXPECT_GT(At(*cam, {0, -2, 10}, img).Luma(), 0.2f) << "particles";
    Rgb green = At(*cam, {3, -1, 10}, img);
    EXPECT_GT(green.g, 0.9f) << "billboard";
    EXPECT_LT(green.r, 0.1f);
    EXPECT_LT(At(*cam, {-3, -3, 10}, img).Luma(), 0.02f) << "background";
}

TEST_F(GlRenderTest, PointLightsLightTheirSurroundings) {
    OPEN_OR_SKIP(320, 200);
    // Sun, ambient light and sky are all put out, so any brightness on the ground comes from the
    // lamp.
    Env().sunIntensity = 0;
    Env().ambientLight = Color::Black();
    Env().skyTopColor = Env().skyBottomColor = Color::Black();
    Camera* cam = AddCamera({0, 4, 0}, {30, 0, 0}, CameraClearFlags::SolidColor);
    AddMesh(MeshShape::Plane, {40, 1, 40}, {0, 0, 10}, Color::White());
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform.SetPosition({0, 0.5f, 8});
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    // The lamp hangs 0.5 above the bright sample, while the dark one at z 13 is about 5 away,
    // beyond the range of 3.
    light->range = 3;
    light->intensity = 2;
    RgbaImage img = Frame();
    EXPECT_GT(At(*cam, {0, 0, 8}, img).Luma(), 0.5f);
    EXPECT_LT(At(*cam, {0, 0, 13}, img).Luma(), 0.02f);
}

TEST_F(GlRenderTest, ShadersRunOnOpenGlEs) {
    OPEN_OR_SKIP(320, 200, WINDOW_TEST_ASSETS, true);
    // Asking for OpenGL ES is only a preference: Open can succeed with a desktop context, which
    // would prove nothing here.
    if (!window->IsGles()) {
        GTEST_SKIP() << "the driver gave no OpenGL ES context";
    }
    ASSERT_TRUE(engine->LoadNow("RenderDemo"));
    RgbaImage img = Frame(2);
    Rgb sky = Mean(img, 0.40f, 0.02f, 0.60f, 0.08f);
    EXPECT_GT(sky.b, 0.55f);
    Rgb ground = Mean(img, 0.35f, 0.90f, 0.65f, 0.97f);
    EXPECT_GT(ground.g, ground.b);
}

TEST_F(GlRenderTest, ScreenSizeFollowsTheDrawable) {
    OPEN_OR_SKIP(300, 150);
    // Open gave the input module the requested size; the drawable can differ from it, for instance
    // on a scaled display, and both modules have to follow the drawable.
    EXPECT_EQ(RenderModule::Of(*engine).ScreenWidth(), window->DrawableWidth());
    EXPECT_EQ(engine->GetModule<InputModule>()->State().ScreenWidth(), window->DrawableWidth());
    EXPECT_EQ(Frame().width, window->DrawableWidth());
    EXPECT_EQ(WindowModule::Find(*engine), window);
}

// The 3D view at half scale and then at full scale, under the same interface.
TEST_F(GlRenderTest, TheViewDrawsAtItsResolutionScaleUnderAFullSizeInterface) {
    // Renders the same scene in an engine of its own and hands back the picture and the scale in
    // use, both taken before the engine is destroyed. The variable is cleared right after Open,
    // whatever the outcome, so that it does not reach later tests.
    auto frameAt = [&](const char* scale, RgbaImage& img, float& drawnAt) {
        setenv("STEADYAIM_RESOLUTION_SCALE", scale, 1);
        bool opened = Open(320, 200);
        unsetenv("STEADYAIM_RESOLUTION_SCALE");
        if (!opened) return false;
        // Has to come after Open, which sets the fixture's own quality level.
        RenderModule::Of(*engine).SetQualityLevel(QualitySettings::kLow);
        Camera* cam = AddCamera({0, 0, 0}, {0, 0, 0}, CameraClearFlags::SolidColor, {0, 0, 1, 1});
        (void)cam;
        AddMesh(MeshShape::Box, {3.1f, 2.3f, 1}, {0.13f, 0.07f, 10}, Color::White());
        GameObject* canvas = MakeCanvas();
        UiImage(canvas, {10, 10, 41, 23}, {1, 0, 0, 1});  // a red label in the bottom-left
        img = Frame(2);
        drawnAt = QualitySettings::ResolutionScale();
        engine.reset();
        return true;
    };
    RgbaImage half, full;
    float halfScale = 0, fullScale = 0;
    if (!frameAt("0.5", half, halfScale)) GTEST_SKIP() << "no GL context: " << error;
    // The first run got a context, so a failure of the second is a real failure and not a reason
    // to skip.
    ASSERT_TRUE(frameAt("1", full, fullScale));
    EXPECT_FLOAT_EQ(halfScale, 0.5f);
    EXPECT_FLOAT_EQ(fullScale, 1.0f);
    ASSERT_EQ(half.width, 320);
    ASSERT_EQ(half.height, 200) << "the frame keeps the surface's size";

    // The interface is drawn at full size over both: its edges are sharp and the same.
    for (int y = 200 - 33; y < 200 - 10; ++y)
        for (int x = 10; x < 51; ++x) ASSERT_EQ(half.At(x, y), full.At(x, y)) << "interface pixel " << x << ", " << y;
    // Column 10 is the label's first and column 9 the last one outside it, so any blur across the
    // edge would show in one of the two.
    Rgb inside = Pixel(half, 10, 199 - 10), outside = Pixel(half, 9, 199 - 10);
    EXPECT_GT(inside.r, 0.99f);
    EXPECT_LT(outside.r, 0.01f) << "no scaled-up softness at the label's edge";

    // The view at half scale shows the same picture, softer at the box's edges.
    int softHalf = 0, softFull = 0, differ = 0;
    // Starts at column 60 to keep clear of the label, which ends at 50 and has red of its own.
    for (int y = 0; y < 200; ++y)
        for (int x = 60; x < 320; ++x) {
            Rgb h = Pixel(half, x, y), f = Pixel(full, x, y);
            // The background has no red and the box is bright, so a middling red marks a pixel
            // where the two are mixed at an edge.
            auto soft = [](Rgb p) { return p.r > 0.1f && p.r < 0.6f; };
            softHalf += soft(h);
            softFull += soft(f);
            differ += std::abs(h.r - f.r) > 0.5f;
        }
    EXPECT_GT(softHalf, softFull) << "scaled up from fewer pixels";
    EXPECT_LT(differ, 320 * 2) << "the same box in the same place";
    Rgb middle = Pixel(half, 160, 100);
    EXPECT_GT(middle.Luma(), 0.5f) << "the box";
    EXPECT_GT(Pixel(half, 300, 20).b, 0.95f) << "the camera's background";
}

TEST_F(GlRenderTest, AMotionBlurredViewAtAReducedScaleKeepsPartOfThePreviousFrames) {
    setenv("STEADYAIM_RESOLUTION_SCALE", "0.5", 1);
    // Open is called directly because OPEN_OR_SKIP would return on failure before the variable is
    // cleared.
    bool opened = Open(160, 100);
    unsetenv("STEADYAIM_RESOLUTION_SCALE");
    if (!opened) GTEST_SKIP() << "no GL context: " << error;
    RenderModule::Of(*engine).SetQualityLevel(QualitySettings::kLow);
    ExpectBlurBlendsTowardWhite();
    EXPECT_FLOAT_EQ(QualitySettings::ResolutionScale(), 0.5f);
}

// The driver's program binaries are kept in the data folder's cache and a damaged one is
// rebuilt from source, saying so once.
TEST_F(GlRenderTest, ADamagedCachedProgramIsRebuiltWithOneLogLine) {
    std::string data = std::string(WINDOW_TEST_OUTPUT) + "/program_cache_data";
    // Starting with an empty folder means that the files found later were written by this run.
    std::filesystem::remove_all(data);
    Application::SetPersistentDataPath(data);
    std::filesystem::path dir = std::filesystem::path(data) / "cache" / "programs";
    OPEN_OR_SKIP(64, 64);
    Frame();
    engine.reset();
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(dir))
        for (const auto& f : std::filesystem::directory_iterator(dir)) files.push_back(f.path());
    if (files.empty()) {
        Application::SetPersistentDataPath(std::string(WINDOW_TEST_OUTPUT) + "/data");
        GTEST_SKIP() << "the driver offers no program binary format";
    }
    // A directory is listed in no fixed order; sorting makes the damaged file the same one on each
    // run.
    std::sort(files.begin(), files.end());
    {
        // Opening for reading and writing keeps the content, where writing alone would empty the
        // file. Only bytes 48 to 55 change and the rest stays.
        std::fstream f(files.front(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(48);
        f.write("damaged!", 8);
    }

    std::vector<std::string> lines;
    Debug::SetQuiet(true);
    // Keeps only lines that speak of a program, so other log output cannot upset the exact
    // comparison below.
    Debug::SetSink([&](bool, std::string_view line) {
        if (line.find("program") != std::string_view::npos) lines.emplace_back(line);
    });
    bool opened = Open(64, 64);
    if (opened) Frame();
    engine.reset();
    ASSERT_TRUE(opened) << error;
    // Exactly one line: the damaged file is named and the untouched ones load without a word.
    EXPECT_EQ(lines, std::vector<std::string>{"render: cached program " + files.front().string() +
                                              " is damaged or stale; rebuilt from source"});
    lines.clear();
    // A third start must be silent, which shows that the rebuilt program replaced the damaged file
    // in the cache.
    ASSERT_TRUE(Open(64, 64)) << error;
    Frame();
    engine.reset();
    Debug::SetSink(nullptr);
    Debug::SetQuiet(false);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(lines.empty()) << "rewritten: " << lines.front();
    // The suite sets the shared folder only once, so it has to be put back for the tests that
    // follow.
    Application::SetPersistentDataPath(std::string(WINDOW_TEST_OUTPUT) + "/data");
}

}  // namespace
