// The slider: a value between its bounds set by pressing or dragging along its track, with the
// fill and the handle following it and the bound handlers told of each change.

#include "ui_fixture.h"

using namespace ui_testing;

namespace {

// A track 400 wide at (100,100) with a fill and a handle inside it, for values 0.25..3.
class SliderTest : public UiTest {
protected:
    void SetUp() override {
        // Registers the component types, so it has to come before any object is built.
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas("C");
        GameObject* track = MakeImage("Track", canvas, {100, 100, 400, 20});
        fill = Stretched("Fill", track);
        handle = MakeImage("Handle", track, {0, 0, 30, 30})->GetComponent<RectTransform>();
        handle->pivot = {0.5f, 0.5f};
        slider = track->AddComponent<Slider>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->minValue = 0.25f;
        slider->maxValue = 3.0f;
        handlers = GameObject::Create("H")->AddComponent<Handlers>();
        // Changes are watched on two routes: this binding by type and method name, and the
        // listener below. Tests compare both counts.
        slider->onValueChangedCalls.push_back({Ref<GameObject>(&handlers->gameObject()), "Handlers", "OnScroll", {}});
        slider->onValueChanged.Add([this](float v) { raised.push_back(v); });
        engine.Step(0.016f);
    }
    // Anchors at opposite corners with a zero sizeDelta make the rect match its parent, whatever
    // size MakeImage gave it.
    RectTransform* Stretched(const std::string& name, GameObject* parent) {
        auto* rt = MakeImage(name, parent, {0, 0, 0, 0})->GetComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        return rt;
    }
    float HandleCentreX() const { return handle->ScreenRect().Center().x; }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Handlers* handlers = nullptr;
    std::vector<float> raised;
};

TEST_F(SliderTest, PressingAnywhereOnTheTrackPutsTheValueUnderThePointer) {
    // The value is 0.25 + (x - 100) / 400 * 2.75. For x = 490 that is 0.25 + 0.975 * 2.75 =
    // 2.93125.
    struct {
        float x;
        float value;
    } cases[] = {{100, 0.25f}, {490, 2.93125f}, {300, 1.625f}, {200, 0.9375f}};
    for (const auto& c : cases) {
        // Starts from the far end, so a press that did nothing could not pass by already holding
        // the right value.
        slider->SetValueWithoutNotify(c.x < 250 ? 3.0f : 0.25f);
        ui.PointerDown(0, {c.x, 110});
        EXPECT_NEAR(slider->Value(), c.value, 1e-4f) << "pressed at x " << c.x;
        ui.PointerUp(0, {c.x, 110});
        EXPECT_NEAR(HandleCentreX(), c.x, 1e-3f) << "the handle sits on the value";
        ExpectRectNear(fill->ScreenRect(), {100, 100, c.x - 100, 20}, "the fill runs to the value");
    }
}

TEST_F(SliderTest, DraggingFollowsThePointerPastTheEndsAndTellsEveryChange) {
    ui.PointerDown(0, {200, 110});
    // y = 140 is above the track, which ends at 120: once pressed, only x counts. 700 is past the
    // end at 500 and clamps to 3.
    for (float x : {260.0f, 300.0f, 700.0f}) ui.PointerMove(0, {x, 140});
    ui.PointerUp(0, {700, 140});
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
    // Presses and moves at 200, 260, 300 and 700 raise one each; the release at 700 changes
    // nothing and adds none.
    ASSERT_EQ(raised.size(), 4u) << "the press and each move that changed it";
    EXPECT_NEAR(raised[0], 0.9375f, 1e-4f);
    EXPECT_NEAR(raised[2], 1.625f, 1e-4f);
    EXPECT_EQ(handlers->calls.size(), raised.size()) << "the scene's handlers with the new value";
    EXPECT_TRUE(clicked.empty());
}

TEST_F(SliderTest, ValuesAreClampedRoundedWhenWholeAndRaisedOnlyOnChange) {
    slider->wholeNumbers = true;
    slider->minValue = 0;
    slider->maxValue = 10;
    struct {
        float set, value;
        // Each row starts from the value the previous one left. 4.2 rounds to the 4 already held
        // and stays silent, 12 and -3 clamp to the bounds, and the tie 6.5 gives 6, not 7.
        bool raises;
    } cases[] = {{4.4f, 4, true}, {4.2f, 4, false}, {12, 10, true}, {-3, 0, true}, {0, 0, false}, {6.5f, 6, true}};
    for (const auto& c : cases) {
        raised.clear();
        slider->SetValue(c.set);
        EXPECT_EQ(slider->Value(), c.value) << c.set;
        EXPECT_EQ(raised.size(), c.raises ? 1u : 0u) << c.set;
    }
    raised.clear();
    // 8 differs from the 6 held before, so the silence is due to the call and not to an unchanged
    // value.
    slider->SetValueWithoutNotify(8);
    EXPECT_EQ(slider->Value(), 8);
    EXPECT_TRUE(raised.empty()) << "set without notice";
}

TEST_F(SliderTest, RightToLeftFillsFromTheRightAndASwitchedOffSliderIgnoresThePointer) {
    slider->direction = ScrollbarDirection::RightToLeft;
    // Measured from the right end: (500 - 400) / 400 = 0.25, and 0.25 + 0.25 * 2.75 = 0.9375.
    ui.PointerDown(0, {400, 110});
    ui.PointerUp(0, {400, 110});
    EXPECT_NEAR(slider->Value(), 0.9375f, 1e-4f) << "a quarter of the way from the right";
    ExpectRectNear(fill->ScreenRect(), {400, 100, 100, 20}, "filled from the right end");
    slider->interactable = false;
    // At 150 a working slider would go to about 2.66, so the unchanged value shows the press was
    // ignored.
    ui.PointerDown(0, {150, 110});
    ui.PointerMove(0, {120, 110});
    ui.PointerUp(0, {120, 110});
    EXPECT_NEAR(slider->Value(), 0.9375f, 1e-4f);
}

}  // namespace
