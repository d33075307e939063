/*
 * Drives an engine with a scripted input source and reads the result through the static Input and
 * Screen facades. Scripted events only queue up; the next engine.Step starts a frame and makes
 * them visible, so the tests queue, step and then read. The last test runs an engine without an
 * input module and pins the idle values the facades fall back to.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

using namespace engine;

namespace {

class InputInEngine : public ::testing::Test {
protected:
    void SetUp() override { module.SetSize(800, 600); }
    Engine engine;
    // Members initialize in declaration order: the engine must exist before it can add the module,
    // and the module before the script can bind to it.
    InputModule& module = engine.AddModule<InputModule>();
    ScriptedInput script{module};
};

TEST_F(InputInEngine, FacadesReadTheModuleAfterTheFrameStarts) {
    script.TouchDown(10, 20, 3);
    script.KeyDown(KeyCode::Space);
    script.MouseMove(5, 100);
    EXPECT_EQ(Input::TouchCount(), 0);
    engine.Step(0.1f);

    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    // Window y counts down from the top and screen y up from the bottom: 600 - 20 = 580 here, and
    // 600 - 100 = 500 for the mouse below.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 580));
    EXPECT_EQ(Input::Touches().size(), 1u);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_EQ(Input::MousePosition(), Vector3(5, 500, 0));
    EXPECT_TRUE(Input::TouchSupported());
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    EXPECT_EQ(Screen::Dpi(), 96.0f);

    engine.Step(0.1f);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

TEST_F(InputInEngine, AxesRunOnRealTimeWhileGameTimeIsStopped) {
    Time::SetTimeScale(0);
    script.KeyDown(KeyCode::D);
    engine.Step(0.1f);
    // One 0.1 s step moves the smoothed axis by 0.3 although the time scale is 0, while the raw
    // axis jumps straight to 1.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(InputInEngine, MultiTouchSwitchReachesTheModule) {
    EXPECT_TRUE(Input::MultiTouchEnabled());
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(module.State().MultiTouchEnabled());
    script.TouchDown(1, 1, 0);
    script.TouchDown(2, 2, 1);
    engine.Step(0.1f);
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputInEngine, PauseLiftsFingersAndKeys) {
    script.TouchDown(1, 1);
    script.KeyDown(KeyCode::W);
    engine.Step(0.1f);
    engine.Pause(true);
    // The lifted finger and key are read after one more step, which still starts an input frame
    // while the engine is paused.
    engine.Step(0.1f);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(InputInEngine, AccelerationDefaultsToLyingFlatAndTakesReports) {
    EXPECT_EQ(Input::Acceleration(), Vector3(0, 0, -1));
    script.Accelerate({0.5f, -0.5f, -0.7f});
    engine.Step(0.1f);
    EXPECT_EQ(Input::Acceleration(), Vector3(0.5f, -0.5f, -0.7f));
}

TEST(InputWithoutModule, ReadsIdle) {
    Engine engine;
    engine.Step(0.1f);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::Touches().empty());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::AnyKey());
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Input::MousePosition(), Vector3(0, 0, 0));
    Input::SetMultiTouchEnabled(false);
    // With no module to hold the setting, the call above changes nothing and the getter keeps its
    // default.
    EXPECT_TRUE(Input::MultiTouchEnabled());
    EXPECT_EQ(Screen::Width(), 1280);
    EXPECT_EQ(Screen::Height(), 720);
}

}  // namespace
