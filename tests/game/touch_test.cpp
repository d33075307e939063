/*
 * Plays touch gestures against the aiming screen and checks which ones start a shot, which ones
 * fire it and where a drag sends the aim. Gestures made through Down, MoveBy and Finger() are
 * followed by Step before anything is checked, because the game reacts in the frames that Step
 * runs. Requests pass from the touch code to the gun as the PlayerPrefs ints "CanIZoom" and
 * "CanIShoot", which show 1 after one frame and are back at 0 once the gun has taken them. Tests
 * that loop over cases begin each pass with FreshApp and Play, so one case leaves no state for the
 * next.
 */
#include <functional>
#include <string>

#include "aim_fixture.h"

using namespace engine;
using game_test::AimTest;
using GunState = GunController::GunState;

namespace {

class TouchAim : public AimTest {
protected:
    // A finger down, held until the gun is ready.
    void HoldUntilReady(float x = 640, float y = 400) {
        Down(x, y);
        Step();
        // A failed ASSERT returns from this helper alone, so the calling test runs on with a gun
        // that is not ready.
        ASSERT_NE(StepUntilReady(), -1) << "the gun never got ready";
    }
    Vector3 AimAt() const { return Aim().Position(); }
};

// Each case puts one obstacle in place and then a finger down. A start must show in the request
// and in both touch flags after one frame, and in the gun two frames later.
TEST_F(TouchAim, AFingerStartsAShotOnlyOnTheOpenPlayfield) {
    struct Case {
        const char* what;
        int level;
        float y;  // pixels from the top of an 800-pixel screen
        // Runs after Play, when the level's objects exist to be changed.
        std::function<void()> setUp;
        bool starts;
    };
    auto none = [] {};
    // Looked up anew at each call, because every case runs in its own fresh app.
    auto game = [] { return Engine::Current().FindObjectOfType<mGameManager>(); };
    // Both limits are tested from either side. A tenth of 800 pixels is 80, so y 80 is refused and
    // 81 accepted; a score of 29 still allows a shot and 30 does not.
    const Case cases[] = {
        {"middle of the playfield", 0, 400, none, true},
        {"just below the top tenth", 0, 81, none, true},
        {"top tenth", 0, 80, none, false},
        {"pause panel shown", 0, 400, [] { UI_Handler::_instance->pausePanel->SetActive(true); }, false},
        {"loading panel shown", 0, 400, [] { UI_Handler::_instance->loadingPanel->SetActive(true); }, false},
        {"instruction shown", 0, 400, [] { UI_Handler::_instance->instruction->SetActive(true); }, false},
        {"no bullets left", 0, 400, [] { UIManager::_bulletcount = 0; }, false},
        {"score one below the third star", 0, 400, [&] { game()->totalScore = 29; }, true},
        {"third star reached", 0, 400, [&] { game()->totalScore = 30; }, false},
        {"gun still busy", 0, 400,
         [] { Engine::Current().FindObjectOfType<GunController>()->gunState(GunState::Reload); }, false},
        {"bonus level with time left", 5, 400, none, true},
        {"bonus level at time 0", 5, 400, [] { LevelManager::levelManager->currentLevelData->currenttime = 0.0f; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        Play(c.level);
        c.setUp();
        Down(640, c.y);
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), c.starts ? 1 : 0);
        EXPECT_EQ(Touch()->clicking, c.starts);
        EXPECT_EQ(Touch()->scroller, c.starts);
        // The gun takes the request in a later frame than the one that wrote it, and clears it on
        // the way.
        Step(2);
        EXPECT_EQ(Current()->Zooming, c.starts) << "the zoom request reached the gun";
        EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 0);
    }
}

TEST_F(TouchAim, LiftingAReadyGunFiresAndTakesABulletOutsideBonusLevels) {
    struct Case {
        const char* what;
        int level;
        int bulletsAfter;
        const char* shownAfter;  // null: as before the shot
    };
    // A normal level starts with 3 bullets and drops to 2, while the bonus level keeps its 5.
    const Case cases[] = {
        {"normal level", 0, 2, "2"},
        {"bonus level", 5, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        Play(c.level);
        HoldUntilReady();
        // Read before the finger lifts, as the bonus case compares the label with its own earlier
        // text.
        std::string shownBefore = TextOf("Canvas/GameHud/BulletObject/BulletsText");
        Finger().TouchUp();
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("CanIShoot"), 1) << "the fire request waits for the gun's next frame";
        EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 0);
        EXPECT_FALSE(Touch()->clicking);
        EXPECT_FALSE(Current()->Zooming);
        EXPECT_EQ(UIManager::_bulletcount, c.bulletsAfter);
        if (c.level == 0) {
            EXPECT_EQ(UIManager::instanceRef->tempbulelet, c.bulletsAfter);
        }
        EXPECT_EQ(TextOf("Canvas/GameHud/BulletObject/BulletsText"), c.shownAfter ? c.shownAfter : shownBefore);
        EXPECT_EQ(Touch()->finalpos, Aim().Position());
        // One more frame turns the waiting request into exactly one shot and clears it.
        Step();
        EXPECT_EQ(PlayerPrefs::GetInt("CanIShoot"), 0);
        EXPECT_EQ(Shots(), 1);
    }
}

TEST_F(TouchAim, ReleasingBeforeTheGunIsReadyFiresNothing) {
    // With the frame for the touch itself this runs 1, 11 and 41 frames, all short of readiness,
    // which the ASSERT below confirms before the lift.
    for (int held : {0, 10, 40}) {
        SCOPED_TRACE(std::to_string(held) + " frames held");
        FreshApp();
        Play(0);
        Down();
        Step(1 + held);
        ASSERT_NE(State(), GunState::Ready);
        Finger().TouchUp();
        Step(3);
        EXPECT_EQ(PlayerPrefs::GetInt("CanIShoot"), 0);
        EXPECT_EQ(Shots(), 0);
        EXPECT_EQ(UIManager::_bulletcount, 3);
        EXPECT_FALSE(Touch()->clicking);
        EXPECT_FALSE(Current()->Zooming);
        EXPECT_EQ(State(), GunState::Idle);
        // A zoom to the narrowest entry takes about 50 frames, so 60 would be enough for a zoom
        // left running to make the gun ready.
        Step(60);
        EXPECT_EQ(State(), GunState::Idle) << "no finger, no readiness";
    }
}

// A cancel ends the touch as a lift does, but sends no fire request and costs no bullet, even with
// the gun ready.
TEST_F(TouchAim, ACanceledFingerFiresNothingAndLeavesTheGunFreeForTheNextShot) {
    Play(0);
    HoldUntilReady();
    Finger().TouchCancel();
    Step(3);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(UIManager::_bulletcount, 3);
    EXPECT_FALSE(Touch()->clicking);
    EXPECT_EQ(State(), GunState::Idle);
    // A busy gun refuses a new finger, so a fresh zoom request here shows that the cancel left
    // nothing behind.
    Down();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 1);
}

TEST_F(TouchAim, DraggingBeforeTheGunIsReadyLeavesTheAim) {
    Play(0);
    Vector3 start = AimAt();
    Down();
    Step();
    // The finger travels 100 pixels right and 60 up. The aim is then compared exactly, so even a
    // tiny drift fails.
    for (int i = 0; i < 20; ++i) {
        MoveBy(5, -3);
        Step();
    }
    // Guards the test's premise: had the gun become ready during the drag, the aim would be free
    // to move.
    ASSERT_NE(State(), GunState::Ready);
    EXPECT_EQ(AimAt(), start);
}

TEST_F(TouchAim, DragMovesTheAimAndTheViewFollowsIt) {
    Play(0);
    Vector3 start = AimAt();
    HoldUntilReady();
    for (int i = 0; i < 20; ++i) {
        MoveBy(4, -4);  // right and up
        Step();
    }
    // The finger rests here so that the smoothed aim and the view that follows it can settle.
    Step(60);
    Vector3 moved = AimAt() - start;
    EXPECT_GT(moved.x, 0.2f);
    EXPECT_GT(moved.y, 0.2f);
    Vector3 view = View()->transform().Forward();
    Vector3 toAim = (AimAt() - View()->transform().Position()).Normalized();
    // The dot product of two unit vectors is the cosine of their angle, so 0.99999 allows about a
    // quarter of a degree.
    EXPECT_GT(Vector3::Dot(view, toAim), 0.99999f) << "the view camera looks at the aim point";
}

TEST_F(TouchAim, AimStopsAtItsBoundsButOnlyOnTheRightAndVertically) {
    struct Case {
        const char* what;
        Vector2 from;  // pixels from the top-left
        Vector2 step;  // per frame, for 60 frames
        // Gets the aim's whole movement since before the finger went down.
        std::function<void(const TouchController&, Vector3 moved)> check;
    };
    const Case cases[] = {
        {"right",
         {640, 400},
         {4, 0},
         [](const TouchController& t, Vector3 moved) {
             // temp.x runs against the aim's x, so a move to the right makes it negative. The aim
             // comes to rest just short of this bound, whereas the vertical bounds below are met
             // exactly.
             EXPECT_GT(t.temp.x, TouchController::kRightBound);
             EXPECT_LT(t.temp.x, -1.5f);
             EXPECT_NEAR(moved.x, -t.temp.x, 1e-3f);
         }},
        {"left has no bound",
         {640, 400},
         {-4, 0},
         [](const TouchController& t, Vector3 moved) {
             EXPECT_GT(t.temp.x, 2.0f);
             EXPECT_NEAR(moved.x, -t.temp.x, 1e-3f);
         }},
        {"up",
         {640, 600},
         {1, -6},
         [](const TouchController& t, Vector3 moved) {
             EXPECT_EQ(t.temp.y, TouchController::kHighBound);
             EXPECT_LT(moved.y, 5.0f);
             EXPECT_GT(moved.y, 4.0f);
         }},
        {"down",
         {640, 200},
         {1, 6},
         [](const TouchController& t, Vector3 moved) {
             EXPECT_EQ(t.temp.y, TouchController::kLowBound);
             EXPECT_GT(moved.y, -3.0f);
             EXPECT_LT(moved.y, -2.4f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        Play(0);
        // A quicker aim, so each bound lies within one drag.
        Current()->touchvalX = Current()->touchvalY = 1.0f;
        Vector3 start = AimAt();
        HoldUntilReady(c.from.x, c.from.y);
        for (int i = 0; i < 60; ++i) {
            MoveBy(c.step.x, c.step.y);
            Step();
        }
        // Lets the smoothed movement die out, so that the extra step below is measured alone.
        Step(40);
        Vector3 settled = AimAt();
        MoveBy(c.step.x, c.step.y);
        Step(5);
        c.check(*Touch(), AimAt() - start);
        EXPECT_LT(Vector3::Distance(AimAt(), settled), 0.05f) << "pushing on moves little more";
    }
}

TEST_F(TouchAim, AReversedDragLeavesTheRightBoundAtOnce) {
    Play(0);
    Current()->touchvalX = Current()->touchvalY = 1.0f;
    HoldUntilReady();
    for (int i = 0; i < 80; ++i) {
        MoveBy(4, 0);
        Step();
    }
    // Held against the bound until the drag has settled.
    Step(100);
    float atBound = AimAt().x;
    // Only 18 pixels back. If the drag past the bound had been added up, these would be spent
    // unwinding it and the aim would stay put.
    for (int i = 0; i < 3; ++i) {
        MoveBy(-6, 0);
        Step();
    }
    EXPECT_LT(AimAt().x, atBound - 0.01f);
}

TEST_F(TouchAim, ADragStraightDownAimsDownAndLeavesTheSidewaysAim) {
    Play(0);
    HoldUntilReady();
    Vector3 start = AimAt();
    for (int i = 0; i < 30; ++i) {
        MoveBy(0, 5);
        Step();
    }
    EXPECT_LT(AimAt().y, start.y - 0.3f) << "a drag down lowers the aim";
    EXPECT_NEAR(AimAt().x, start.x, 1e-4f);
    // Compared exactly with zero: a drag with no sideways part must add nothing at all.
    EXPECT_EQ(Touch()->temp.x, 0.0f);
}

TEST_F(TouchAim, VerticalAimMovesOnlyTheHeightWhileTheControllerSitsAtItsOrigin) {
    struct Case {
        const char* what;
        Vector3 controllerAt;  // the view camera's local position
        bool depthKept;
    };
    const Case cases[] = {
        {"at the origin", {0, 0, 0}, true},
        {"raised", {0, 0.5f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        Play(0);
        // Moved before the start is read, so the shift itself does not count as aim movement.
        View()->transform().SetLocalPosition(c.controllerAt);
        Vector3 start = AimAt();
        HoldUntilReady();
        for (int i = 0; i < 30; ++i) {
            MoveBy(1, -4);
            Step();
        }
        Vector3 moved = AimAt() - start;
        EXPECT_GT(moved.y, 0.3f);
        // Tests both directions: at the origin the depth must stay within 0.02, and with the
        // camera raised it must change by at least that much.
        EXPECT_EQ(std::fabs(moved.z) < 0.02f, c.depthKept) << "depth moved by " << moved.z;
        if (c.depthKept) {
            // Vertically temp.y and the aim share a sign, unlike temp.x sideways.
            EXPECT_NEAR(moved.y, Touch()->temp.y, 0.02f);
        }
    }
}

TEST_F(TouchAim, AFingerOnTheZoomStripKeepsDragsFromAiming) {
    Play(0);
    HoldUntilReady();
    // The strip's centre: 0.945 of the width, half the height.
    Finger().TouchDown(1209, 400, 1);
    Step(2);
    ASSERT_TRUE(Touch()->ZoomSlidebgClicking);
    Vector3 start = AimAt();
    for (int i = 0; i < 20; ++i) {
        MoveBy(5, 0);
        Step();
    }
    EXPECT_EQ(AimAt(), start);

    Finger().TouchUp(1);
    Step(2);
    EXPECT_FALSE(Touch()->ZoomSlidebgClicking);
    // The first finger was not lifted, so its drag aims again as soon as the strip is free.
    MoveBy(5, 0);
    Step(3);
    EXPECT_GT(AimAt().x, start.x);
}

TEST_F(TouchAim, AFingerThatStartsOnTheZoomSliderOnlyZooms) {
    // The strip's centre, then the thumb's travel: the finger zooms and lifts.
    Play(0);
    // A height of 400 would start a shot in mid-screen, so here it is the sideways position that
    // prevents one.
    Down(1209, 400);
    Step(2);
    for (int i = 0; i < 30; ++i) {
        MoveBy(0, 4);
        Step();
    }
    EXPECT_EQ(State(), GunState::Idle) << "no zoom request from the slider";
    EXPECT_EQ(PlayerPrefs::GetInt("CanIZoom"), 0);
    Finger().TouchUp();
    Step(3);
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(UIManager::_bulletcount, 3);
}

TEST_F(TouchAim, ASecondFingerDownLeavesTheAimSpeedAsItIs) {
    float moved[2] = {};
    for (int fingers : {1, 2}) {
        SCOPED_TRACE(std::to_string(fingers) + " fingers");
        FreshApp();
        Play(0);
        HoldUntilReady();
        if (fingers == 2) Finger().TouchDown(300, 300, 1);
        // Runs in both passes, so the two measurements cover the same number of frames.
        Step();
        Vector3 start = AimAt();
        for (int i = 0; i < 20; ++i) {
            MoveBy(4, 0);
            Step();
        }
        moved[fingers - 1] = Vector3::Distance(AimAt(), start);
    }
    // Without this, two aims that never moved would count as equal speeds.
    EXPECT_GT(moved[0], 0.0f);
    EXPECT_NEAR(moved[1], moved[0], 1e-4f);
}

}  // namespace
