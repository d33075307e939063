/*
 * Checks how InputState turns a queue of raw events into per-frame touches, taps, mouse and key
 * state. ScriptedInput queues events, BeginFrame applies them, and the tests then read the state.
 * An event that would hide a phase from the reader, such as a lift in the frame of its press,
 * stays queued for the next frame. Table-driven cases compare whole phase sequences as text, and
 * the fixture tests look at positions, deltas, multi-touch and release.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/input/input.h"

using namespace engine;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
    }
    // Reached for a value that no case above names, so a failing comparison still prints something
    // readable.
    return "?";
}

// "0:Began 1:Stationary": the frame's touches in order.
std::string Describe(const InputState& state) {
    std::string out;
    for (const Touch& t : state.Touches()) {
        // The space goes before each touch but the first, so a frame without touches gives exactly
        // "", which the tables below rely on.
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
    }
    return out;
}

using Action = std::function<void(ScriptedInput&)>;
// Captures by value because the action runs after this call has returned. The default spot
// matters: Move(0, 100, 100) after Down(0) is a move to the same place and must read as
// Stationary.
Action Down(int finger, float x = 100, float y = 100) {
    return [=](ScriptedInput& s) { s.TouchDown(x, y, finger); };
}
Action Move(int finger, float x, float y) {
    return [=](ScriptedInput& s) { s.TouchMove(x, y, finger); };
}
Action Up(int finger) {
    return [=](ScriptedInput& s) { s.TouchUp(finger); };
}
Action Cancel(int finger) {
    return [=](ScriptedInput& s) { s.TouchCancel(finger); };
}
Action MouseTo(float x, float y) {
    return [=](ScriptedInput& s) { s.MouseMove(x, y); };
}
Action Button(int button, bool down) {
    return [=](ScriptedInput& s) { s.MouseButton(button, down); };
}
Action ReleaseAll() {
    return [](ScriptedInput& s) { s.ReleaseAll(); };
}
// Runs its actions in list order with no BeginFrame between them, so their events compete for the
// same frame.
Action All(std::vector<Action> actions) {
    return [actions](ScriptedInput& s) {
        for (const Action& a : actions) a(s);
    };
}

struct FrameStep {
    Action before;  // queued before the frame starts; empty for none
    std::string expect;
};
// One named sequence, with one FrameStep for each BeginFrame. The name becomes part of the test
// name, so it must be unique and hold only characters that GoogleTest accepts there.
struct PhaseCase {
    std::string name;
    std::vector<FrameStep> frames;
    bool multiTouch = true;
};
// GoogleTest finds this overload through the argument's type and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const PhaseCase& c, std::ostream* os) { *os << c.name; }

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {};

// Events are queued before BeginFrame, and the text is compared after it, so the expected string
// describes the frame that has just consumed them.
TEST_P(TouchPhases, FrameByFrame) {
    InputState state;
    state.SetScreenSize(kWidth, kHeight);
    state.SetMultiTouchEnabled(GetParam().multiTouch);
    ScriptedInput script(state);
    int frame = 0;
    for (const FrameStep& step : GetParam().frames) {
        // A {} in the table makes an empty std::function, and calling one would throw. Skipping it
        // gives a frame with no new events.
        if (step.before) step.before(script);
        state.BeginFrame(0.1f);
        EXPECT_EQ(Describe(state), step.expect) << "frame " << frame;
        ++frame;
    }
}

// At most one phase per finger shows in a frame, and later events wait. For DownAndUpInOneFrame
// the press gives "0:Began", the held-back lift gives "0:Ended" in the next frame, and then the
// list is empty. A lift followed by a new press waits the same way: "0:Ended", then "0:Began". A
// mouse press made while a real finger is down does not become a touch later, even after the
// finger lifts; it takes a new press. With multi-touch off, a finger that landed second stays
// hidden until it lifts and lands again.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchPhases,
    ::testing::Values(
        PhaseCase{"DownHoldMoveUp",
                  {{Down(0), "0:Began"},
                   {{}, "0:Stationary"},
                   {Move(0, 110, 100), "0:Moved"},
                   {{}, "0:Stationary"},
                   {Up(0), "0:Ended"},
                   {{}, ""}}},
        PhaseCase{"MoveToSameSpotIsStationary", {{Down(0), "0:Began"}, {Move(0, 100, 100), "0:Stationary"}}},
        PhaseCase{"DownAndUpInOneFrame", {{All({Down(0), Up(0)}), "0:Began"}, {{}, "0:Ended"}, {{}, ""}}},
        PhaseCase{"DownMoveUpInOneFrame",
                  {{All({Down(0), Move(0, 120, 100), Up(0)}), "0:Began"}, {{}, "0:Ended"}, {{}, ""}}},
        PhaseCase{"LiftAndPressAgainInOneFrame",
                  {{Down(0), "0:Began"}, {All({Up(0), Down(0)}), "0:Ended"}, {{}, "0:Began"}, {{}, "0:Stationary"}}},
        PhaseCase{"TwoFingers",
                  {{Down(0), "0:Began"},
                   {Down(1, 300, 300), "0:Stationary 1:Began"},
                   {Move(1, 310, 300), "0:Stationary 1:Moved"},
                   {Up(0), "0:Ended 1:Stationary"},
                   {{}, "1:Stationary"},
                   {Up(1), "1:Ended"},
                   {{}, ""}}},
        PhaseCase{"Cancel", {{Down(2), "2:Began"}, {Cancel(2), "2:Canceled"}, {{}, ""}}},
        PhaseCase{"ReleaseAllWaitsForAPressOfTheSameFrame",
                  {{All({Down(1), ReleaseAll()}), "1:Began"}, {{}, "1:Canceled"}, {{}, ""}}},
        PhaseCase{"StrayMoveAndUpAreIgnored", {{All({Move(4, 5, 5), Up(4)}), ""}, {Down(4), "4:Began"}}},
        PhaseCase{"MouseActsAsFingerZero",
                  {{MouseTo(10, 20), ""},
                   {Button(0, true), "0:Began"},
                   {{}, "0:Stationary"},
                   {MouseTo(40, 20), "0:Moved"},
                   {Button(0, false), "0:Ended"},
                   {{}, ""}}},
        PhaseCase{"MouseClickInOneFrame",
                  {{All({Button(0, true), Button(0, false)}), "0:Began"}, {{}, "0:Ended"}, {{}, ""}}},
        PhaseCase{"OtherMouseButtonsAreNoFinger", {{Button(1, true), ""}, {Button(2, true), ""}}},
        PhaseCase{"RealFingerEndsMouseTouch",
                  {{Button(0, true), "0:Began"},
                   {Down(5), "0:Canceled 5:Began"},
                   {{}, "5:Stationary"},
                   {Up(5), "5:Ended"},
                   {{}, ""}}},
        PhaseCase{"NoMouseTouchWhileRealFingerDown",
                  {{Down(3), "3:Began"},
                   {Button(0, true), "3:Stationary"},
                   {Up(3), "3:Ended"},
                   {{}, ""},
                   {Button(0, false), ""},
                   {Button(0, true), "0:Began"}}},
        PhaseCase{"MultiTouchOffReportsFirstFingerOnly",
                  {{Down(0), "0:Began"},
                   {Down(1), "0:Stationary"},
                   {Up(0), "0:Ended"},
                   {{}, ""},
                   {Move(1, 200, 200), ""},
                   {Up(1), ""},
                   {Down(1), "1:Began"}},
                  false}),
    [](const ::testing::TestParamInfo<PhaseCase>& c) { return c.param.name; });

// The script binds to the state, so the state must be declared first. Fingers default to one id
// when a test gives none, and frames last 0.1 s unless told otherwise.
class Touches : public ::testing::Test {
protected:
    void SetUp() override { state.SetScreenSize(kWidth, kHeight); }
    void Frame(float dt = 0.1f) { state.BeginFrame(dt); }
    InputState state;
    ScriptedInput script{state};
};

// Both kinds of position flip against the height of 600: 600 - 150 = 450 for the touch and 600 -
// 50 = 550 for the mouse.
TEST_F(Touches, PositionsAreFlippedToBottomLeft) {
    script.TouchDown(100, 150);
    script.MouseMove(30, 50);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).position, Vector2(100, 450));
    EXPECT_EQ(state.MousePosition(), Vector3(30, 550, 0));
}

// A size change travels in the queue with the other events. The touch comes before it and flips
// against 600, giving 600 - 100 = 500; the mouse move comes after it and flips against 400, giving
// 400 - 100 = 300.
TEST_F(Touches, FlipUsesTheHeightInForceAtThatPointOfTheQueue) {
    script.TouchDown(0, 100);
    state.Push(RawInputEvent::ScreenSize(800, 400));
    script.MouseMove(0, 100);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).position.y, 500);
    EXPECT_EQ(state.MousePosition().y, 300);
    EXPECT_EQ(state.ScreenWidth(), 800);
    EXPECT_EQ(state.ScreenHeight(), 400);
}

TEST_F(Touches, DeltaIsMovementSinceThePreviousFrame) {
    script.TouchDown(100, 100);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    Touch t = state.GetTouch(0);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    // A new touch has no previous frame to measure from, so its time delta is zero even though the
    // frame lasted 0.1 s.
    EXPECT_EQ(t.deltaTime, 0.0f);

    // Several moves in one frame add up; moving up the window is +y on screen.
    script.TouchMove(110, 95);
    script.TouchMove(130, 80);
    Frame(0.25f);
    ASSERT_EQ(state.TouchCount(), 1);
    t = state.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(130, 520));
    // Measured from the last frame's (100, 500), not from the move in between: 130 - 100 = 30, and
    // 520 - 500 = 20.
    EXPECT_EQ(t.deltaPosition, Vector2(30, 20));
    EXPECT_FLOAT_EQ(t.deltaTime, 0.25f);

    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).deltaPosition, Vector2(0, 0));

    // A move and a lift can share a frame when the press came earlier. The Ended touch then still
    // carries the last movement, 120 - 130 = -10.
    script.TouchMove(120, 80);
    script.TouchUp();
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    t = state.GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.deltaPosition, Vector2(-10, 0));
}

// A Began frame reports where the finger landed. The move stays in the queue as one pending event
// and is applied by the next BeginFrame, where the whole 150 - 100 = 50 shows up as the delta.
TEST_F(Touches, BeganKeepsLandingSpotAndLaterMoveShowsNextFrame) {
    script.TouchDown(100, 100);
    script.TouchMove(150, 100);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).position, Vector2(100, 500));
    EXPECT_EQ(state.PendingEventCount(), 1u);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(state.GetTouch(0).deltaPosition, Vector2(50, 0));
    EXPECT_EQ(state.PendingEventCount(), 0u);
}

TEST_F(Touches, MouseTouchFollowsTheMouse) {
    script.MouseMove(10, 20);
    script.MouseButton(0, true);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).position, Vector2(10, 580));
    script.MouseMove(40, 10);
    Frame();
    ASSERT_EQ(state.TouchCount(), 1);
    // The window y went from 20 up to 10, which is +10 on screen, and x went from 10 to 40.
    EXPECT_EQ(state.GetTouch(0).deltaPosition, Vector2(30, 10));
}

// The switch stops only the touch made from the mouse; the button itself is still reported as
// pressed.
TEST_F(Touches, MouseTouchCanBeTurnedOff) {
    state.SetMouseActsAsTouch(false);
    script.MouseButton(0, true);
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
    EXPECT_TRUE(state.GetMouseButtonDown(0));
}

TEST_F(Touches, TurningMultiTouchOffKeepsTheFirstFinger) {
    script.TouchDown(10, 10, 7);
    script.TouchDown(20, 20, 8);
    Frame();
    EXPECT_EQ(Describe(state), "7:Began 8:Began");
    state.SetMultiTouchEnabled(false);
    Frame();
    // Finger 8 drops out of the list with no Ended or Canceled entry, so code that follows fingers
    // by phase gets no closing phase for it here.
    EXPECT_EQ(Describe(state), "7:Stationary");
    // Fingers hidden while it was off stay hidden for the rest of their press.
    state.SetMultiTouchEnabled(true);
    Frame();
    EXPECT_EQ(Describe(state), "7:Stationary");
}

struct TapCase {
    const char* name;
    // The first tap lands at x = 100, so 130 is 30 away and still counts as the same spot, while
    // 200 is 100 away and starts a new count.
    float secondX;
    int idleFrames;  // frames of 0.1 s between the first release and the second press
    int expected;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class TapCounts : public ::testing::TestWithParam<TapCase> {};

// Tap queues a press and a lift together, so the first tap needs two frames. The second press then
// shows idleFrames + 1 frames after the release: 0.2 s later with one idle frame, which counts on,
// and 0.7 s later with six, which starts again at 1.
TEST_P(TapCounts, SecondTap) {
    InputState state;
    ScriptedInput script(state);
    script.Tap(100, 100);
    state.BeginFrame(0.1f);
    state.BeginFrame(0.1f);  // the release
    for (int i = 0; i < GetParam().idleFrames; ++i) state.BeginFrame(0.1f);
    script.TouchDown(GetParam().secondX, 100);
    state.BeginFrame(0.1f);
    ASSERT_EQ(state.TouchCount(), 1);
    EXPECT_EQ(state.GetTouch(0).tapCount, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapCounts,
                         ::testing::Values(TapCase{"QuickAtSameSpot", 100, 1, 2},
                                           TapCase{"QuickNearby", 130, 1, 2},
                                           TapCase{"QuickButFar", 200, 1, 1},
                                           TapCase{"Slow", 100, 6, 1}),
                         [](const ::testing::TestParamInfo<TapCase>& c) { return std::string(c.param.name); });

// Each pass takes two frames, one for the press and one for the held-back lift, so the next press
// follows directly and the count grows past two.
TEST(TapCount, CountsOnAcrossThreeTaps) {
    InputState state;
    ScriptedInput script(state);
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        script.Tap(50, 50);
        state.BeginFrame(0.1f);
        ASSERT_EQ(state.TouchCount(), 1);
        counts.push_back(state.GetTouch(0).tapCount);
        state.BeginFrame(0.1f);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

// Finger and key were both pressed in an earlier frame, so nothing holds the release back and both
// show it at once. The canceled touch stays listed for that one frame.
TEST_F(Touches, ReleaseAllCancelsFingersAndReleasesKeys) {
    script.TouchDown(10, 10, 1);
    script.KeyDown(KeyCode::W);
    Frame();
    state.Push(RawInputEvent::ReleaseAll());
    Frame();
    EXPECT_EQ(Describe(state), "1:Canceled");
    EXPECT_TRUE(state.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(state.GetKey(KeyCode::W));
    Frame();
    EXPECT_EQ(state.TouchCount(), 0);
}

// The button and the touch made from it must stay in step: both show the press first, and both
// show the release one frame later.
TEST_F(Touches, ReleaseAllWaitsForAMousePressOfTheSameFrame) {
    script.MouseButton(0, true);
    state.Push(RawInputEvent::ReleaseAll());
    Frame();
    EXPECT_EQ(Describe(state), "0:Began");
    EXPECT_TRUE(state.GetMouseButton(0));
    Frame();
    EXPECT_EQ(Describe(state), "0:Canceled");
    EXPECT_TRUE(state.GetMouseButtonUp(0));
}

// A touch made from the mouse says nothing about touch hardware, so only a real finger or an
// explicit report turns this on.
TEST_F(Touches, TouchSupportedOnceReportedOrSeen) {
    EXPECT_FALSE(state.TouchSupported());
    script.MouseButton(0, true);
    Frame();
    EXPECT_FALSE(state.TouchSupported());
    script.TouchDown(1, 1, 3);
    Frame();
    EXPECT_TRUE(state.TouchSupported());

    InputState other;
    other.SetTouchSupported(true);
    EXPECT_TRUE(other.TouchSupported());
}

}  // namespace
