#pragma once
// The per-frame bridge from the touch layer's request keys to the gun: a fire request
// ("CanIShoot") fires the current gun, a zoom request ("CanIZoom") zooms a scope gun; both
// wait while a finishing shot's cinematic runs ("FinalBulletShot").

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class GunHanddle;
class playercontroller;

class FPSInputController : public engine::Component {
public:
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<playercontroller> FPSmotor;
    // On-screen control areas.
    engine::Ref<engine::RectTransform> touchMove, touchAim, touchShoot, touchZoom;
    engine::Ref<engine::Image> ImgButton;
    float TouchSensMult = 0.05f;
    engine::Ref<engine::Image> info;
    engine::Ref<engine::Image> Shoot;
    engine::Ref<engine::Image> Zoom;
    float buildTexPageWidth = 1280.0f;
    float buildTexPageHeight = 800.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeBuilder<FPSInputController>& t);
};
