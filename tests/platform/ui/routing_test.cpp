/*
 * Checks which interface element a screen point reaches and what a pointer press there leads to.
 * Most of it is table driven: a case holds points or a target with the expected outcome, and a
 * parameterised test builds its canvases afresh, feeds the UiModule and compares. Hit order comes
 * first, as presses, pointer queries and programmatic clicks rest on it. Clicks are observed
 * through the fixture's `clicked` list, to which a button made by MakeButton appends its name, so
 * its order and length show exactly what was delivered.
 */
#include <cctype>
#include <functional>

#include "ui_fixture.h"

using namespace ui_testing;

namespace {

// Two canvases, both at one pixel per unit. "High" is the earlier root but sorts above "Low".
//   High (order 5):  Popup (250,250 100x100), a plain image
//   Low  (order 0):  Back (0,0 400x400) button; Front (100,100 200x200) button with Label
//                    (covering it) and Overhang (250..450, 100..150) poking out of it
struct Layers {
    // These pointers let a case's change reach into the built scene. They belong to the scene of
    // one test run and must not be kept beyond it.
    GameObject* high;
    GameObject* popup;
    GameObject* low;
    GameObject* back;
    GameObject* front;
    GameObject* label;
    GameObject* overhang;
};

// One row of the hit table: the scene from Build, an optional change to it, and the element that
// must then be top-most at the point.
struct HitCase {
    const char* name;
    // Runs after Build and before the query; null leaves the scene as built.
    std::function<void(Layers&)> change;
    Vector2 point;
    const char* expected;  // path of the top-most element, "" for none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HitCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitOrder : public UiTest, public ::testing::WithParamInterface<HitCase> {
protected:
    // Creation order is part of the test. High is made before Low, so at equal sorting orders Low
    // wins as the later root, and only High's order of 5 puts Popup on top.
    Layers Build() {
        Layers l{};
        l.high = MakeCanvas("High", 5);
        // Overlaps Front in the square 250..300, so the point (275,275) lies in Popup, Label,
        // Front and Back at once. Many cases use that point, as taking Popup away there must
        // uncover Label.
        l.popup = MakeImage("Popup", l.high, {250, 250, 100, 100});
        l.low = MakeCanvas("Low", 0);
        l.back = &MakeButton("Back", l.low, {0, 0, 400, 400})->gameObject();
        l.front = &MakeButton("Front", l.low, {100, 100, 200, 200})->gameObject();
        // Same size as Front, so wherever Front alone could be hit, Label is over it. Front shows
        // up only once Label stops taking the pointer.
        l.label = MakeRect("Label", l.front, {0, 0, 200, 200});
        l.label->AddComponent<Text>()->text = "Front";
        // Placed relative to Front, hence 100 + 150 = 250 on screen. It is made after Label and so
        // wins where both lie, as at (260,120); at (350,120) it is outside Front and only Back is
        // beneath it.
        l.overhang = MakeImage("Overhang", l.front, {150, 0, 200, 50});
        return l;
    }
};

// Each row differs from the plain scene in at most one respect, so a failure points at one rule.
// (500,500) is free because Back ends at 400 and Popup at 350.
const HitCase kHitCases[] = {
    {"empty space hits nothing", nullptr, {500, 500}, ""},
    {"a lone element", nullptr, {50, 50}, "Low/Back"},
    {"children are over their parents", nullptr, {150, 150}, "Low/Front/Label"},
    {"later siblings are over earlier ones", nullptr, {260, 120}, "Low/Front/Overhang"},
    {"higher sorting order wins over hierarchy order", nullptr, {275, 275}, "High/Popup"},
    {"a disabled canvas hits nothing", [](Layers& l) { l.high->GetComponent<Canvas>()->SetEnabled(false); },
     {275, 275}, "Low/Front/Label"},
    {"an inactive object and its children are not hit", [](Layers& l) { l.front->SetActive(false); },
     {150, 150}, "Low/Back"},
    {"raycastTarget off lets the pointer through", [](Layers& l) { l.label->GetComponent<Text>()->raycastTarget = false; },
     {150, 150}, "Low/Front"},
    {"a disabled graphic is not hit", [](Layers& l) { l.popup->GetComponent<Image>()->SetEnabled(false); },
     {275, 275}, "Low/Front/Label"},
    {"moving a sibling last puts it on top", [](Layers& l) { l.back->transform.SetSiblingIndex(1); },
     {150, 150}, "Low/Back"},
    {"a lower sorting order goes under", [](Layers& l) { l.high->GetComponent<Canvas>()->sortingOrder = -1; },
     {275, 275}, "Low/Front/Label"},
    {"equal sorting orders fall back to hierarchy order",
     [](Layers& l) { l.high->GetComponent<Canvas>()->sortingOrder = 0; }, {275, 275}, "Low/Front/Label"},
    {"a group that does not block raycasts lets the pointer through",
     [](Layers& l) { l.high->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, {275, 275}, "Low/Front/Label"},
    {"a mask clips what pokes out of it", [](Layers& l) { l.front->AddComponent<RectMask2D>(); },
     {350, 120}, "Low/Back"},
    {"a nested canvas with its own sorting order rises",
     [](Layers& l) {
         // Order 10 now beats High's 5, so Front and its children rise above Popup although Low
         // itself stays at 0.
         auto* c = l.front->AddComponent<Canvas>();
         // Without this flag the order set next has no effect; the following row leaves it out and
         // still expects Popup.
         c->overrideSorting = true;
         c->sortingOrder = 10;
     },
     {275, 275}, "Low/Front/Label"},
    {"a nested canvas without override keeps its parent's order",
     [](Layers& l) { l.front->AddComponent<Canvas>()->sortingOrder = 10; }, {275, 275}, "High/Popup"},
    {"a disabled nested canvas hides what is under it",
     [](Layers& l) { l.front->AddComponent<Canvas>()->SetEnabled(false); }, {150, 150}, "Low/Back"},
};

// GoogleTest accepts only letters, digits and underscores in parameterised test names, so
// "Menu/Play/Caption" becomes "Menu_Play_Caption". Names within a suite must also stay unique
// after this: two that differ only in punctuation would collide.
std::string CaseName(const std::string& s) {
    std::string n = s;
    // The cast inside the loop matters because std::isalnum is undefined for negative values,
    // which a plain char may hold.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

}  // namespace

TEST_P(HitOrder, TopMostElementUnderThePoint) {
    const HitCase& c = GetParam();
    Layers l = Build();
    // A row with nullptr gives an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.change) c.change(l);
    EXPECT_EQ(TopPath(c.point), c.expected);
    // The yes-or-no query must agree with the raycast. The std::string is needed because comparing
    // the bare pointer with "" would compare addresses, not text.
    EXPECT_EQ(ui.IsPointerOverGameObject(c.point), std::string(c.expected) != "");
}

INSTANTIATE_TEST_SUITE_P(Cases, HitOrder, ::testing::ValuesIn(kHitCases),
                         [](const auto& tp) { return CaseName(tp.param.name); });

// (5,5) lies inside all three images, so the list shows both rules together: Child precedes its
// parent B, and B precedes its earlier sibling A. A greater depth means nearer the top.
TEST_F(UiTest, RaycastAllListsEveryElementTopMostFirst) {
    GameObject* canvas = MakeCanvas("C");
    MakeImage("A", canvas, {0, 0, 100, 100});
    GameObject* b = MakeImage("B", canvas, {0, 0, 100, 100});
    MakeImage("Child", b, {0, 0, 10, 10});
    auto hits = ui.RaycastAll({5, 5});
    // Must be an ASSERT, as the lines after it index three entries.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject->Name(), "Child");
    EXPECT_EQ(hits[1].gameObject->Name(), "B");
    EXPECT_EQ(hits[2].gameObject->Name(), "A");
    EXPECT_GT(hits[0].depth, hits[1].depth);
}

// ---- clicks ----

namespace {
struct PressCase {
    const char* name;
    // Needs at least one point. With exactly two, no move is sent between press and release.
    std::vector<Vector2> path;  // press at the first point, move through the rest, release at the last
    // Button names in the order they must click; empty also means that PointerUp has to return
    // false.
    std::vector<std::string> clicks;
};

// A spans x 0..100 and B 200..300, so (150,50) falls in the gap between them and (500,500) is
// clear of both. Only the press and release points decide: the path that leaves A and returns
// still clicks.
const PressCase kPressCases[] = {
    {"press and release on one button", {{50, 50}, {50, 50}}, {"A"}},
    {"moving inside the button still clicks", {{50, 50}, {60, 40}, {90, 90}}, {"A"}},
    {"press on one, release on another", {{50, 50}, {250, 50}}, {}},
    {"press on the other, release on the first", {{250, 50}, {50, 50}}, {}},
    {"press on nothing, release on a button", {{500, 500}, {50, 50}}, {}},
    {"leaving and coming back clicks", {{50, 50}, {500, 500}, {50, 50}}, {"A"}},
    {"release away from the button", {{50, 50}, {150, 50}}, {}},
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class PressRelease : public UiTest, public ::testing::WithParamInterface<PressCase> {};
}  // namespace

TEST_P(PressRelease, ClickNeedsPressAndReleaseOnTheSameButton) {
    const PressCase& c = GetParam();
    GameObject* canvas = MakeCanvas("C");
    MakeButton("A", canvas, {0, 0, 100, 100});
    MakeButton("B", canvas, {200, 0, 100, 100});
    ui.PointerDown(1, c.path.front());
    // Sends only the points strictly between first and last. For a press on A released on B there
    // is no move at all, so PointerUp has to judge by the position it is given rather than the
    // last one seen.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) ui.PointerMove(1, c.path[i]);
    // The return value says whether this release produced a click, and is checked against the list
    // below.
    bool clickedSomething = ui.PointerUp(1, c.path.back());
    EXPECT_EQ(clicked, c.clicks);
    EXPECT_EQ(clickedSomething, !c.clicks.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PressRelease, ::testing::ValuesIn(kPressCases),
                         [](const auto& tp) { return CaseName(tp.param.name); });

// (50,50) lies in both buttons. A switched-off Top still takes the hit, so the tap is lost instead
// of falling through to Under.
TEST_F(UiTest, NonInteractableButtonSwallowsThePointerWithoutClicking) {
    GameObject* canvas = MakeCanvas("C");
    MakeButton("Under", canvas, {0, 0, 200, 200});
    Button* top = MakeButton("Top", canvas, {0, 0, 100, 100});
    top->interactable = false;
    Tap({50, 50});
    EXPECT_TRUE(clicked.empty()) << "neither the button nor the one under it clicks";
    EXPECT_TRUE(ui.IsPointerOverGameObject(Vector2{50, 50}));

    top->interactable = true;
    // Top's own flag is on again here, so the refusal can come only from the group on the canvas
    // above it.
    auto* group = canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    EXPECT_FALSE(top->IsInteractable());
    Tap({50, 50});
    EXPECT_TRUE(clicked.empty()) << "a group above can switch interaction off";

    group->interactable = true;
    Tap({50, 50});
    // The list is not cleared between taps, so this also proves that the two earlier ones added
    // nothing.
    EXPECT_EQ(clicked, std::vector<std::string>{"Top"});
}

// Caption spans 10..90 and is the top-most graphic at (50,50), yet it has no click handler; the
// press has to find the Button on its parent.
TEST_F(UiTest, ALabelInsideAButtonPassesTheClickToTheButton) {
    GameObject* canvas = MakeCanvas("C");
    Button* b = MakeButton("Play", canvas, {0, 0, 100, 100});
    MakeRect("Caption", &b->gameObject(), {10, 10, 80, 80})->AddComponent<Text>();
    Tap({50, 50});
    EXPECT_EQ(clicked, std::vector<std::string>{"Play"});
}

TEST_F(UiTest, CancelledOrDestroyedPressesDoNotClick) {
    GameObject* canvas = MakeCanvas("C");
    Button* a = MakeButton("A", canvas, {0, 0, 100, 100});
    ui.PointerDown(0, {50, 50});
    // Cancelling forgets the press, so the release after it has nothing to complete even though it
    // lands on A.
    ui.PointerCancel(0);
    EXPECT_FALSE(ui.IsPointerDown(0));
    EXPECT_FALSE(ui.PointerUp(0, {50, 50}));

    ui.PointerDown(0, {50, 50});
    // The button goes away between press and release, with a frame run in between. `a` must not be
    // used from here on.
    Component::Destroy(&a->gameObject());
    engine.Step(0.016f);
    EXPECT_FALSE(ui.PointerUp(0, {50, 50}));
    EXPECT_TRUE(clicked.empty());
}

// Pressed needs two things at once: the pointer is down since a press on A, and it is over A now.
// Leaving suspends the state, returning restores it, and release ends it.
TEST_F(UiTest, PressedWhileThePointerIsDownOverTheButton) {
    GameObject* canvas = MakeCanvas("C");
    Button* a = MakeButton("A", canvas, {0, 0, 100, 100});
    // The tint multiplies the image colour: red (1,0,0,1) times this gives (0.5,0,0,1). Halves are
    // exact in floating point, which allows the plain equality check.
    a->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
    a->GetComponent<Image>()->color = {1, 0, 0, 1};
    EXPECT_FALSE(a->IsPressed());
    ui.PointerDown(2, {50, 50});
    EXPECT_TRUE(a->IsPressed());
    auto items = ui.DrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].color, (Color{0.5f, 0, 0, 1})) << "the renderer gets the pressed tint";
    ui.PointerMove(2, {300, 300});
    EXPECT_FALSE(a->IsPressed()) << "not while the pointer is off it";
    ui.PointerMove(2, {40, 40});
    EXPECT_TRUE(a->IsPressed());
    ui.PointerUp(2, {40, 40});
    EXPECT_FALSE(a->IsPressed());

    // The disabled colour is not set here, so the expected 0.784 red and 0.5 alpha rely on the
    // default one. Green and blue stay 0 because the image has none to tint.
    a->interactable = false;
    items = ui.DrawList();
    EXPECT_EQ(items[0].color, (Color{0.784f, 0, 0, 0.5f}));
}

// Drawing runs back to front, the reverse of RaycastAll. Top is created first but has order 1, so
// its image comes last; within Bottom a parent precedes its child and siblings keep their order.
TEST_F(UiTest, DrawListIsInDrawOrderWithGroupAlpha) {
    GameObject* top = MakeCanvas("Top", 1);
    MakeImage("Over", top, {0, 0, 10, 10});
    GameObject* bottom = MakeCanvas("Bottom", 0);
    bottom->AddComponent<CanvasGroup>()->alpha = 0.5f;
    GameObject* a = MakeImage("A", bottom, {0, 0, 10, 10});
    MakeImage("A1", a, {0, 0, 10, 10});
    MakeImage("B", bottom, {0, 0, 10, 10});
    std::vector<std::string> names;
    for (const UiDrawItem& i : ui.DrawList()) names.push_back(i.graphic->gameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "B", "Over"}));
    // Entry 0 is A, below the object that carries the group, so the group's alpha has reached a
    // descendant.
    EXPECT_EQ(ui.DrawList()[0].color.a, 0.5f);
}

TEST_F(UiTest, PointerOverGameObjectByIdByPointAndForAnyPointer) {
    GameObject* canvas = MakeCanvas("C");
    MakeImage("Hud", canvas, {0, 0, 100, 100});
    EXPECT_FALSE(ui.IsPointerOverGameObject()) << "no pointer seen yet";
    ui.PointerDown(3, {50, 50});
    // A second pointer, held over empty space, separates the query by id from the one for any
    // pointer: 3 is over Hud, 4 is not, and any still answers true.
    ui.PointerDown(4, {500, 500});
    EXPECT_TRUE(ui.IsPointerOverGameObject(3));
    EXPECT_FALSE(ui.IsPointerOverGameObject(4));
    EXPECT_FALSE(ui.IsPointerOverGameObject(9)) << "an unknown pointer";
    EXPECT_TRUE(ui.IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(3)) << "the static face asks the current engine";
    // Pointer 3 leaves Hud while still down. Now neither pointer is over anything, so the query
    // without an id turns false as well.
    ui.PointerMove(3, {200, 200});
    EXPECT_FALSE(ui.IsPointerOverGameObject(3));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
}

// ---- programmatic clicks ----

namespace {
// One programmatic click: the object asked for, the status reported, the path found under its
// centre (empty if nothing was hit), and the buttons that clicked.
struct ClickCase {
    const char* target;
    UiClickStatus status;
    const char* hitPath;
    std::vector<std::string> clicks;
};

// Play and its Caption both click, since a hit on a child counts for the button above it. Shop's
// centre (250,50) lies under Blocker, which spans 180..320. Off and Deco are hit but cannot act.
// Hidden and Logo end with no hit path. Ok's object is active, but its canvas is disabled and
// nothing else lies at (850,50), hence NothingHit rather than Inactive.
const ClickCase kClickCases[] = {
    {"Menu/Play", UiClickStatus::Clicked, "Menu/Play/Caption", {"Play"}},
    {"Menu/Play/Caption", UiClickStatus::Clicked, "Menu/Play/Caption", {"Play"}},
    {"Menu/Shop", UiClickStatus::Covered, "Menu/Blocker", {}},
    {"Menu/Off", UiClickStatus::NotInteractable, "Menu/Off", {}},
    {"Menu/Hidden", UiClickStatus::Inactive, "", {}},
    {"Logo", UiClickStatus::NotOnCanvas, "", {}},
    {"Menu/Deco", UiClickStatus::NoHandler, "Menu/Deco", {}},
    {"Dialog/Ok", UiClickStatus::NothingHit, "", {}},
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.target; }

class ProgrammaticClick : public UiTest, public ::testing::WithParamInterface<ClickCase> {};
}  // namespace

// One scene serves every row, so the objects must not overlap except where a row wants it: Caption
// inside Play, and Blocker over Shop.
TEST_P(ProgrammaticClick, ActsLikeATapAtTheCentreAndReportsWhatWasHit) {
    const ClickCase& c = GetParam();
    GameObject* menu = MakeCanvas("Menu");
    Button* play = MakeButton("Play", menu, {0, 0, 100, 100});
    MakeRect("Caption", &play->gameObject(), {10, 10, 80, 80})->AddComponent<Text>();
    MakeButton("Shop", menu, {200, 0, 100, 100});
    // Has to be made after Shop, as the later sibling is the one on top.
    MakeButton("Blocker", menu, {180, 0, 140, 100});
    MakeButton("Off", menu, {400, 0, 100, 100})->interactable = false;
    MakeButton("Hidden", menu, {600, 0, 100, 100})->gameObject().SetActive(false);
    MakeImage("Deco", menu, {0, 300, 100, 100});
    GameObject::Create("Logo");
    GameObject* dialog = MakeCanvas("Dialog", 3);
    MakeButton("Ok", dialog, {800, 0, 100, 100});
    dialog->GetComponent<Canvas>()->SetEnabled(false);

    GameObject* target = engine.FindByPath(c.target);
    // Also shows that FindByPath reaches the inactive Menu/Hidden; the pointer is dereferenced
    // next.
    ASSERT_NE(target, nullptr);
    UiClickResult r = ui.Click(*target);
    EXPECT_EQ(r.status, c.status) << r.Describe();
    EXPECT_EQ(r.hitPath, c.hitPath);
    EXPECT_EQ(clicked, c.clicks) << "a covered target delivers nothing, not even to the cover";
    // Whatever the status, the click must not leave its own pointer held down, or later queries
    // would see a press that never ends.
    EXPECT_FALSE(ui.IsPointerDown(UiModule::kScriptPointerId));
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgrammaticClick, ::testing::ValuesIn(kClickCases),
                         [](const auto& tp) { return CaseName(tp.param.target); });

// Here the cover is a plain image without a button, and it still blocks. The reported point is
// Shop's centre: 200 + 50 and 0 + 50.
TEST_F(UiTest, ProgrammaticClickDescribesTheCover) {
    GameObject* menu = MakeCanvas("Menu");
    Button* shop = MakeButton("Shop", menu, {200, 0, 100, 100});
    MakeImage("Blocker", menu, {180, 0, 140, 100});
    UiClickResult r = EventSystem::Click(shop->gameObject());
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Describe(), "covered by 'Menu/Blocker' at (250, 50)");
}
