/*
 * Checks how queued input events turn into per-frame key, button, touch and axis values, and how
 * key names are parsed. ScriptedInput puts events into an InputState, BeginFrame applies them, and
 * the getters then report that frame, so a test must begin a frame before it can see what it has
 * scripted. An event that would hide an earlier one of the same frame waits for the next frame,
 * together with those behind it. Keyboard axes move gradually with the frame time, while raw axes
 * and named buttons change at once.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

class Keys : public ::testing::Test {
protected:
    // Events scripted since the last call become visible only through this one, and the previous
    // frame's down and up flags expire with it.
    void Frame(float dt = 0.1f) { state.BeginFrame(dt); }
    // "held down up" as 0/1 flags, e.g. "110".
    std::string Edges(KeyCode k) const {
        return std::string{state.GetKey(k) ? '1' : '0', state.GetKeyDown(k) ? '1' : '0', state.GetKeyUp(k) ? '1' : '0'};
    }
    InputState state;
    ScriptedInput script{state};
};

TEST_F(Keys, DownAndUpLastExactlyOneFrame) {
    script.KeyDown(KeyCode::Space);
    Frame();
    EXPECT_EQ(Edges(KeyCode::Space), "110");
    Frame();
    EXPECT_EQ(Edges(KeyCode::Space), "100");
    script.KeyUp(KeyCode::Space);
    Frame();
    EXPECT_EQ(Edges(KeyCode::Space), "001");
    Frame();
    EXPECT_EQ(Edges(KeyCode::Space), "000");
}

// If both events were applied together, the key would look untouched. The release is therefore
// held back: the first frame reads "110" and the second "001".
TEST_F(Keys, PressAndReleaseInOneFrameAreBothSeen) {
    script.Key(KeyCode::Escape);
    Frame();
    EXPECT_EQ(Edges(KeyCode::Escape), "110");
    Frame();
    EXPECT_EQ(Edges(KeyCode::Escape), "001");
    Frame();
    EXPECT_EQ(Edges(KeyCode::Escape), "000");
}

// A second down for a key already held would otherwise count as a change and push later events
// into the next frame. A must read "110" in the same frame in which W stays "100".
TEST_F(Keys, RepeatedDownWhileHeldIsIgnoredAndDelaysNothing) {
    script.KeyDown(KeyCode::W);
    Frame();
    script.KeyDown(KeyCode::W);
    script.KeyDown(KeyCode::A);
    Frame();
    EXPECT_EQ(Edges(KeyCode::W), "100");
    EXPECT_EQ(Edges(KeyCode::A), "110");
}

TEST_F(Keys, EventsBehindAWaitingOneKeepTheirOrder) {
    // A tap is a touch that begins and ends. Frame 1 shows it begin while its end waits, and the
    // Escape events queued behind it wait as well. Frame 2 shows the touch end and Escape go down,
    // and frame 3 shows Escape come up, which leaves the queue empty.
    script.Tap(10, 10);
    script.Key(KeyCode::Escape);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Edges(KeyCode::Escape), "000");
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Edges(KeyCode::Escape), "110");
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
    EXPECT_EQ(Edges(KeyCode::Escape), "001");
    EXPECT_EQ(state.PendingEventCount(), 0u);
}

TEST_F(Keys, MouseButtonsAreKeysToo) {
    script.MouseButton(1, true);
    Frame();
    EXPECT_TRUE(state.GetMouseButton(1));
    EXPECT_TRUE(state.GetMouseButtonDown(1));
    // The button and its key code share one state, so either way of asking gives the same answer,
    // for edges too.
    EXPECT_TRUE(state.GetKey(KeyCode::Mouse1));
    EXPECT_FALSE(state.GetMouseButton(0));
    script.MouseButton(1, false);
    Frame();
    EXPECT_TRUE(state.GetMouseButtonUp(1));
    EXPECT_TRUE(state.GetKeyUp(KeyCode::Mouse1));
    // Numbers outside the known buttons read as not pressed instead of failing.
    EXPECT_FALSE(state.GetMouseButton(-1));
    EXPECT_FALSE(state.GetMouseButton(7));
}

TEST_F(Keys, AnyKeyCoversKeysAndButtons) {
    EXPECT_FALSE(state.AnyKey());
    script.MouseButton(2, true);
    Frame();
    EXPECT_TRUE(state.AnyKey());
    EXPECT_TRUE(state.AnyKeyDown());
    Frame();
    EXPECT_TRUE(state.AnyKey());
    // The button is still held, but AnyKeyDown reports only the frame in which a press arrives.
    EXPECT_FALSE(state.AnyKeyDown());
    script.MouseButton(2, false);
    Frame();
    EXPECT_FALSE(state.AnyKey());
}

// ---------------------------------------------------------------- axes

struct RawAxisCase {
    std::vector<KeyCode> held;
    float horizontal;
    float vertical;
};
// gtest finds this overload through the type's namespace and prints the held keys of a failing
// case instead of its raw bytes.
void PrintTo(const RawAxisCase& c, std::ostream* os) {
    for (KeyCode k : c.held) *os << KeyCodeName(k) << ' ';
}

class RawAxes : public ::testing::TestWithParam<RawAxisCase> {};

TEST_P(RawAxes, FromHeldKeys) {
    InputState state;
    ScriptedInput script(state);
    // All keys go down before the single BeginFrame, so the case describes keys held together,
    // whatever their order.
    for (KeyCode k : GetParam().held) script.KeyDown(k);
    state.BeginFrame(0.1f);
    EXPECT_EQ(state.GetAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(state.GetAxisRaw("Vertical"), GetParam().vertical);
}

// Opposite keys cancel to 0 even when one is a letter and the other an arrow, and two keys for the
// same side still give 1 and not 2.
INSTANTIATE_TEST_SUITE_P(Keys, RawAxes,
                         ::testing::Values(RawAxisCase{{}, 0, 0}, RawAxisCase{{KeyCode::D}, 1, 0},
                                           RawAxisCase{{KeyCode::A}, -1, 0},
                                           RawAxisCase{{KeyCode::RightArrow}, 1, 0},
                                           RawAxisCase{{KeyCode::LeftArrow}, -1, 0},
                                           RawAxisCase{{KeyCode::A, KeyCode::D}, 0, 0},
                                           RawAxisCase{{KeyCode::LeftArrow, KeyCode::D}, 0, 0},
                                           RawAxisCase{{KeyCode::D, KeyCode::RightArrow}, 1, 0},
                                           RawAxisCase{{KeyCode::W}, 0, 1},
                                           RawAxisCase{{KeyCode::UpArrow}, 0, 1},
                                           RawAxisCase{{KeyCode::S}, 0, -1},
                                           RawAxisCase{{KeyCode::DownArrow, KeyCode::A}, -1, -1}));

TEST(SmoothedAxis, MovesAtThreeUnitsPerSecondAndSnapsOnReversal) {
    InputState state;
    ScriptedInput script(state);
    struct Step {
        // Runs before the frame begins, so its events already count in the values expected for
        // that step.
        std::function<void()> before;
        float smoothed;
        float raw;
    };
    auto none = [] {};
    // dt = 0.1 s: 0.3 a frame toward the raw value, capped at it.
    std::vector<Step> steps = {
        {[&] { script.KeyDown(KeyCode::D); }, 0.3f, 1},
        {none, 0.6f, 1},
        {none, 0.9f, 1},
        {none, 1.0f, 1},
        {none, 1.0f, 1},
        {[&] { script.KeyUp(KeyCode::D); }, 0.7f, 0},
        {none, 0.4f, 0},
        {[&] { script.KeyDown(KeyCode::D); }, 0.7f, 1},
        // Reversing: snap to 0, then move on in the same frame.
        {[&] { script.KeyUp(KeyCode::D); script.KeyDown(KeyCode::LeftArrow); }, -0.3f, -1},
        {none, -0.6f, -1},
        {[&] { script.KeyUp(KeyCode::LeftArrow); }, -0.3f, 0},
        {none, 0.0f, 0},
        {none, 0.0f, 0},
    };
    // One state runs through all the steps, so each expected value builds on the one before. After
    // a release the value sinks from 1.0 to 0.7, because a raw value of 0 is no reversal and
    // causes no snap.
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].before();
        state.BeginFrame(0.1f);
        // The smoothed value is a sum of float steps and needs a tolerance, whereas the raw value
        // is exactly -1, 0 or 1.
        EXPECT_NEAR(state.GetAxis("Horizontal"), steps[i].smoothed, 1e-5f) << "frame " << i;
        EXPECT_EQ(state.GetAxisRaw("Horizontal"), steps[i].raw) << "frame " << i;
        EXPECT_EQ(state.GetAxis("Vertical"), 0.0f) << "frame " << i;
    }
}

TEST(SmoothedAxis, FollowsFrameTime) {
    InputState state;
    ScriptedInput script(state);
    script.KeyDown(KeyCode::W);
    state.BeginFrame(0.05f);
    EXPECT_NEAR(state.GetAxis("Vertical"), 0.15f, 1e-5f);
    state.BeginFrame(0.5f);
    EXPECT_EQ(state.GetAxis("Vertical"), 1.0f);
}

TEST(MouseAxes, AreTheFrameMovementTimesATenth) {
    InputState state;
    state.SetScreenSize(800, 600);
    ScriptedInput script(state);
    script.MouseMove(100, 100);
    state.BeginFrame(0.1f);
    // The first position reported is not a movement.
    EXPECT_EQ(state.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(state.GetAxis("Mouse Y"), 0.0f);

    // Two moves within one frame add up: from (100, 100) to (130, 80) is 30 to the right and 20 up
    // the window. A tenth of that gives the axis values 3 and 2.
    script.MouseMove(120, 90);
    script.MouseMove(130, 80);
    state.BeginFrame(0.1f);
    EXPECT_NEAR(state.GetAxis("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(state.GetAxisRaw("Mouse X"), 3.0f, 1e-5f);
    EXPECT_NEAR(state.GetAxis("Mouse Y"), 2.0f, 1e-5f);  // up the window is +y
    // The delta stays in unscaled units; only the axes apply the factor of a tenth.
    EXPECT_EQ(state.MouseDelta(), Vector2(30, 20));

    // Without a new event the movement drops to zero at once, so mouse axes have no smoothing to
    // run out.
    state.BeginFrame(0.1f);
    EXPECT_EQ(state.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(state.GetAxis("Mouse Y"), 0.0f);
}

struct ButtonCase {
    const char* button;
    // Called with true to press and false to release, which lets one test drive keys and mouse
    // buttons alike.
    std::function<void(ScriptedInput&, bool)> press;
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.button; }
std::function<void(ScriptedInput&, bool)> WithKey(KeyCode k) {
    // Captures the key by value, because the function is stored in the test case and called long
    // after WithKey has returned.
    return [k](ScriptedInput& s, bool down) { down ? s.KeyDown(k) : s.KeyUp(k); };
}
std::function<void(ScriptedInput&, bool)> WithMouse(int b) {
    return [b](ScriptedInput& s, bool down) { s.MouseButton(b, down); };
}

class Buttons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(Buttons, FollowTheirKeys) {
    InputState state;
    ScriptedInput script(state);
    const char* name = GetParam().button;
    // An idle frame first shows that the button does not read as held before its key is pressed.
    state.BeginFrame(0.1f);
    EXPECT_FALSE(state.GetButton(name));
    EXPECT_EQ(state.GetAxis(name), 0.0f);

    GetParam().press(script, true);
    state.BeginFrame(0.1f);
    EXPECT_TRUE(state.GetButton(name));
    EXPECT_TRUE(state.GetButtonDown(name));
    EXPECT_FALSE(state.GetButtonUp(name));
    // A button reaches 1 in its first frame, whereas Horizontal would read 0.3 after the same 0.1
    // s.
    EXPECT_EQ(state.GetAxis(name), 1.0f);
    EXPECT_EQ(state.GetAxisRaw(name), 1.0f);

    // No new event arrives, so the button stays held while its down flag is gone.
    state.BeginFrame(0.1f);
    EXPECT_TRUE(state.GetButton(name));
    EXPECT_FALSE(state.GetButtonDown(name));

    GetParam().press(script, false);
    state.BeginFrame(0.1f);
    EXPECT_FALSE(state.GetButton(name));
    EXPECT_TRUE(state.GetButtonUp(name));
}

// A button with several keys appears once for each, since any one of them has to work it alone.
INSTANTIATE_TEST_SUITE_P(
    Named, Buttons,
    ::testing::Values(ButtonCase{"Jump", WithKey(KeyCode::Space)}, ButtonCase{"Fire1", WithMouse(0)},
                      ButtonCase{"Fire1", WithKey(KeyCode::LeftControl)}, ButtonCase{"Fire2", WithMouse(1)},
                      ButtonCase{"Fire2", WithKey(KeyCode::LeftAlt)}, ButtonCase{"Fire3", WithMouse(2)},
                      ButtonCase{"Submit", WithKey(KeyCode::Return)},
                      ButtonCase{"Submit", WithKey(KeyCode::KeypadEnter)},
                      ButtonCase{"Cancel", WithKey(KeyCode::Escape)}));

TEST(AxesAsButtons, AnAxisReadAsAButtonIsHeldWithAnyOfItsKeys) {
    InputState state;
    ScriptedInput script(state);
    script.KeyDown(KeyCode::A);
    state.BeginFrame(0.1f);
    // A is the negative key of the axis, so being held does not depend on the sign of the value.
    // Mouse X has no keys and therefore never reads as held.
    EXPECT_TRUE(state.GetButton("Horizontal"));
    EXPECT_TRUE(state.GetButtonDown("Horizontal"));
    EXPECT_FALSE(state.GetButton("Vertical"));
    EXPECT_FALSE(state.GetButton("Mouse X"));
}

class UnknownNames : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        // The sink captures this and must be removed in TearDown, before errors is destroyed.
        // Other lines are dropped, so the tests count errors only.
        Debug::SetSink([this](bool isError, std::string_view line) {
            if (isError) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Debug::SetSink(nullptr);
        Debug::SetQuiet(false);
    }
    std::vector<std::string> errors;
};

TEST_F(UnknownNames, ReadIdleAndLogOnceEach) {
    InputState state;
    ScriptedInput script(state);
    script.KeyDown(KeyCode::D);
    state.BeginFrame(0.1f);
    EXPECT_EQ(state.GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(state.GetAxisRaw("Sideways"), 0.0f);
    EXPECT_FALSE(state.GetButton("Sideways"));
    EXPECT_FALSE(state.GetButtonDown("Sideways"));
    EXPECT_FALSE(state.GetButtonUp("Sideways"));
    // Five reads through different getters log a single error, so a bad name used in every frame
    // does not flood the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sideways"), std::string::npos);

    // Names are case-sensitive.
    EXPECT_EQ(state.GetAxis("horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(state.GetAxis("Horizontal"), 0.3f);
    EXPECT_EQ(errors.size(), 2u);
}

// ---------------------------------------------------------------- key names

struct NameCase {
    const char* text;
    KeyCode key;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class KeyNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(KeyNames, Parse) {
    std::optional<KeyCode> parsed = ParseKeyCode(GetParam().text);
    // Has to stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(parsed.has_value()) << GetParam().text;
    EXPECT_EQ(*parsed, GetParam().key) << GetParam().text;
}

// Case does not matter, unlike for axis names, and several names may mean one key: "ESC", "Back"
// and "escape" all give Escape. A single digit stands for the key in the number row, so "7" gives
// Alpha7.
INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyNames,
    ::testing::Values(NameCase{"Escape", KeyCode::Escape}, NameCase{"escape", KeyCode::Escape},
                      NameCase{"ESC", KeyCode::Escape}, NameCase{"Back", KeyCode::Escape},
                      NameCase{"back", KeyCode::Escape}, NameCase{"a", KeyCode::A}, NameCase{"Z", KeyCode::Z},
                      NameCase{"7", KeyCode::Alpha7}, NameCase{"Alpha0", KeyCode::Alpha0},
                      NameCase{"Space", KeyCode::Space}, NameCase{"Return", KeyCode::Return},
                      NameCase{"enter", KeyCode::Return}, NameCase{"Left", KeyCode::LeftArrow},
                      NameCase{"RIGHT", KeyCode::RightArrow}, NameCase{"Up", KeyCode::UpArrow},
                      NameCase{"down", KeyCode::DownArrow}, NameCase{"LeftArrow", KeyCode::LeftArrow},
                      NameCase{"F1", KeyCode::F1}, NameCase{"f12", KeyCode::F12},
                      NameCase{"Backspace", KeyCode::Backspace}, NameCase{"Tab", KeyCode::Tab},
                      NameCase{"LeftShift", KeyCode::LeftShift}, NameCase{"ctrl", KeyCode::LeftControl},
                      NameCase{"Mouse0", KeyCode::Mouse0}, NameCase{"Keypad5", KeyCode::Keypad5}));

TEST(KeyNameParsing, UnknownNamesParseToNothing) {
    // A name has to match as a whole: a shortened "Lef", a longer "Spacebar" or a leading blank is
    // refused, and function keys stop at F12. "None" is refused too, although KeyCodeName returns
    // it, so it cannot be taken for a real key.
    for (const char* text : {"", "None", "F13", "F0", "Lef", "Spacebar", "10", "Mouse7", " A"})
        EXPECT_FALSE(ParseKeyCode(text).has_value()) << "'" << text << "'";
}

TEST(KeyNameParsing, EveryKeyRoundTripsThroughItsName) {
    // Walks the values up to the count, so a key added to the enum without a name fails here. A
    // value whose name is "None" fails as well, because that text does not parse.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        KeyCode key = static_cast<KeyCode>(i);
        std::string_view name = KeyCodeName(key);
        ASSERT_FALSE(name.empty()) << "key " << i;
        std::optional<KeyCode> parsed = ParseKeyCode(name);
        ASSERT_TRUE(parsed.has_value()) << name;
        // Where a key has several names, the one KeyCodeName returns must lead back to that same
        // key.
        EXPECT_EQ(*parsed, key) << name;
    }
    EXPECT_EQ(KeyCodeName(KeyCode::None), "None");
    // The count is one past the last key, so this is the first value out of range, and it gets a
    // fixed name rather than a read past the table.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(kKeyCodeCount)), "None");
}

}  // namespace
