// Where a camera slot's picture goes: its pixel rect on a scaled canvas, the masks above it,
// and when it shows no picture at all.

#include <functional>

#include "ui_fixture.h"

namespace {

using namespace ui_testing;

// The canvas is 800 units wide on 1280 pixels, 1.6 pixels a unit. The slot's offset adds to the
// page's: (50 + 100, 40 + 50) = (150, 90) units, or (240, 144) pixels, with a size of 200 x 100
// units, or 320 x 160.
TEST_F(UiTest, ACameraSlotIsPlacedInPixelsAndCutByTheMasksAboveIt) {
    GameObject* canvas = MakeCanvas("Canvas", 0, 800);  // 1.6 pixels a unit at 1280 wide
    GameObject* page = MakeRect("Page", canvas, {50, 40, 300, 200});
    auto* slot = MakeRect("Slot", page, {100, 50, 200, 100})->AddComponent<CameraSlot>();

    CameraSlotPlacement p = slot->Placement();
    EXPECT_TRUE(p.shown);
    ExpectRectNear(p.rect, {240, 144, 320, 160}, "on the scaled canvas");
    EXPECT_FALSE(p.clipped);

    page->AddComponent<RectMask2D>();
    p = slot->Placement();
    EXPECT_TRUE(p.shown) << "half of it is inside the mask";
    EXPECT_TRUE(p.clipped);
    // The clip is the mask's whole rect, 50, 40, 300 and 200 units times 1.6, and not its overlap
    // with the slot.
    ExpectRectNear(p.clip, {80, 64, 480, 320}, "the page's mask");

    ui.SetScreenSize(640, 400);
    // 640 / 800 gives 0.8 pixels a unit, so (150, 90) units become (120, 72) and the slot shrinks
    // to 160 x 80.
    ExpectRectNear(slot->Placement().rect, {120, 72, 160, 80}, "a smaller screen scales the canvas down");
}

TEST_F(UiTest, ACameraSlotShowsNoPictureWhereTheDrawListWouldNotDrawIt) {
    struct Case {
        const char* name;
        std::function<void(GameObject& canvas, GameObject& page, CameraSlot& slot)> hide;
    };
    const Case cases[] = {
        {"its object is inactive", [](GameObject&, GameObject&, CameraSlot& s) { s.gameObject().SetActive(false); }},
        {"its page is inactive", [](GameObject&, GameObject& p, CameraSlot&) { p.SetActive(false); }},
        {"it is disabled", [](GameObject&, GameObject&, CameraSlot& s) { s.SetEnabled(false); }},
        {"its canvas is disabled", [](GameObject& c, GameObject&, CameraSlot&) { c.GetComponent<Canvas>()->SetEnabled(false); }},
        {"its group is faded out", [](GameObject&, GameObject& p, CameraSlot&) { p.AddComponent<CanvasGroup>()->alpha = 0; }},
        {"its colour is clear", [](GameObject&, GameObject&, CameraSlot& s) { s.color.a = 0; }},
        {"it has no area", [](GameObject&, GameObject&, CameraSlot& s) { s.GetComponent<RectTransform>()->sizeDelta = {0, 50}; }},
        {"a mask hides all of it",
         [](GameObject&, GameObject& p, CameraSlot& s) {
             p.AddComponent<RectMask2D>();
             // Moves the slot 400 units along, beyond the page's width of 300, so no part of it
             // stays inside the mask.
             s.GetComponent<RectTransform>()->anchoredPosition = {400, 0};
         }},
        {"it is on no canvas", [](GameObject&, GameObject&, CameraSlot& s) { s.transform().SetParent(nullptr); }},
    };
    for (const Case& c : cases) {
        // Every case builds a tree of its own, since hide is not undone.
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* page = MakeRect("Page", canvas, {0, 0, 300, 200});
        auto* slot = MakeRect("Slot", page, {10, 10, 100, 100})->AddComponent<CameraSlot>();
        // Proves the slot was shown before the change; otherwise a slot that never shows would
        // pass every case.
        ASSERT_TRUE(slot->Placement().shown) << c.name;
        c.hide(*canvas, *page, *slot);
        EXPECT_FALSE(slot->Placement().shown) << c.name;
    }
}

}  // namespace
