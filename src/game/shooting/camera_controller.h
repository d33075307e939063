#pragma once
// A view turned by device tilt, by a drag or by the mouse, with a two-step zoom (a press or
// the Z key toggles it) and an extra zoom from the zoom strip; the field of view walks to its
// target at a fixed speed. Nothing runs while the game is paused (time scale 0).

#include "platform/core/core.h"
#include "platform/render/render.h"

class CameraController : public engine::Component {
public:
    static inline CameraController* myScript = nullptr;
    // Rotation limits, degrees.
    float _minXAngle = -30.0f;
    float _maxXAngle = 30.0f;
    float _minYAngle = -20.0f;
    float _maxYAngle = 20.0f;
    float sensitivityX = 0.0f;
    float sensitivityY = 0.0f;
    engine::Ref<engine::Camera> _targetCamera;
    static inline float _targetFieldOfView = 60.0f;
    // Field-of-view change per second.
    static inline float speed = 20.0f;
    // Target angles.
    float rotationY = 0.0f;
    float rotationX = 0.0f;
    engine::Vector2 firstPoint;
    engine::Vector2 secondPoint;
    engine::Vector3 FinalRotWithLerp;  // smoothed angles
    // Sway offsets.
    float extraXVal = 0.0f;
    float extraYVal = 0.0f;
    // Angles at touch-down.
    float xTemp = 0.0f;
    float yTemp = 0.0f;
    float downTime = 0.0f;
    float fingerId = 0.0f;
    float scopeVal = 0.0f;
    // Mouse accumulators.
    float tempRotationY = 0.0f;
    float tempRotationX = 0.0f;
    bool zoomMode = false;
    int32_t _targetZoomVal = 50;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ZoomCamera();
    void SetFieldOfView();
    void ButtonEventDown(engine::Vector2 pos);
    void SetTouchPosition();
    void ExtraZoom();

    static void Reflect(engine::TypeBuilder<CameraController>& t);

private:
    void ApplyAngles();
};
