#pragma once
// The zoom strip of the tilt view: while pressed, the mouse height on the strip sets the
// thumb and the extra zoom of the view (CameraController::ExtraZoom).

#include "platform/core/core.h"

class ZoomScript : public engine::Component {
public:
    static inline ZoomScript* myScript = nullptr;
    engine::Ref<engine::GameObject> SliderObj;  // the strip's thumb
    // Strip extent, viewport units.
    float Height_Min = 0.2f;
    float Height_Max = 0.8f;
    float Height_Total = 0.6f;
    // Set by the strip's press binding.
    bool Touch_Enable = false;
    engine::Vector2 Pos_Touch;
    int32_t ZoomValue = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void TouchEnable() { Touch_Enable = true; }

    static void Reflect(engine::TypeBuilder<ZoomScript>& t);
};
