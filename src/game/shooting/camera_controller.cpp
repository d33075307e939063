/*
 * Turns input into two target angles, smooths them and writes them to the transform. Update
 * gathers mouse, tilt and drag into rotationX and rotationY, eases FinalRotWithLerp towards them,
 * and ApplyAngles adds a slight sway. Zoom calls just change _targetFieldOfView; SetFieldOfView
 * then moves the camera there over several frames. That target also scales the tilt and drag
 * rates, and being static it is shared by all controllers.
 */
#include "game/shooting/camera_controller.h"

#include <cmath>

#include "game/play/game_var.h"
#include "game/shooting/zoom_script.h"
#include "platform/input/input.h"

using engine::Input;
using engine::Time;
using engine::Mathf::Clamp;
using engine::Mathf::Lerp;

void CameraController::Awake() {
    // The first instance to wake keeps the slot. OnDestroy clears it only for that instance, so
    // destroying another one leaves the pointer intact.
    if (!myScript) myScript = this;
}

void CameraController::OnDestroy() {
    if (myScript == this) myScript = nullptr;
}

void CameraController::ApplyAngles() {
    // The horizontal angle goes into Euler y and the vertical one, negated, into Euler x.
    transform().SetLocalEulerAngles({extraXVal - FinalRotWithLerp.y, FinalRotWithLerp.x + extraYVal, 0.0f});
}

void CameraController::Start() {
    transform().SetLocalEulerAngles({extraXVal - rotationY, rotationX + extraYVal, 0.0f});
    // Both values are static and would otherwise carry over from an earlier controller, for
    // example with a zoomed target.
    _targetFieldOfView = 60.0f;
    speed = 20.0f;
    _targetCamera.Reset(GetComponent<engine::Camera>());
}

void CameraController::Update() {
    if (Time::TimeScale() == 0.0f) return;
    if (Input::GetMouseButtonDown(0) || Input::GetKeyDown(engine::KeyCode::Z)) ZoomCamera();
    SetFieldOfView();

    // In this mode the mouse totals replace the angles every frame, so tilt added below does not
    // build up from frame to frame. The sensitivity used here is the one worked out in the
    // previous frame.
    if (GameVar::GameControlles == 1) {
        tempRotationX += Input::GetAxis("Mouse X") * sensitivityX;
        tempRotationY += Input::GetAxis("Mouse Y") * sensitivityY;
        rotationX = Clamp(tempRotationX, _minXAngle, _maxXAngle);
        rotationY = Clamp(tempRotationY, _minYAngle, _maxYAngle);
    }

    // Tilt always turns the view; a narrower view turns more slowly.
    sensitivityX = sensitivityY = _targetFieldOfView * 5.0f / 40.0f;
    // A y reading of -0.35 is the neutral pose and adds no vertical turn. With a target view of 40
    // the sensitivity is 5, so a tilt.x of 0.2 adds 0.2 degrees this frame.
    engine::Vector3 tilt = Input::Acceleration();
    rotationX += tilt.x * sensitivityX / 5.0f;
    rotationY += sensitivityY * (tilt.y + 0.35f) / 5.0f;
    // Both ends of each range shift by the same amount: a target of 60 gives 3, turning -30..30
    // into -27..33.
    float a = _targetFieldOfView / 20.0f;
    rotationX = Clamp(rotationX, _minXAngle + a, _maxXAngle + a);
    rotationY = Clamp(rotationY, _minYAngle + a, _maxYAngle + a);

    if (Input::TouchCount() > 0) {
        engine::Touch touch = Input::GetTouch(0);
        // Touch-down stores the base for the whole drag. The finger id is kept so that another
        // finger taking over index 0 cannot make the view jump.
        if (touch.phase == engine::TouchPhase::Began) {
            fingerId = static_cast<float>(touch.fingerId);
            firstPoint = touch.position;
            xTemp = rotationX;
            yTemp = rotationY;
        } else if (touch.phase == engine::TouchPhase::Moved && static_cast<float>(touch.fingerId) == fingerId) {
            secondPoint = touch.position;
            float w = static_cast<float>(engine::Screen::Width());
            float h = static_cast<float>(engine::Screen::Height());
            // The angle is measured from touch-down, not from the last frame. With a target view
            // of 40, half a screen width asks for 90 degrees before the clamp; with 20 it asks for
            // 45.
            rotationX = Clamp(xTemp + (secondPoint.x - firstPoint.x) * 180.0f / w * _targetFieldOfView / 40.0f,
                              _minXAngle + a, _maxXAngle + a);
            rotationY = Clamp(yTemp + (secondPoint.y - firstPoint.y) * 90.0f / h * _targetFieldOfView / 40.0f,
                              _minYAngle + a, _maxYAngle + a);
        }
    }

    float now = Time::GameTime();
    // Sine and cosine of the same time trace a small circle of 0.01 degrees.
    extraXVal = std::sin(now) / 100.0f;
    extraYVal = std::cos(now) / 100.0f;
    float dt = Time::DeltaTime();
    // Each frame closes 2 * dt of the gap, about a thirtieth at 60 frames per second, so the view
    // trails its target angles.
    FinalRotWithLerp = {Lerp(FinalRotWithLerp.x, rotationX, 2.0f * dt), Lerp(FinalRotWithLerp.y, rotationY, 2.0f * dt),
                        0.0f};
    if (GameVar::GameControlles == 1 || GameVar::GameControlles == 3) ApplyAngles();
}

void CameraController::SetFieldOfView() {
    engine::Camera* cam = _targetCamera.Get();
    if (!cam || cam->fieldOfView == _targetFieldOfView) return;
    // The last degree is snapped, so the view settles instead of stepping back and forth around
    // the target. From 60 to 40 at speed 20 it walks to about 41 in 0.95 seconds and then jumps to
    // 40.
    if (cam->fieldOfView > _targetFieldOfView + 1.0f)
        cam->fieldOfView -= Time::DeltaTime() * speed;
    else if (cam->fieldOfView < _targetFieldOfView - 1.0f)
        cam->fieldOfView += Time::DeltaTime() * speed;
    else
        cam->fieldOfView = _targetFieldOfView;
}

void CameraController::ZoomCamera() {
    zoomMode = !zoomMode;
    // The zoomed view is ten degrees below _targetZoomVal, so 30 gives 20.
    _targetFieldOfView = zoomMode ? static_cast<float>(_targetZoomVal - 10) : 40.0f;
}

void CameraController::ButtonEventDown(engine::Vector2 pos) {
    (void)pos;
    ZoomCamera();
}

void CameraController::SetTouchPosition() {
    // Rebases the drag on the current angles, and only for a single touch. The stored finger id is
    // left as it was.
    if (Input::TouchCount() != 1) return;
    firstPoint = Input::GetTouch(0).position;
    xTemp = rotationX;
    yTemp = rotationY;
    downTime = Time::GameTime();
}

void CameraController::ExtraZoom() {
    // Without a zoom strip nothing is subtracted. A _targetZoomVal of 50 and a strip value of 30
    // give a view of 20. zoomMode is untouched, so the next ZoomCamera toggles from the earlier
    // mode.
    int extra = ZoomScript::myScript ? ZoomScript::myScript->ZoomValue : 0;
    _targetFieldOfView = static_cast<float>(_targetZoomVal - extra);
}

void CameraController::Reflect(engine::TypeBuilder<CameraController>& t) {
    t.Field("_minXAngle", &CameraController::_minXAngle)
        .Field("_maxXAngle", &CameraController::_maxXAngle)
        .Field("_minYAngle", &CameraController::_minYAngle)
        .Field("_maxYAngle", &CameraController::_maxYAngle)
        .Field("sensitivityX", &CameraController::sensitivityX)
        .Field("sensitivityY", &CameraController::sensitivityY)
        .Field("_targetCamera", &CameraController::_targetCamera)
        .Field("rotationY", &CameraController::rotationY)
        .Field("rotationX", &CameraController::rotationX)
        .Field("FinalRotWithLerp", &CameraController::FinalRotWithLerp)
        .Field("zoomMode", &CameraController::zoomMode)
        .Field("_targetZoomVal", &CameraController::_targetZoomVal)
        .Method("ZoomCamera", &CameraController::ZoomCamera)
        .Method("SetFieldOfView", &CameraController::SetFieldOfView)
        .Method("SetTouchPosition", &CameraController::SetTouchPosition)
        .Method("ExtraZoom", &CameraController::ExtraZoom);
}
