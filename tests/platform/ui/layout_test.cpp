/*
 * Places rects on a canvas and compares their pixel results with values worked out by hand.
 * Anchors, pivot, anchored position and size go in through RectTransform, the canvas turns units
 * into pixels by its scale factor, and ScreenRect, WorldPosition and Contains are read back, in
 * several tests again after the screen size has changed. The table drives one parameterised test
 * over the basic anchor layouts; the others cover nesting, scale and rotation, hit edges, scaler
 * modes, the setters and an image's fill amount.
 */
#include <cctype>
#include <cmath>

#include "ui_fixture.h"

using namespace ui_testing;

namespace {

struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Rects are x, y, width, height from the bottom-left. For "stretched with margins" the anchors
    // span 1280 x 800 and sizeDelta takes 20 and 40 off, giving 1260 x 760 centred at (640, 400),
    // so the corner is (10, 20).
    UiRect at1280x800;   // canvas scale 1
    // The height is 1080 / 1.5 = 720 units here, so the same row gives 680 units, or 1020 pixels,
    // and a y of 20 units, or 30 pixels.
    UiRect at1920x1080;  // canvas scale 1.5 (matching the width), 1280 x 720 canvas units
};

// Hand-computed: the canvas is laid out for 1280 x 800 and follows the screen width.
const RectCase kRectCases[] = {
    {"point anchor at the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100},
     {540, 350, 200, 100}, {810, 465, 300, 150}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
     {10, 20, 100, 50}, {15, 30, 150, 75}},
    {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50},
     {1170, 740, 100, 50}, {1755, 990, 150, 75}},
    {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40},
     {10, 20, 1260, 760}, {15, 30, 1890, 1020}},
    {"bar along the top", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 100},
     {0, 700, 1280, 100}, {0, 930, 1920, 150}},
    {"pivot at the top-left of a centred rect", {.5f, .5f}, {.5f, .5f}, {0, 1}, {0, 0}, {200, 100},
     {640, 300, 200, 100}, {960, 390, 300, 150}},
    {"left column stretched vertically and moved", {0, 0}, {0, 1}, {0, .5f}, {30, 10}, {100, -100},
     {30, 60, 100, 700}, {45, 90, 150, 930}},
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

// UiTest is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class RectLayout : public UiTest, public ::testing::WithParamInterface<RectCase> {};

}  // namespace

TEST_P(RectLayout, ScreenRectMatchesTheHandComputedPixelsAtTwoScreenSizes) {
    const RectCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas", 0, 1280);
    GameObject* go = GameObject::Create("E", &canvas->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;

    ExpectRectNear(rt->ScreenRect(), c.at1280x800, "1280x800");
    ui.SetScreenSize(1920, 1080);
    ExpectRectNear(rt->ScreenRect(), c.at1920x1080, "1920x1080");

    // The pivot on the screen, and the corners in their documented order.
    UiRect r = c.at1920x1080;
    Vector3 pivot = rt->WorldPosition();
    EXPECT_NEAR(pivot.x, r.x + c.pivot.x * r.width, 1e-3f);
    EXPECT_NEAR(pivot.y, r.y + c.pivot.y * r.height, 1e-3f);
    auto corners = rt->GetWorldCorners();
    const Vector2 want[4] = {r.Min(), {r.XMin(), r.YMax()}, r.Max(), {r.XMax(), r.YMin()}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, want[i].x, 1e-3f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, want[i].y, 1e-3f) << "corner " << i;
    }
    EXPECT_TRUE(rt->Contains(r.Center()));
    EXPECT_FALSE(rt->Contains({r.XMax() + 1, r.Center().y}));
}

// GoogleTest wants unique test names without spaces or punctuation, so "bottom-left corner"
// becomes bottom_left_corner. The cast matters because isalnum is undefined for negative char
// values.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kRectCases), [](const auto& tp) {
    std::string n = tp.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST_F(UiTest, NestedRectsLayOutInTheirParentsRect) {
    GameObject* canvas = MakeCanvas("Canvas", 0, 1280);
    GameObject* panel = GameObject::Create("Panel", &canvas->transform);
    auto* p = panel->AddComponent<RectTransform>();
    p->sizeDelta = {400, 300};
    GameObject* quarter = GameObject::Create("Quarter", &panel->transform);
    auto* q = quarter->AddComponent<RectTransform>();
    // The anchors cover the right half and the lower half of the panel, and a zero sizeDelta adds
    // nothing, so the rect is exactly 200 x 150, starting at the panel's middle, x = 640.
    q->anchorMin = {.5f, 0};
    q->anchorMax = {1, .5f};
    q->sizeDelta = {0, 0};

    ExpectRectNear(p->ScreenRect(), {440, 250, 400, 300}, "panel at 1280x800");
    ExpectRectNear(q->ScreenRect(), {640, 250, 200, 150}, "quarter at 1280x800");
    ui.SetScreenSize(1920, 1080);
    ExpectRectNear(p->ScreenRect(), {660, 315, 600, 450}, "panel at 1920x1080");
    ExpectRectNear(q->ScreenRect(), {960, 315, 300, 225}, "quarter at 1920x1080");
}

TEST_F(UiTest, TransformScaleAndRotationApplyAboutThePivot) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = GameObject::Create("Badge", &canvas->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 50};
    go->transform.SetLocalScale({2, 2, 1});
    GameObject* corner = MakeRect("Corner", go, {0, 0, 10, 10});

    ExpectRectNear(rt->ScreenRect(), {540, 350, 200, 100}, "scaled about the centre");
    ExpectRectNear(corner->GetComponent<RectTransform>()->ScreenRect(), {540, 350, 20, 20}, "child of a scaled rect");
    EXPECT_TRUE(rt->Contains({545, 355}));

    // The 200 x 100 rect turns about its centre (640, 400) and becomes 100 x 200, from (590, 300)
    // to (690, 500). That takes in (640, 490) and leaves out (730, 400), which lay inside before.
    go->transform.SetLocalEulerAngles({0, 0, 90});
    ExpectRectNear(rt->ScreenRect(), {590, 300, 100, 200}, "turned a quarter");
    EXPECT_TRUE(rt->Contains({640, 490}));
    EXPECT_FALSE(rt->Contains({730, 400})) << "the long side now runs up the screen";

    go->transform.SetLocalScale({0, 0, 1});
    EXPECT_FALSE(rt->Contains({640, 400})) << "a rect scaled to nothing contains nothing";
}

TEST_F(UiTest, ContainsIsHalfOpenSoNeighboursNeverShareAPoint) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Covers 100 up to but not including 150 on both axes, so a neighbour starting at 150 owns
    // that edge alone.
    auto* rt = MakeRect("E", canvas, {100, 100, 50, 50})->GetComponent<RectTransform>();
    struct {
        Vector2 p;
        bool inside;
    } cases[] = {{{100, 100}, true}, {{149.9f, 149.9f}, true}, {{150, 125}, false},
                 {{125, 150}, false}, {{99.9f, 120}, false}};
    for (const auto& c : cases) EXPECT_EQ(rt->Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
}

TEST_F(UiTest, CanvasScaleFactorFollowsTheScalerMode) {
    struct Case {
        const char* name;
        ScaleMode mode;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        float screenW, screenH;
        float expected;
    } cases[] = {
        {"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1920, 1080, 2.0f},
        {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1920, 1080, 1.5f},
        {"match height", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1920, 1080, 1.35f},
        {"half way, in log space", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, .5f, 1920,
         1080, std::sqrt(1.5f * 1.35f)},
        {"expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1920, 1080, 1.35f},
        {"shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 1920, 1080, 1.5f},
        {"smaller screen", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 640, 400, 0.5f},
    };
    GameObject* go = MakeCanvas("Canvas");
    auto* canvas = go->GetComponent<Canvas>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    // At 1920 x 1080 the width ratio is 1.5 and the height ratio 1.35. Expand takes the smaller
    // and Shrink the larger, and a match of 0.5 gives their geometric mean, about 1.423.
    scaler->referenceResolution = {1280, 800};
    scaler->scaleFactor = 2;
    for (const Case& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(canvas->ScaleFactor(c.screenW, c.screenH), c.expected, 1e-4f) << c.name;
    }
    scaler->SetEnabled(false);
    EXPECT_EQ(canvas->ScaleFactor(1920, 1080), 1.0f) << "a disabled scaler leaves pixels as units";
}

TEST_F(UiTest, SetWorldPositionPutsThePivotOnThePixel) {
    GameObject* canvas = MakeCanvas("Canvas", 0, 1280);
    ui.SetScreenSize(1920, 1080);
    GameObject* go = GameObject::Create("Marker", &canvas->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->SetWorldPosition({300, 200, 0});
    Vector3 p = rt->WorldPosition();
    EXPECT_NEAR(p.x, 300, 1e-3f);
    EXPECT_NEAR(p.y, 200, 1e-3f);
    // Pixel 300 / 1.5 is unit 200, and the anchor is at the right edge, 1280, so the offset is
    // -1080; y works the same way with the canvas's 720 units of height.
    EXPECT_NEAR(rt->anchoredPosition.x, 200 - 1280, 1e-3f) << "canvas units from the top-right anchor";
    EXPECT_NEAR(rt->anchoredPosition.y, 200 / 1.5f - 720, 1e-3f);
}

TEST_F(UiTest, OffsetsAndSizeWithCurrentAnchorsEditTheEdges) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = GameObject::Create("Panel", &canvas->transform);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {.25f, .75f};
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // The edges are offset from their own anchors: 1280 - 10 - 30 = 1240 wide and 800 - 20 - 40 =
    // 740 high, whatever the off-centre pivot.
    ExpectRectNear(rt->ScreenRect(), {10, 20, 1240, 740}, "offsets");

    rt->anchorMin = {0, .5f};
    rt->anchorMax = {1, .5f};
    // Axis 0 is the width and 1 the height. The width is still stretched over 1280 units, so
    // reaching 300 needs a sizeDelta of -980, while the height has no span and takes 60 directly.
    rt->SetSizeWithCurrentAnchors(0, 300);
    rt->SetSizeWithCurrentAnchors(1, 60);
    EXPECT_NEAR(rt->ScreenRect().width, 300, 1e-3f);
    EXPECT_NEAR(rt->ScreenRect().height, 60, 1e-3f);
}

TEST_F(UiTest, ImageFillAmountIsClampedToZeroToOne) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* image = MakeImage("Bar", canvas, {0, 0, 10, 10})->GetComponent<Image>();
    struct {
        float set, read;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.7f, 1}};
    for (const auto& c : cases) {
        // Values beyond either end are pulled to it, -0.5 to 0 and 1.7 to 1, and those within come
        // back exact.
        image->SetFillAmount(c.set);
        EXPECT_EQ(image->FillAmount(), c.read) << c.set;
    }
}
