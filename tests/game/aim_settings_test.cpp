// The player's aim settings on the touch aiming: "AimSensitivity" scales the aim's step for the
// same drag, "InvertAimY" turns the vertical drag upside down, both read as the drag happens.

#include <cmath>
#include <string>

#include "aim_fixture.h"
#include "game/play/player_settings.h"

using engine::PlayerPrefs;
using engine::Vector3;
using game_test::AimTest;

namespace {

class AimSettings : public AimTest {
protected:
    // The aim offset one fixed drag, right and up, gives on a fresh level.
    Vector3 DragWith(float sensitivity, int inverted) {
        FreshApp();
        Play(0);
        PlayerPrefs::SetFloat("AimSensitivity", sensitivity);
        PlayerPrefs::SetInt("InvertAimY", inverted);
        Down();
        Step();
        EXPECT_NE(StepUntilReady(), -1) << "the gun never got ready";
        for (int i = 0; i < 20; ++i) {
            MoveBy(3, -3);
            Step();
        }
        return Touch()->temp;
    }
};

TEST_F(AimSettings, TheSensitivityScalesTheAimStepOfTheSameDrag) {
    const Vector3 base = DragWith(1.0f, 0);
    ASSERT_GT(std::fabs(base.x), 0.05f);
    ASSERT_GT(std::fabs(base.y), 0.05f);
    for (float sensitivity : {0.25f, 2.0f, 3.0f}) {
        SCOPED_TRACE("sensitivity " + std::to_string(sensitivity));
        const Vector3 scaled = DragWith(sensitivity, 0);
        EXPECT_NEAR(scaled.x, base.x * sensitivity, 1e-3f * sensitivity);
        EXPECT_NEAR(scaled.y, base.y * sensitivity, 1e-3f * sensitivity);
    }
}

TEST_F(AimSettings, InvertedAimTurnsOnlyTheVerticalDragUpsideDown) {
    for (float sensitivity : {1.0f, 2.0f}) {
        SCOPED_TRACE("sensitivity " + std::to_string(sensitivity));
        const Vector3 normal = DragWith(sensitivity, 0);
        const Vector3 inverted = DragWith(sensitivity, 1);
        EXPECT_NEAR(inverted.x, normal.x, 1e-4f);
        EXPECT_NEAR(inverted.y, -normal.y, 1e-4f);
        EXPECT_LT(inverted.y, 0.0f);
    }
}

TEST_F(AimSettings, AChangeDuringADragAppliesToItsNextStep) {
    Play(0);
    Down();
    Step();
    ASSERT_NE(StepUntilReady(), -1);
    MoveBy(3, 0);
    Step(3);
    float before = Touch()->temp.x;
    MoveBy(0, 0);
    Step();
    const float step1 = std::fabs(Touch()->temp.x - before);
    PlayerPrefs::SetFloat("AimSensitivity", 2.0f);
    before = Touch()->temp.x;
    Step();
    const float step2 = std::fabs(Touch()->temp.x - before);
    ASSERT_GT(step1, 1e-4f);
    // The drag's smoothing eases each step a little, so the doubled one is a little short of 2x.
    EXPECT_GT(step2, 1.8f * step1);
}

}  // namespace
