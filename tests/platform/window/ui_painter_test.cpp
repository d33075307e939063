// The interface's draw list as triangles: images of every type, texts, camera slots, clipping
// and the pressed and dimmed looks of selectables.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/draw/ui_painter.h"
#include "ui_rects.h"

namespace {

using namespace engine;
using namespace engine::uidraw;

// Gives each test an 800 by 600 screen with one root canvas. A test places components under the
// canvas, calls Paint and examines the triangles and batches that come back.
class UiPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        ui.SetScreenSize(800, 600);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
    }

    GameObject* Rect(const std::string& name, GameObject* parent, UiRect r) {
        return testing_support::PlaceRect(name, parent, r);
    }
    // Without a parent the image goes directly under the test's canvas. Images painted from one
    // canvas appear in the geometry in the order they were made.
    Image* MakeImage(UiRect r, const std::string& sprite, ImageType type = ImageType::Simple, GameObject* parent = nullptr) {
        Image* img = Rect("Image", parent ? parent : canvas, r)->AddComponent<Image>();
        img->sprite = sprite;
        img->type = type;
        return img;
    }
    // Each call asks for the draw list again and fills new geometry, so a test can change a
    // component and paint once more to compare.
    UiGeometry Paint() {
        UiGeometry g;
        UiPainter(SpriteAtlas::Shared(), fonts).Paint(ui.DrawList(), g);
        return g;
    }
    // first and count are positions in the index list. A quad takes six, so (12, 6) selects the
    // third one. An empty range gives a negative size, so check that something was drawn first.
    static UiRect Bounds(const UiGeometry& g, size_t first, size_t count) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = first; i < first + count; ++i) {
            const UiVertex& v = g.vertices[g.indices[i]];
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static UiRect AllBounds(const UiGeometry& g) { return Bounds(g, 0, g.indices.size()); }

    Engine engine;
    // Members are initialized in the order they are declared, so engine has to stay above this
    // reference, which is obtained from it.
    UiModule& ui = UiModule::For(engine);
    FontCache fonts;
    GameObject* canvas = nullptr;
};

TEST_F(UiPainterTest, SimpleImageIsOneQuadWithPremultipliedColour) {
    Image* img = MakeImage({100, 50, 200, 80}, "coin");
    img->color = {1, 0.5f, 0, 0.5f};
    UiGeometry g = Paint();
    ASSERT_EQ(g.indices.size(), 6u);
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_EQ(g.batches[0].texture, SpriteAtlas::Shared().Find("coin")->page);
    EXPECT_EQ(AllBounds(g), (UiRect{100, 50, 200, 80}));
    // Premultiplied RGBA8, red low: (0.5, 0.25, 0, 0.5).
    EXPECT_EQ(g.vertices[0].color, 0x80004080u);
}

TEST_F(UiPainterTest, UnknownOrMissingSpritesDrawPlainRectangles) {
    MakeImage({0, 0, 50, 50}, "");
    MakeImage({60, 0, 50, 50}, "nothing by this name", ImageType::Sliced);
    UiGeometry g = Paint();
    // Two quads in all: the unknown sliced sprite has no borders to cut along, so it is not split
    // into nine.
    ASSERT_EQ(g.indices.size(), 12u);
    const SpriteInfo& white = SpriteAtlas::Shared().White();
    for (const UiVertex& v : g.vertices) {
        EXPECT_GE(v.u, white.u0 - 1e-6f);
        EXPECT_LE(v.u, white.u1 + 1e-6f);
    }
}

TEST_F(UiPainterTest, SlicedPanelsKeepTheirCorners) {
    const SpriteInfo& panel = *SpriteAtlas::Shared().Find("panel");
    MakeImage({10, 10, 300, 120}, "panel", ImageType::Sliced);
    UiGeometry g = Paint();
    // Three rows of three cells, with six indices each.
    ASSERT_EQ(g.indices.size(), 9u * 6u);
    EXPECT_EQ(AllBounds(g), (UiRect{10, 10, 300, 120}));
    // The first quad is the bottom-left corner, the border's size whatever the rect's size.
    EXPECT_EQ(Bounds(g, 0, 6), (UiRect{10, 10, panel.borderLeft, panel.borderBottom}));

    // Too small for both borders: they share the space and the middle row and column vanish.
    Image* small = MakeImage({400, 10, 40, 40}, "panel", ImageType::Sliced);
    small->fillCenter = false;
    // This paints both panels. The first still takes 54 indices, so the small one starts right
    // after them.
    g = Paint();
    size_t smallFirst = 9u * 6u;
    EXPECT_EQ(g.indices.size() - smallFirst, 4u * 6u);
    // The 40 units are split evenly, so each corner is 20 by 20 and only the four corners remain.
    EXPECT_EQ(Bounds(g, smallFirst, 6), (UiRect{400, 10, 20, 20}));
}

TEST_F(UiPainterTest, TiledImagesRepeatTheSpriteAtItsSize) {
    MakeImage({0, 0, 300, 100}, "coin", ImageType::Tiled);  // 128 px tiles: 3 by 1
    UiGeometry g = Paint();
    EXPECT_EQ(g.indices.size(), 3u * 6u);
    // Two whole tiles end at 256, so the third is cut to 300 - 256 = 44. The height is cut from
    // 128 to 100.
    EXPECT_EQ(Bounds(g, 12, 6), (UiRect{256, 0, 44, 100}));
}

TEST_F(UiPainterTest, FilledImagesDrawOnlyTheirShare) {
    Image* bar = MakeImage({0, 0, 400, 20}, "bar", ImageType::Filled);
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.25f);
    UiGeometry g = Paint();
    // A quarter of 400 is 100, measured from the left edge.
    EXPECT_EQ(AllBounds(g), (UiRect{0, 0, 100, 20}));
    bar->SetFillAmount(0);
    // An empty fill must give no triangles at all, not a quad without width.
    EXPECT_TRUE(Paint().indices.empty());
}

TEST_F(UiPainterTest, ScopeKeepsItsCircleAndBlacksOutTheSides) {
    MakeImage({0, 0, 800, 400}, "scope");  // stretched to a wide rect, without preserveAspect
    UiGeometry g = Paint();
    // Two side bars (the top and bottom ones are empty) and the square scope.
    ASSERT_EQ(g.indices.size(), 3u * 6u);
    // The circle needs a square, 400 by 400 here, centred in the rect. That leaves (800 - 400) / 2
    // = 200 on each side.
    EXPECT_EQ(Bounds(g, 0, 6), (UiRect{0, 0, 200, 400}));
    EXPECT_EQ(Bounds(g, 6, 6), (UiRect{600, 0, 200, 400}));
    EXPECT_EQ(Bounds(g, 12, 6), (UiRect{200, 0, 400, 400}));
    // Alpha is the high byte, so this is opaque black.
    EXPECT_EQ(g.vertices[g.indices[0]].color, 0xFF000000u);
}

TEST_F(UiPainterTest, PressedButtonsSinkAndDisabledOnesGoGrey) {
    Image* img = MakeImage({100, 100, 200, 60}, "button", ImageType::Sliced);
    img->color = {0.9f, 0.4f, 0.1f, 1};
    auto* button = img->gameObject().AddComponent<Button>();
    // The label's rect is relative to the button and covers it completely.
    Text* label = Rect("Label", &img->gameObject(), {0, 0, 200, 60})->AddComponent<Text>();
    label->text = "GO";
    label->raycastTarget = false;
    UiRect before = AllBounds(Paint());

    // The point is inside the button, which spans 100 to 300 across and 100 to 160 up.
    ui.PointerDown(0, {150, 120});
    ASSERT_TRUE(button->IsPressed());
    UiGeometry pressed = Paint();
    UiRect after = AllBounds(pressed);
    EXPECT_FLOAT_EQ(after.y, before.y - kPressedDrop);
    EXPECT_FLOAT_EQ(after.x, before.x);
    // Released before the button is disabled, so the pressed look does not mix with the grey one.
    ui.PointerUp(0, {150, 120});

    button->interactable = false;
    UiGeometry grey = Paint();
    // The button's image is drawn before its label, so the first vertex belongs to the image.
    uint32_t c = grey.vertices[0].color;
    int r = static_cast<int>(c & 0xFF), gch = static_cast<int>(c >> 8 & 0xFF), b = static_cast<int>(c >> 16 & 0xFF);
    // The plain orange has red 230, green 102 and blue 26, so red is 204 above blue and 128 above
    // green. Both gaps have to shrink a lot to pass.
    EXPECT_LT(std::abs(r - b), 60) << "a disabled orange button should read grey";
    EXPECT_LT(std::abs(r - gch), 40);
}

TEST_F(UiPainterTest, ASwitchedOffButtonThatKeepsItsLookShowsOnlyItsDisabledTint) {
    Image* img = MakeImage({100, 100, 200, 60}, "button", ImageType::Sliced);
    img->color = {0.9f, 0.4f, 0.1f, 1};
    auto* button = img->gameObject().AddComponent<Button>();
    button->colors.normalColor = {0.5f, 0.5f, 0.5f, 1};
    button->colors.disabledColor = Color::White();
    button->greyWhenOff = false;
    // The normal tint halves the red: 0.9 * 0.5 * 255 is about 115, against 230 once the button is
    // off.
    const uint32_t normal = Paint().vertices[0].color;
    button->interactable = false;
    const uint32_t off = Paint().vertices[0].color;
    EXPECT_EQ(off & 0xFF, 230u) << "the full orange: the white disabled tint, no greying";
    EXPECT_EQ(off >> 16 & 0xFF, 26u);
    EXPECT_LT(normal & 0xFF, off & 0xFF) << "the tint to press is the dimmer one";
}

TEST_F(UiPainterTest, ACameraSlotMarksItsPlaceInTheDrawOrderWithABatchOfItsOwn) {
    // Created first, but drawn last for its higher sorting order.
    GameObject* popups = GameObject::Create("Popups");
    popups->AddComponent<RectTransform>();
    popups->AddComponent<Canvas>()->sortingOrder = 1;
    // The popup uses the same texture as the card and is drawn right after it, so both end up in
    // the third batch.
    MakeImage({300, 300, 100, 100}, "", ImageType::Simple, popups);
    MakeImage({0, 0, 800, 600}, "");  // the page behind the picture
    auto* slot = Rect("Slot", canvas, {100, 100, 300, 200})->AddComponent<CameraSlot>();
    MakeImage({150, 150, 50, 50}, "");  // a card over it, of the same texture as the page

    UiGeometry g = Paint();
    ASSERT_EQ(g.batches.size(), 3u);
    EXPECT_EQ(g.batches[0].cameraSlot, nullptr);
    EXPECT_EQ(Bounds(g, g.batches[0].firstIndex, g.batches[0].indexCount), (UiRect{0, 0, 800, 600}));
    EXPECT_EQ(g.batches[1].cameraSlot, slot);
    // The slot adds no triangles. Its batch only records the point in the order where the camera's
    // picture belongs, between the page and the card.
    EXPECT_EQ(g.batches[1].indexCount, 0u);
    EXPECT_EQ(g.batches[1].firstIndex, g.batches[0].indexCount);
    EXPECT_EQ(g.batches[2].cameraSlot, nullptr);
    EXPECT_EQ(g.batches[2].firstIndex, g.batches[0].indexCount) << "the card does not join the page's batch";
    EXPECT_EQ(Bounds(g, g.batches[2].firstIndex, 6), (UiRect{150, 150, 50, 50}));
    EXPECT_EQ(Bounds(g, g.batches[2].firstIndex + 6, 6), (UiRect{300, 300, 100, 100})) << "then the popup";
}

TEST_F(UiPainterTest, TextUsesTheGlyphAtlasOnWholePixels) {
    // Checked here and not in SetUp, because the image tests need no font.
    if (!fonts.Loaded()) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    Text* t = Rect("Score", canvas, {100, 100, 300, 50})->AddComponent<Text>();
    t->text = "Score 120";
    t->fontSize = 24;
    t->alignment = TextAnchor::MiddleCenter;
    UiGeometry g = Paint();
    ASSERT_EQ(g.batches.size(), 1u);
    EXPECT_EQ(g.batches[0].texture, kGlyphTexture);
    EXPECT_EQ(g.indices.size(), 8u * 6u);  // the space draws nothing
    UiRect b = AllBounds(g);
    EXPECT_GT(b.x, 100);
    EXPECT_LT(b.XMax(), 400);
    // The tolerance is needed because the bounds follow the visible glyph quads, while centring
    // works with the line's layout size.
    EXPECT_NEAR(b.Center().x, 250, 3);
    EXPECT_NEAR(b.Center().y, 125, 4);
    for (const UiVertex& v : g.vertices) {
        // On whole pixels a glyph bitmap maps one texel to one pixel. At a fractional position
        // filtering would blur it.
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
    }
}

TEST_F(UiPainterTest, MasksClipAndBatchesFollowDrawOrder) {
    GameObject* mask = Rect("Mask", canvas, {50, 50, 100, 100});
    mask->AddComponent<RectMask2D>();
    MakeImage({0, 0, 300, 300}, "panel", ImageType::Simple, mask);
    MakeImage({400, 0, 50, 50}, "coin");
    UiGeometry g = Paint();
    // The images differ in clipping, so they cannot share a batch even if their sprites lie on the
    // same atlas page.
    ASSERT_EQ(g.batches.size(), 2u);
    EXPECT_TRUE(g.batches[0].clipped);
    // The clip is the mask's rect, not the larger image's, and it travels with the batch.
    EXPECT_EQ(g.batches[0].clip, (UiRect{50, 50, 100, 100}));
    EXPECT_FALSE(g.batches[1].clipped);
}

}  // namespace
