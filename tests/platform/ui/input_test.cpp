/*
 * Sends scripted touches through an InputModule and checks what reaches the interface: button
 * clicks, the over-the-interface query and the screen size. The fixture adds the module to the
 * engine and builds one button on a canvas and a probe object; the tests then script touches and
 * step frames for them to take effect. Touch positions count y from the top, while interface rects
 * count it from the bottom.
 */
#include "platform/input/input.h"
#include "ui_fixture.h"

using namespace ui_testing;

namespace {

// Asks, from its each-frame hook, whether the first finger is over the interface: the
// question game code asks before letting a touch reach the playfield.
class TouchProbe : public Component {
public:
    std::vector<std::string> seen;
    void Update() override {
        for (const Touch& t : Input::Touches())
            if (t.phase == TouchPhase::Began)
                seen.push_back(EventSystem::IsPointerOverGameObject(t.fingerId) ? "over ui" : "playfield");
    }
};

class WithInput : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        input = &engine.AddModule<InputModule>();
        // The same width as the canvas is laid out for, so one unit is one pixel until a test
        // changes the size.
        input->SetSize(1280, 800);
        GameObject* canvas = MakeCanvas("Hud", 0, 1280);
        MakeButton("Fire", canvas, {0, 0, 100, 100});
        probe = GameObject::Create("Probe")->AddComponent<TouchProbe>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
    }
    InputModule* input = nullptr;
    TouchProbe* probe = nullptr;
};

}  // namespace

TEST_F(WithInput, TouchesFromTheInputClickButtons) {
    ScriptedInput script(*input);
    script.Tap(50, 750);  // top-left pixels: the button's centre
    Frames(2);
    EXPECT_EQ(clicked, std::vector<std::string>{"Fire"});

    script.TouchDown(50, 750);
    Frames(1);
    script.TouchMove(500, 300);
    Frames(1);
    script.TouchUp();
    Frames(1);
    EXPECT_EQ(clicked.size(), 1u) << "released away from the button";
}

TEST_F(WithInput, TheFrameATouchBeginsKnowsWhetherItIsOverTheInterface) {
    ScriptedInput script(*input);
    script.Tap(50, 750);
    Frames(2);
    script.Tap(600, 400);
    Frames(2);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"over ui", "playfield"}));
}

TEST_F(WithInput, TheScreenSizeComesFromTheInput) {
    input->SetSize(1920, 1080);
    EXPECT_EQ(ui.ScreenWidth(), 1920);
    auto* fire = engine.FindByPath("Hud/Fire")->GetComponent<RectTransform>();
    ExpectRectNear(fire->ScreenRect(), {0, 0, 150, 150}, "scaled with the input's screen");
    ScriptedInput script(*input);
    // (140, 140) from the bottom-left lies inside the button only at its scaled size of 150
    // pixels; at the unscaled 100 the tap would miss.
    script.Tap(140, 1080 - 140);
    Frames(2);
    EXPECT_EQ(clicked, std::vector<std::string>{"Fire"});
}
