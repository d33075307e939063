/*
 * Checks three camera setups: the scope view that narrows while a finger is held, the main camera
 * moved by direct calls, and a camera turned by drags. Scope tests send requests through
 * PlayerPrefs ints or the slider's value, run frames with Step, and compare the field of view with
 * the same lerp worked out in the test. The other two groups build their camera in SetUp and run
 * one frame before the test begins.
 */
#include <cmath>
#include <string>

#include "aim_fixture.h"
#include "game/play/game_var.h"
#include "game/shooting/camera_controller.h"
#include "game/shooting/main_camera_controller.h"

using namespace engine;
using game_test::AimTest;
using GunState = GunController::GunState;

namespace {

class ScopeZoom : public AimTest {
protected:
    // The image is looked up only once its object is known to be shown, and it must be enabled as
    // well.
    bool ZoomTexShown() const { return Shown("ScopeCanvas/ZoomTex") && Get<Image>("ScopeCanvas/ZoomTex")->Enabled(); }
};

// Frames of the 9 % lerp until the difference d0 falls below half a degree.
int FramesBelowHalfADegree(float d0) {
    // From 40 degrees, 46 frames leave about 0.52 and 47 leave about 0.48, so the answer is 47. A
    // difference already under the limit gives 0.
    int n = 0;
    for (float d = d0; d >= Gun::kReadyDegrees; d *= 1.0f - Gun::kZoomLerp) ++n;
    return n;
}

TEST_F(ScopeZoom, ViewConvergesByNinePercentAFrameAndIsReadyUnderHalfADegree) {
    struct Case {
        float sliderValue;
        float zoomFov;
    };
    // Whole slider values from 60 down pick the list's entries in order: 20, 15 and 10 degrees.
    const Case cases[] = {{60, 20}, {59, 15}, {58, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE("zoom to " + std::to_string(c.zoomFov));
        FreshApp();
        Play(0);
        Slider()->outputValue = c.sliderValue;
        // Gives the gun a frame to take the slider's entry before the finger goes down.
        Step();
        ASSERT_FLOAT_EQ(View()->fieldOfView, 60.0f);
        Down();
        Step();  // the zoom request
        float d0 = 60.0f - c.zoomFov;
        int readyAt = FramesBelowHalfADegree(d0) + 1;  // readiness reads the previous frame's view
        for (int k = 1; k <= readyAt; ++k) {
            Step();
            // The gap shrinks to 91 percent in each frame. With a goal of 20, the first frame
            // gives 20 + 40 * 0.91 = 56.4 degrees.
            float expected = c.zoomFov + d0 * std::pow(1.0f - Gun::kZoomLerp, static_cast<float>(k));
            ASSERT_NEAR(View()->fieldOfView, expected, 1e-3f) << "frame " << k;
            // Comparing the two conditions catches a gun that is ready too early as well as one
            // that is late.
            ASSERT_EQ(State() == GunState::Ready, k == readyAt) << "frame " << k;
        }
        EXPECT_LT(Current()->tempscoprval, Gun::kReadyDegrees);
    }
}

TEST_F(ScopeZoom, ReleasingWidensTheViewBackAtTheSameRate) {
    Play(0);
    Down();
    Step();
    ASSERT_NE(StepUntilReady(), -1);
    Finger().TouchUp();
    // Read before the frame that handles the lift, because the view already widens in that frame.
    // From 20.5 degrees it would go to 20.5 + 39.5 * 0.09, about 24.06.
    float before = View()->fieldOfView;
    Step();
    for (int k = 0; k < 10; ++k) {
        float expected = before + (60.0f - before) * Gun::kZoomLerp;
        EXPECT_NEAR(View()->fieldOfView, expected, 1e-3f) << "frame " << k;
        before = View()->fieldOfView;
        Step();
    }
    Step(200);
    EXPECT_NEAR(View()->fieldOfView, 60.0f, 0.01f);
}

TEST_F(ScopeZoom, ScopeOverlayShowsWhileZoomedAndReady) {
    Play(0);
    EXPECT_FALSE(ZoomTexShown());
    Down();
    Step(10);
    EXPECT_FALSE(ZoomTexShown()) << "still zooming";
    ASSERT_NE(StepUntilReady(), -1);
    EXPECT_TRUE(ZoomTexShown());
    Finger().TouchUp();
    Step();
    EXPECT_FALSE(ZoomTexShown());
}

// "ShowZoomTex" takes the overlay away and, during a finishing shot, switches the view camera off.
// "CanMoveRight" switches it back on and ends the zoom.
TEST_F(ScopeZoom, ShowZoomTexAndCanMoveRightSwitchTheViewCamera) {
    struct Case {
        const char* what;
        GunState state;
        int finalShot;  // "FinalBulletShot"
        bool backOnItsOwn;
    };
    // The third case shows that an idle gun is not enough to keep the view: the finishing shot
    // decides.
    const Case cases[] = {
        {"miss with the gun idle", GunState::Idle, 0, true},
        {"finishing shot", GunState::Shoot, 1, false},
        {"idle while the finishing shot runs", GunState::Idle, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshApp();
        Play(0);
        // State and shot flag are set before the request, which is judged by them.
        Rig()->gunState(c.state);
        PlayerPrefs::SetInt("FinalBulletShot", c.finalShot);
        // Switched on by hand, so that its disappearance below means something.
        Get<Image>("ScopeCanvas/ZoomTex")->gameObject().SetActive(true);
        PlayerPrefs::SetInt("ShowZoomTex", 1);
        Step();
        // A miss hands the screen to no other camera, so the view never goes dark.
        EXPECT_EQ(View()->Enabled(), c.backOnItsOwn);
        EXPECT_FALSE(Shown("ScopeCanvas/ZoomTex"));
        EXPECT_EQ(PlayerPrefs::GetInt("ShowZoomTex"), 0);
        Step();
        EXPECT_EQ(View()->Enabled(), c.backOnItsOwn);
        // Ten more frames show that the view neither drops out late nor returns without being
        // asked.
        Step(10);
        EXPECT_EQ(View()->Enabled(), c.backOnItsOwn);

        Current()->Zooming = true;
        PlayerPrefs::SetInt("CanMoveRight", 1);
        Step();
        EXPECT_TRUE(View()->Enabled());
        EXPECT_FALSE(Current()->Zooming);
        EXPECT_EQ(PlayerPrefs::GetInt("CanMoveRight"), 0);
        EXPECT_EQ(PlayerPrefs::GetInt("ShowZoomTex"), 0);
    }
}

TEST_F(ScopeZoom, SliderShowsTheMagnificationAndPicksTheZoomEntry) {
    struct Case {
        float value;
        const char* shown;
        int entry;
    };
    // The label is the value less 30 and the entry is 60 less the value, both rounded. So 59.4
    // reads 29x with entry 1, and 58.5 reads 28x with entry 2.
    const Case cases[] = {
        {60.0f, "30x", 0},
        {59.4f, "29x", 1},
        {58.5f, "28x", 2},  // halves round to the even neighbour
        {30.0f, "0x", 30},
    };
    Play(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Slider()->outputValue = c.value;
        Step();
        EXPECT_EQ(TextOf("ScopeCanvas/ZoomSlider/Magnification"), c.shown);
        EXPECT_EQ(Get<Text>("ScopeCanvas/ZoomSlider/Magnification")->fontSize, kWidth / 50);
        EXPECT_EQ(Current()->IndexZoom, c.entry);
    }
}

TEST_F(ScopeZoom, SliderFadesWhileABulletCameraHasTheScreen) {
    Play(0);
    // The slider is given the gun by hand here, and the canvas group is added before the next
    // frame so that its alpha can be driven.
    Slider()->gunHanddle.Reset(Get<GunHanddle>("KitControlls/PlayerRig"));
    auto* group = Find(kSlider)->AddComponent<CanvasGroup>();
    Step();
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // A finishing shot switches the view camera off until a head shot brings it back.
    Rig()->gunState(GunState::Shoot);
    PlayerPrefs::SetInt("FinalBulletShot", 1);
    PlayerPrefs::SetInt("ShowZoomTex", 1);
    // Two frames leave time for the camera to switch and then for the slider to notice.
    Step(2);
    ASSERT_FALSE(View()->Enabled());
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    PlayerPrefs::SetInt("CanMoveRight", 1);
    Step(2);
    ASSERT_TRUE(View()->Enabled());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(ScopeZoom, AnEntryPastTheListZoomsToItsLastEntry) {
    Play(0);
    // This asks for entry 30. The view must stop at the last one, 10 degrees, which a slider value
    // of 58 also picks.
    Slider()->outputValue = 30.0f;
    Step();
    Down();
    Step();
    ASSERT_NE(StepUntilReady(), -1);
    EXPECT_NEAR(View()->fieldOfView, 10.0f, Gun::kReadyDegrees);
}

TEST_F(ScopeZoom, DraggingTheThumbSetsTheSliderValue) {
    Play(0);
    // The thumb rests at the bottom of the strip: 0.945 of the width, 0.2 of the height up.
    Down(1209, 640);
    Step();
    EXPECT_TRUE(Slider()->canMove);
    // On an 800-pixel screen the thumb travels from 160 to 640 pixels above the bottom, while the
    // value falls from 60 to 58. At 400 it is half-way, which gives 59.
    MoveBy(0, -240);  // to half the height
    Step();
    EXPECT_FLOAT_EQ(Slider()->outputValue, 59.0f);
    EXPECT_EQ(TextOf("ScopeCanvas/ZoomSlider/Output"), "OutPut : 1");
    Step();
    EXPECT_EQ(Current()->IndexZoom, 1);
    EXPECT_NEAR(Get<RectTransform>("ScopeCanvas/ZoomSlider/Thumb")->WorldPosition().y, 400.0f, 0.5f);

    // The finger ends 750 pixels above the bottom, but thumb and value stop at the end of the
    // travel.
    MoveBy(0, -350);  // past the top of the travel
    Step();
    EXPECT_FLOAT_EQ(Slider()->outputValue, 58.0f);
    EXPECT_NEAR(Get<RectTransform>("ScopeCanvas/ZoomSlider/Thumb")->WorldPosition().y, 640.0f, 0.5f);
    Finger().TouchUp();
    Step();
    EXPECT_FALSE(Slider()->canMove);

    // This finger starts away from the strip, so its drag must not take hold of the thumb.
    Down(640, 400);
    Step();
    MoveBy(0, 200);
    Step();
    EXPECT_FLOAT_EQ(Slider()->outputValue, 58.0f) << "another finger leaves the thumb";
}

// A main camera with its controller, a gun to hide and a marker whose position and 30-degree turn
// are the goal of the moves.
class MainCamera : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        OpenInterface();
        GameObject* go = GameObject::Create("Main");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->fieldOfView = 45.0f;
        ctl = go->AddComponent<MainCameraController>();
        gun = GameObject::Create("Gun");
        ctl->_activeGun = gun;
        marker = GameObject::Create("Marker");
        marker->transform.SetPosition({1, 2, 3});
        marker->transform.SetLocalEulerAngles({0, 30, 0});
        ctl->_camRayCastPOsition = &marker->transform;
        // Lets the new objects go through their first frame before a test calls the controller.
        Step();
    }
    GameObject* Scope() const { return UIManager::instanceRef->gameScope.Get(); }

    Camera* cam = nullptr;
    MainCameraController* ctl = nullptr;
    GameObject* gun = nullptr;
    GameObject* marker = nullptr;
};

TEST_F(MainCamera, ZoomInFrom45Reaches30Within15FramesAndSwitchesToTheScope) {
    ctl->ZoomCameraFunction(true);
    // The call itself makes the first move, before any frame runs: a lerp step of 0.3 degrees to
    // 44.7, then the whole degree.
    EXPECT_NEAR(cam->fieldOfView, 43.7f, 1e-4f) << "lerp by the frame time, two decimals, minus a degree";
    EXPECT_FALSE(gun->ActiveSelf());
    EXPECT_TRUE(Scope()->ActiveSelf());
    int frames = 0;
    // At a degree or more per frame, the 15 degrees from 45 to 30 take 15 frames at most. The cap
    // of 100 ends the loop if the zoom gets stuck.
    while (cam->fieldOfView != 30.0f && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_LE(frames, 15);
    // The view must stay on 30 and not walk on below it.
    Step(5);
    EXPECT_EQ(cam->fieldOfView, 30.0f);

    ctl->ZoomOutCameraFunction(0.0f);
    EXPECT_EQ(cam->fieldOfView, 45.0f);
    EXPECT_TRUE(gun->ActiveSelf());
    EXPECT_FALSE(Scope()->ActiveSelf());
}

TEST_F(MainCamera, ZoomInWithoutTheFlagDoesNothing) {
    ctl->ZoomCameraFunction(false);
    Step(5);
    EXPECT_EQ(cam->fieldOfView, 45.0f);
    EXPECT_TRUE(gun->ActiveSelf());
}

// The first call starts the move and answers before it is done. The camera arrives between 0.7 and
// 0.9 seconds later, and a later call then reports that result.
TEST_F(MainCamera, StayReturnsFalseFirstAndThenTheLastResult) {
    EXPECT_FALSE(ctl->StayAtPOsitionWithoutMOveFunction());
    EXPECT_EQ(cam->fieldOfView, 45.0f);
    StepSeconds(0.7f);
    EXPECT_NE(cam->transform().Position(), marker->transform.Position());
    StepSeconds(0.2f);
    EXPECT_EQ(cam->transform().Position(), marker->transform.Position());
    EXPECT_TRUE(ctl->StayAtPOsitionWithoutMOveFunction());
}

TEST_F(MainCamera, MoveReachesTheMarkerAndAnswersAtOnce) {
    int answers = 0;
    // A success adds 1 and a failure 100, so a total of 1 means one answer, and a good one. It
    // comes before any frame has run and says nothing about arrival.
    ctl->SetCameraPosition(&marker->transform, [&](bool ok) { answers += ok ? 1 : 100; });
    EXPECT_EQ(answers, 1);
    StepSeconds(1.6f);
    EXPECT_LT(Vector3::Distance(cam->transform().Position(), marker->transform.Position()), 1e-4f);
    EXPECT_NEAR(cam->transform().LocalEulerAngles().y, 30.0f, 1e-3f);
}

TEST_F(MainCamera, DriveEndsTheGameAfterAZoomOutAndThreeSeconds) {
    int raised = 0;
    // Starts at -1, so that a 0 below must have come from the event.
    float argument = -1;
    ctl->gameOverEvent.Add([&](float v) {
        ++raised;
        argument = v;
    });
    EXPECT_FALSE(ctl->LerpingCameraFunction({0, 0, 50}));
    // The event must fall between 3.9 and 4.1 seconds, which leaves about a second before the
    // three-second wait.
    StepSeconds(3.9f);
    EXPECT_EQ(raised, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(argument, 0.0f);
    // The camera stops 10 units to the side of the point it was given.
    EXPECT_LT(Vector3::Distance(cam->transform().Position(), {10, 0, 50}), 1e-3f);
    EXPECT_TRUE(ctl->tempResult);
}

class TiltView : public AimTest {
protected:
    void SetUp() override {
        AimTest::SetUp();
        Finger();
        GameObject* go = GameObject::Create("TiltCamera");
        cam = go->AddComponent<Camera>();
        view = go->AddComponent<CameraController>();
        view->_targetZoomVal = 30;
        Step();
    }
    void TearDown() override {
        // This static setting outlives the app, so it is reset for the tests that follow.
        GameVar::GameControlles = 0;
        AimTest::TearDown();
    }
    Camera* cam = nullptr;
    CameraController* view = nullptr;
};

TEST_F(TiltView, ZoomTogglesItsTargetAndTheViewWalksThereAt20DegreesASecond) {
    ASSERT_EQ(cam->fieldOfView, 60.0f);
    Finger().Key(KeyCode::Z);
    Step();
    EXPECT_EQ(CameraController::_targetFieldOfView, 20.0f);
    // At 20 degrees a second, 60 has come down to 40 after one second and reaches 20 after two.
    // The longer wait below shows that it stops there exactly.
    StepSeconds(1.0f);
    EXPECT_NEAR(cam->fieldOfView, 40.0f, 0.5f);
    StepSeconds(1.5f);
    EXPECT_EQ(cam->fieldOfView, 20.0f);
    view->ZoomCamera();
    // The second toggle aims for 40 degrees, not for the 60 that the view began with.
    EXPECT_EQ(CameraController::_targetFieldOfView, 40.0f);
}

TEST_F(TiltView, NothingMovesWhileTheGameIsPaused) {
    Time::SetTimeScale(0.0f);
    Finger().Key(KeyCode::Z);
    Step(3);
    EXPECT_FALSE(view->zoomMode);
    EXPECT_EQ(cam->fieldOfView, 60.0f);
    // The time scale is shared, so it must run again for later tests. The checks above are
    // EXPECTs, so a failure still reaches this line.
    Time::SetTimeScale(1.0f);
}

TEST_F(TiltView, ADragTurnsTheViewUpToItsLimit) {
    GameVar::GameControlles = 3;
    Finger().TouchDown(640, 400);
    Step();
    Finger().TouchMove(700, 400);
    Step();
    // 60 pixels of 1280 is 8.4 degrees at 60 degrees of view, times 60 / 40.
    EXPECT_NEAR(view->rotationX, 60.0f * 180.0f / 1280.0f * 60.0f / 40.0f, 1e-3f);
    Finger().TouchMove(1280, 400);
    Step();
    // The limit grows with the target field of view, by one degree for every 20.
    float a = CameraController::_targetFieldOfView / 20.0f;
    EXPECT_EQ(view->rotationX, view->_maxXAngle + a);
    // rotationX is at its limit at once, while the camera eases after it and needs this time to
    // arrive.
    StepSeconds(5.0f);
    EXPECT_NEAR(cam->transform().LocalEulerAngles().y, view->_maxXAngle + a, 0.1f);
}

}  // namespace
