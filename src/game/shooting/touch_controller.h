#pragma once
// Touch aiming on the view camera: a finger down on the playfield starts a shot (zoom request),
// a drag moves the aim point the view camera keeps looking at, and lifting the finger ends the
// shot (fire request and one bullet off the level's counter). It reaches the gun only through
// the shared gun state and the request keys "CanIZoom" and "CanIShoot".

#include <string>
#include <vector>

#include "game/shooting/gun_controller.h"
#include "platform/core/core.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class Gun;
class mGameManager;

class TouchController : public engine::Component {
public:
    // A touch started a shot and drags may aim.
    bool scroller = false;
    // Smoothed touch position and drag offset, in viewport units.
    engine::Vector3 init;
    engine::Vector3 diff;
    engine::Ref<engine::GameObject> mainAim;  // the aim point
    engine::Vector3 IniialValue;
    engine::Vector3 DiffValue;
    // Aim point position when the last shot was released.
    engine::Vector3 finalpos;
    float diffsmooth = 0.01f;
    float initsmooth = 0.07f;
    engine::Ref<engine::GameObject> LookAts;
    float valSign = 0.0f;
    engine::Vector3 pos;
    // Follows the gun's zoom toggling.
    bool CanMove = false;
    // A small random drift of the aim point is active.
    bool Moving = false;
    float RandomxValue = 0.0f;
    float RandomYValue = 0.0f;
    // A finger holds a shot.
    bool clicking = false;
    float SmoothValToMov = 0.1f;
    int32_t ActiveTouch = 0;
    // While this camera is enabled, the main camera looks at the aim point.
    engine::Ref<engine::Camera> FpsCamera;
    // Aim point position at the last touch-down.
    engine::Vector3 NewPos;
    float TouchSensitivityX = 1.0f;
    float TouchSensitivityY = 1.0f;
    float ZoomValue = 0.0f;
    int32_t Min = 0;
    int32_t Max = 0;
    // A finger rests on the zoom slider's background: drags do not aim.
    bool ZoomSlidebgClicking = false;
    int32_t Id1 = 0;
    int32_t Id2 = 0;
    int32_t fingerId = 0;
    std::vector<int32_t> touchids;
    engine::Ref<engine::Text> Temptext;
    // Aim point position at the start of the frame.
    engine::Vector3 TempPos;
    engine::Vector2 firstPressPos, secondPressPos, currentSwipe;
    float MaxRight = 0.0f, MaxLeft = 0.0f, MaxRightValue = 0.0f, MaxLeftValue = 0.0f;
    float MaxRightExtravalue = 0.0f, MaxLeftExtravalue = 0.0f, LeftMostValue = 0.0f;
    bool CanMoveLeft = false;
    bool CanMoveRight = false;
    // The controller's local yaw is below 60 degrees.
    bool TempCanMoveRight = false;
    engine::Ref<GunController> gunController;
    engine::Ref<mGameManager> manager;
    // Aim point position on the first frame; the bullet puts the aim point back here.
    engine::Vector3 controllerstartpos;
    engine::Ref<Gun> gun;
    float initialRot = 0.0f;  // local yaw on the first frame, degrees
    engine::Ref<engine::GameObject> nextBtn;
    bool tempBool = true;
    bool left = true;
    bool right = true;
    float MaxY = 0.0f;
    // Accumulated aim offset: x horizontal (lower bound -1.8), y vertical (-3 to 5).
    engine::Vector3 temp;
    int32_t bullet = 0;
    float buildTexPageWidth = 1280.0f;
    float buildTexPageHeight = 800.0f;
    // Shown for a moment when a finger lifts before the gun is ready, which fires nothing.
    engine::Ref<engine::GameObject> holdHint;
    // The collider the view's line met when the last shot was released, and the point in its
    // own space: the gun fires a frame later and aims at where that point is then.
    engine::Ref<engine::Collider> releasedOn;
    engine::Vector3 releasedPoint;

    // The horizontal offset may not fall to this; the vertical one stays within the range.
    static constexpr float kRightBound = -1.8f;
    static constexpr float kLowBound = -3.0f;
    static constexpr float kHighBound = 5.0f;
    static constexpr float kHoldHintSeconds = 1.5f;

    void Start() override;
    void Update() override;

    static float Clamp(float value) { return value > 360.0f ? value - 360.0f : value; }
    // Starts a small random drift of the aim point (a designer and animation hook).
    void MoveTheObj();
    static engine::Vector2 ConvertToViewportVector2(engine::Vector2 position);
    static engine::Vector3 ConvertToViewport(engine::Vector3 position);
    // Where the point the view met at the last release is now, once: false when the view met
    // nothing or the collider is gone.
    bool TakeReleasedAim(engine::Vector3& point);
    void HideHoldHint();

    static void Reflect(engine::TypeBuilder<TouchController>& t);

private:
    void HandleTouch(const engine::Touch& touch);
    bool MayStartShot(const engine::Touch& touch) const;
    void TouchDown(const engine::Touch& touch);
    void Drag(const engine::Touch& touch);
    void TouchUp();
    void Cancel();
    void ReleaseShot();
    void RecordReleasedAim();
    void ShowHoldHint();
    void AimMove();
    bool GunIs(GunController::GunState state) const;
};
