/*
 * Exercises buttons, toggles, scroll bars and scroll strips, first as loaded from a scene file and
 * then as built in code. A widget reports a change on two routes, handlers bound by name and
 * listeners added in code. Tests record the first in Handlers::calls and the second in a vector of
 * their own, then check content, order and silence when nothing changed. Input goes in through the
 * fixture's taps and drags or through setters, and some effects are checked only after engine.Step
 * has run a frame.
 */
#include <functional>

#include "ui_fixture.h"

using namespace ui_testing;

namespace {

// Loads the menu scene for each test and collects the error lines logged meanwhile, so a test can
// check both what ran and what was complained about.
class MenuScene : public UiTest {
protected:
    void SetUp() override {
        // The scene names component types, Handlers among them, so they must be registered before
        // it is loaded.
        UiTest::SetUp();
        Debug::SetQuiet(true);
        // The sink is global but captures this fixture, so TearDown has to remove it before the
        // fixture is destroyed; otherwise the next log line would write into a dead object.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
        // Stops the set-up if loading fails, as the next line dereferences what it finds in the
        // scene. UI_TEST_ASSETS must be a string literal to join with the file name.
        ASSERT_TRUE(engine.LoadAdditive(UI_TEST_ASSETS "/menu.json"));
        handlers = GameObject::Find("Handlers")->GetComponent<Handlers>();
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    Handlers* handlers = nullptr;
    // Holds only lines flagged as errors; other output is dropped.
    std::vector<std::string> errors;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(MenuScene, DesignerFieldsReadEnumsByNameAndClampTheFill) {
    auto* image = GameObject::Find("Menu/Bar")->GetComponent<Image>();
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_EQ(image->FillAmount(), 1.0f) << "1.5 in the scene reads as a full bar";
    auto* play = GameObject::Find("Menu/Play")->GetComponent<Image>();
    EXPECT_EQ(play->sprite, "button_play");
    // Written as a division because the colours are compared exactly: a rounded decimal might be a
    // different float.
    EXPECT_EQ(play->color, (Color{1, 128 / 255.0f, 0, 1}));
    auto* title = GameObject::Find("Menu/Title")->GetComponent<Text>();
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->fontStyle, FontStyle::Bold);
    EXPECT_EQ(title->fontSize, 32);
    EXPECT_EQ(GameObject::Find("Menu")->GetComponent<Canvas>()->sortingOrder, 2);

    // Goes through the type's reflected field instead of the member. Despite its name, `write`
    // here turns the object's value into data, and the enum must come out as its name in quotes,
    // not as a number.
    const FieldInfo* f = TypeRegistry::Of<Text>().FindField("alignment");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->write(title).ToJson(), "\"MiddleCenter\"") << "the state dump names the value";
}

// One tap runs the calls bound in the scene in their order, then the listener added here. The
// bound calls cover no argument, an int, a string, and a built-in SetActive on another object.
TEST_F(MenuScene, ButtonCallsTheBoundHandlersByNameThenTheListeners) {
    Button* play = GameObject::Find("Menu/Play")->GetComponent<Button>();
    play->onClick.Add([this] { handlers->calls.push_back("listener"); });
    // Checked beforehand so that the null after the tap means something: GameObject::Find does not
    // return the panel once it is inactive.
    ASSERT_NE(GameObject::Find("Menu/Panel"), nullptr);
    Tap({50, 50});
    EXPECT_EQ(handlers->calls, (Calls{"Play", "Level 3", "Name forest", "listener"}));
    EXPECT_EQ(GameObject::Find("Menu/Panel"), nullptr) << "GameObject.SetActive(false) switched the panel off";
    EXPECT_TRUE(errors.empty());
}

// One tap meets two bad bindings and a good one. Each bad one logs a line of its own and neither
// keeps Play from being called.
TEST_F(MenuScene, AMissingHandlerLogsOneLineAndTheRestStillRun) {
    Tap({450, 50});
    EXPECT_EQ(handlers->calls, (Calls{"Play"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("NoSuchHandler"), std::string::npos) << errors[0];
    // The line also has to carry the path of the button, so that a designer can find the binding
    // in the scene.
    EXPECT_NE(errors[0].find("Menu/Broken"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Missing"), std::string::npos) << errors[1];
}

TEST_F(MenuScene, ToggleClickFlipsItAndPassesTheNewValue) {
    auto* toggle = GameObject::Find("Menu/Sound")->GetComponent<Toggle>();
    // The check mark starts inactive, and GameObject::Find would not return it; FindByPath does.
    GameObject* check = engine.FindByPath("Menu/Sound/Check");
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->ActiveSelf()) << "the check mark shows only while on";
    Tap({250, 50});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    // The second tap flips it back. The calls are not cleared in between, so the final list shows
    // one call per tap, each with the new value.
    Tap({250, 50});
    EXPECT_EQ(handlers->calls, (Calls{"Sound on", "Sound off"}));
}

// A binding inside a template that points at the template's own object must point at the copy's
// object once instantiated. If it kept the old reference, the template would record the call
// instead.
TEST_F(MenuScene, CopiesOfATemplateCallTheirOwnHandlers) {
    GameObject* tmpl = engine.FindByPath("@LevelItem");
    ASSERT_NE(tmpl, nullptr);
    GameObject* copy = GameObject::Instantiate(*tmpl, &GameObject::Find("Menu")->transform);
    // Built from the copy's actual name, so the check does not depend on how Instantiate names
    // copies.
    EXPECT_EQ(TopPath({1250, 750}), "Menu/" + copy->Name());
    EXPECT_TRUE(ui.Click(*copy).Ok());
    EXPECT_EQ(copy->GetComponent<Handlers>()->calls, (Calls{"Play"}));
    EXPECT_TRUE(tmpl->GetComponent<Handlers>()->calls.empty());
}

// ---- toggles ----

TEST_F(UiTest, ToggleRaisesOnlyWhenTheValueChanges) {
    GameObject* canvas = MakeCanvas("C");
    GameObject* go = MakeImage("T", canvas, {0, 0, 100, 100});
    GameObject* mark = MakeImage("Mark", go, {0, 0, 10, 10});
    auto* toggle = go->AddComponent<Toggle>();
    // The object to show while the toggle is on; every step below checks that it follows,
    // including the quiet one.
    toggle->graphic = mark;
    auto* h = GameObject::Create("H")->AddComponent<Handlers>();
    toggle->onValueChangedCalls.push_back({Ref<GameObject>(&h->gameObject()), "Handlers", "OnSound", {}});
    Calls raised;
    toggle->onValueChanged.Add([&](bool on) { raised.push_back(on ? "on" : "off"); });

    // The steps run in order and each relies on the state the last one left. The first expects
    // silence from setting true, so a new toggle must start on. The quiet step really changes the
    // value, from on to off, yet must raise nothing.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* expectRaised;  // nullptr: nothing
    } steps[] = {
        {"set to what it is", [&] { toggle->SetIsOn(true); }, nullptr},
        {"switch off", [&] { toggle->SetIsOn(false); }, "off"},
        {"off again", [&] { toggle->SetIsOn(false); }, nullptr},
        {"a click", [&] { Tap({50, 50}); }, "on"},
        {"quietly", [&] { toggle->SetIsOnWithoutNotify(false); }, nullptr},
    };
    for (const Step& s : steps) {
        // Cleared for each step, so that an expected list holds that step's events alone.
        raised.clear();
        h->calls.clear();
        s.act();
        if (s.expectRaised) {
            EXPECT_EQ(raised, Calls{s.expectRaised}) << s.what;
            // The bound handler must hear the same change as the listener: "off" there pairs with
            // "Sound off" here.
            EXPECT_EQ(h->calls, Calls{std::string("Sound ") + s.expectRaised}) << s.what;
        } else {
            EXPECT_TRUE(raised.empty()) << s.what;
            EXPECT_TRUE(h->calls.empty()) << s.what;
        }
        EXPECT_EQ(mark->ActiveSelf(), toggle->IsOn()) << s.what;
    }
}

TEST_F(UiTest, ToggleGroupKeepsOneOn) {
    GameObject* canvas = MakeCanvas("C");
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = MakeImage("T" + std::to_string(i), canvas, {i * 100.0f, 0, 100, 100})->AddComponent<Toggle>();
        // Set before the toggle joins the group and without notice, so the start is exactly T0 on
        // and the others off, with no group rule involved.
        t[i]->SetIsOnWithoutNotify(i == 0);
        t[i]->group = group;
    }
    // Shared by the three toggles and tagged with their index, so that the order between toggles
    // can be checked too.
    Calls raised;
    for (int i = 0; i < 3; ++i)
        t[i]->onValueChanged.Add([&raised, i](bool on) { raised.push_back(std::to_string(i) + (on ? " on" : " off")); });

    Tap({150, 50});
    EXPECT_FALSE(t[0]->IsOn());
    EXPECT_TRUE(t[1]->IsOn());
    // The one that loses its place reports first, and T2, which was off already, reports nothing.
    EXPECT_EQ(raised, (Calls{"0 off", "1 on"}));

    raised.clear();
    // T1 is on, so this tap asks to switch off the last one. The group refuses, and as the value
    // does not change, nobody is told.
    Tap({150, 50});
    EXPECT_TRUE(t[1]->IsOn()) << "the last one on stays on";
    EXPECT_TRUE(raised.empty());

    // Lifts that rule, after which the same tap leaves the group with none on.
    group->allowSwitchOff = true;
    Tap({150, 50});
    EXPECT_FALSE(t[1]->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
}

// ---- scroll bars and the scroll strip ----

TEST_F(UiTest, ScrollbarValueIsClampedAndRaisesOnlyOnChange) {
    GameObject* canvas = MakeCanvas("C");
    auto* bar = MakeImage("Bar", canvas, {0, 0, 400, 20})->AddComponent<Scrollbar>();
    auto* h = GameObject::Create("H")->AddComponent<Handlers>();
    bar->onValueChangedCalls.push_back({Ref<GameObject>(&h->gameObject()), "Handlers", "OnScroll", {}});
    std::vector<float> raised;
    bar->onValueChanged.Add([&](float v) { raised.push_back(v); });
    // Each row starts from the previous value. 1.5 clamps to 1 and raises; 2 then clamps to the
    // same 1 and stays silent. The comparison is made after clamping, not on the number passed in.
    struct {
        float set, value;
        bool raises;
    } cases[] = {{0.5f, 0.5f, true}, {0.5f, 0.5f, false}, {1.5f, 1, true}, {2, 1, false},
                 {-1, 0, true},      {0, 0, false},       {0.25f, 0.25f, true}};
    for (const auto& c : cases) {
        raised.clear();
        h->calls.clear();
        bar->SetValue(c.set);
        EXPECT_EQ(bar->Value(), c.value) << c.set;
        // Listeners receive the clamped value: for 1.5 the list holds 1.
        EXPECT_EQ(raised, c.raises ? std::vector<float>{c.value} : std::vector<float>{}) << c.set;
        EXPECT_EQ(h->calls.size(), c.raises ? 1u : 0u) << c.set;
    }
    // The size is a share of the track, so it is held to at most 1.
    bar->SetSize(3);
    EXPECT_EQ(bar->Size(), 1.0f);
}

TEST_F(UiTest, ScrollbarPlacesItsHandleAlongTheTrack) {
    GameObject* canvas = MakeCanvas("C");
    GameObject* go = MakeImage("Bar", canvas, {100, 0, 400, 20});
    GameObject* handle = GameObject::Create("Handle", &go->transform);
    auto* hr = handle->AddComponent<RectTransform>();
    // Zero offsets from the anchors mean that the handle's rect is exactly the part of the track
    // its anchors span.
    hr->anchorMin = {0, 0};
    hr->anchorMax = {1, 1};
    hr->sizeDelta = {0, 0};
    auto* bar = go->AddComponent<Scrollbar>();
    bar->handleRect = hr;
    // A quarter of 400 gives a handle 100 wide and leaves 300 of travel. At value 0.5 its left
    // edge is 100 + 0.5 * 300 = 250. From right to left, value 0 sits at 100 + 300 = 400.
    bar->SetSize(0.25f);
    struct {
        ScrollbarDirection dir;
        float value;
        UiRect handleRect;
    } cases[] = {
        {ScrollbarDirection::LeftToRight, 0, {100, 0, 100, 20}},
        {ScrollbarDirection::LeftToRight, 1, {400, 0, 100, 20}},
        {ScrollbarDirection::LeftToRight, 0.5f, {250, 0, 100, 20}},
        {ScrollbarDirection::RightToLeft, 0, {400, 0, 100, 20}},
        {ScrollbarDirection::RightToLeft, 1, {100, 0, 100, 20}},
    };
    for (const auto& c : cases) {
        bar->direction = c.dir;
        // Moves the handle to another value first, so the second call is a real change and its
        // placement is what gets checked, not a leftover from the row before.
        bar->SetValueWithoutNotify(c.value == 0 ? 1 : 0);
        bar->SetValueWithoutNotify(c.value);
        ExpectRectNear(hr->ScreenRect(), c.handleRect, "direction " + std::to_string(static_cast<int>(c.dir)) +
                                                         " value " + std::to_string(c.value));
    }
}

namespace {
// A strip 400 wide at (100,100) showing a row of ten 100-wide buttons (1000 wide content,
// 600 of overflow), with a scroll bar under it.
class Strip : public UiTest {
protected:
    // The view clips and scrolls, the content holds the items, and the bar is tied to the view.
    // Content and bar drive each other, so tests may start from either side.
    void SetUp() override {
        UiTest::SetUp();
        GameObject* canvas = MakeCanvas("C");
        GameObject* view = MakeImage("Strip", canvas, {100, 100, 400, 100});
        view->AddComponent<RectMask2D>();
        GameObject* contentGo = MakeRect("Content", view, {0, 0, 1000, 100});
        for (int i = 0; i < 10; ++i) MakeButton("Item" + std::to_string(i), contentGo, {i * 100.0f, 0, 100, 100});
        GameObject* barGo = MakeImage("Bar", canvas, {100, 50, 400, 20});
        auto* handle = GameObject::Create("Handle", &barGo->transform)->AddComponent<RectTransform>();
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        handle->sizeDelta = {0, 0};
        bar = barGo->AddComponent<Scrollbar>();
        bar->handleRect = handle;
        scroll = view->AddComponent<ScrollRect>();
        scroll->content = contentGo->GetComponent<RectTransform>();
        scroll->vertical = false;
        // Keeps the content's left edge between 100 (value 0) and -500 (value 1), with no
        // overshoot past the ends.
        scroll->movementType = MovementType::Clamped;
        scroll->horizontalScrollbar = bar;
        content = scroll->content.Get();
        // Runs one frame so that tests start from a settled strip, with the bar's size already at
        // 0.4.
        engine.Step(0.016f);
    }
    // In screen pixels: 100 when scrolled to the start, since the view itself begins there.
    float ContentLeft() const { return content->ScreenRect().x; }
    // Presses at the first point, moves through the middle ones and releases at the last. It needs
    // at least two points; with one, the loop would step past the end. With exactly two no move is
    // sent, and the release must carry the drag.
    void Drag(std::initializer_list<Vector2> path) {
        auto it = path.begin();
        ui.PointerDown(0, *it);
        for (++it; it + 1 != path.end(); ++it) ui.PointerMove(0, *it);
        ui.PointerUp(0, *it);
    }
    Scrollbar* bar = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};
}  // namespace

TEST_F(Strip, ContentPositionFollowsTheValueAcrossItsOverflow) {
    EXPECT_NEAR(bar->Size(), 0.4f, 1e-5f) << "the handle shows the visible share";
    struct {
        float value, contentLeft;
    } cases[] = {{0, 100}, {0.25f, -50}, {0.5f, -200}, {1, -500}, {0.1f, 40}};
    for (const auto& c : cases) {
        bar->SetValue(c.value);
        EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-3f) << "scroll bar at " << c.value;
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.value, 1e-5f);
    }
    // The same rows driven from the strip's side, with the bar expected to follow.
    for (const auto& c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.value);
        EXPECT_NEAR(ContentLeft(), c.contentLeft, 1e-3f) << "strip set to " << c.value;
        EXPECT_NEAR(bar->Value(), c.value, 1e-4f) << "the bar follows";
    }
}

TEST_F(UiTest, ScrollStripFollowsTheScaledCanvas) {
    GameObject* canvas = MakeCanvas("C", 0, 1280);
    // Half the reference width of 1280, so one canvas unit is now half a pixel.
    ui.SetScreenSize(640, 400);
    GameObject* view = MakeImage("Strip", canvas, {100, 100, 400, 100});
    auto* content = MakeRect("Content", view, {0, 0, 1000, 100})->GetComponent<RectTransform>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = content;
    // Overflow is 1000 - 400 = 600 units, half of it 300. On screen the view starts at 100 * 0.5 =
    // 50 and the content is shifted by 300 * 0.5 = 150, which leaves -100.
    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->anchoredPosition.x, -300, 1e-3f) << "canvas units, not pixels";
    EXPECT_NEAR(content->ScreenRect().x, 50 - 150, 1e-3f);
}

TEST_F(Strip, DraggingTheContentMovesTheValueAndCancelsTheClick) {
    // The pointer ends 100 left of the press, and all 100 count, including the first 10 before the
    // longer move. The edge goes from 100 to 0 and the value to 100 / 600.
    Drag({{150, 150}, {140, 150}, {50, 150}});
    EXPECT_NEAR(ContentLeft(), 0, 1e-3f) << "the content follows the pointer from the press";
    EXPECT_NEAR(bar->Value(), 100.0f / 600.0f, 1e-5f);
    EXPECT_TRUE(clicked.empty()) << "a drag is not a click";

    // Continues from where the last drag left the content. The pointer travels 1450, far more than
    // the 500 still available.
    Drag({{450, 150}, {-1000, 150}});
    EXPECT_NEAR(ContentLeft(), -500, 1e-3f) << "clamped at the end";
    EXPECT_NEAR(bar->Value(), 1.0f, 1e-6f);

    // Moves 5 pixels and back, which is too little to become a drag. With the content's edge at
    // -500, x = 150 is 650 into the row, hence Item6.
    Drag({{150, 150}, {155, 150}, {150, 150}});
    EXPECT_EQ(clicked, std::vector<std::string>{"Item6"}) << "a small wobble is still a tap";
}

TEST_F(Strip, DraggingTheScrollBarMovesTheContent) {
    // Taken while the value is 0: the handle is 0.4 * 400 = 160 wide, so its centre is at x = 180.
    // The second drag adds 240 because the handle has moved by then.
    Vector2 onHandle = bar->handleRect->ScreenRect().Center();
    Drag({onHandle, {onHandle.x + 240, onHandle.y}});
    EXPECT_NEAR(bar->Value(), 1.0f, 1e-6f) << "the handle's free travel is 400 x (1 - 0.4)";
    EXPECT_NEAR(ContentLeft(), -500, 1e-3f);
    // Half the travel back from the end, 120 of 240, gives 0.5 and a left edge of 100 - 300 =
    // -200.
    Drag({{onHandle.x + 240, onHandle.y}, {onHandle.x + 120, onHandle.y}});
    EXPECT_NEAR(bar->Value(), 0.5f, 1e-5f);
    EXPECT_NEAR(ContentLeft(), -200, 1e-3f);
}

TEST_F(Strip, ClampedContentIsPulledBackAndStripEventsFireOnChange) {
    std::vector<Vector2> raised;
    scroll->onValueChanged.Add([&](Vector2 v) { raised.push_back(v); });
    // Writes the position directly, past the scroll functions, so it is the next frame that must
    // bring the content back within its limits.
    content->anchoredPosition.x = 300;
    engine.Step(0.016f);
    EXPECT_NEAR(ContentLeft(), 100, 1e-3f);
    EXPECT_TRUE(raised.empty()) << "back where it was: no change to report";
    // Also out of range, but it is pulled back to the far end, not to where it was. The value goes
    // from 0 to 1, and that is one event.
    content->anchoredPosition.x = -900;
    engine.Step(0.016f);
    EXPECT_NEAR(ContentLeft(), -500, 1e-3f);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_NEAR(raised[0].x, 1, 1e-5f);
    // A frame in which nothing moved must not raise the event again.
    engine.Step(0.016f);
    EXPECT_EQ(raised.size(), 1u);
}
