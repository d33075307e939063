/*
 * Polls request flags in PlayerPrefs once a frame and passes them to the GunHanddle on the same
 * object. A flag is cleared after its request is served, so one request gives one call, and a
 * request that has to wait stays set for a later frame.
 */
#include "game/shooting/fps_input_controller.h"

#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/player_controller.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

void FPSInputController::Awake() {
    FPSmotor.Reset(GetComponent<playercontroller>());
    gunHanddle.Reset(GetComponent<GunHanddle>());
}

// Gun::ScopeZoomStep moves by frame, not by second, so the frame rate also decides how fast a
// scope opens.
void FPSInputController::Start() { engine::Time::SetTargetFrameRate(60); }

void FPSInputController::Update() {
    if (!gunHanddle) return;
    // The fire request goes first, so a release and a new touch in one frame keep their order.
    if (PlayerPrefs::GetInt("CanIShoot") == 1 && PlayerPrefs::GetInt("FinalBulletShot") == 0) {
        gunHanddle->Shoot();
        PlayerPrefs::SetInt("CanIShoot", 0);
    }
    // FinalBulletShot is read again, so a value written during Shoot above already holds the zoom
    // back.
    if (PlayerPrefs::GetInt("CanIZoom") == 1 && PlayerPrefs::GetInt("FinalBulletShot") == 0) {
        Gun* gun = gunHanddle->CurrentGun.Get();
        // The flag is cleared inside this test, so a request made with another kind of gun stays
        // pending.
        if (gun && gun->gunController && gun->gunController->typeOfGun == GunController::GunType::ScopeGun) {
            gunHanddle->Zoom();
            PlayerPrefs::SetInt("CanIZoom", 0);
        }
    }
}

void FPSInputController::Reflect(engine::TypeBuilder<FPSInputController>& t) {
    t.Field("gunHanddle", &FPSInputController::gunHanddle)
        .Field("FPSmotor", &FPSInputController::FPSmotor)
        .Field("touchMove", &FPSInputController::touchMove)
        .Field("touchAim", &FPSInputController::touchAim)
        .Field("touchShoot", &FPSInputController::touchShoot)
        .Field("touchZoom", &FPSInputController::touchZoom)
        .Field("ImgButton", &FPSInputController::ImgButton)
        .Field("TouchSensMult", &FPSInputController::TouchSensMult)
        .Field("info", &FPSInputController::info)
        .Field("Shoot", &FPSInputController::Shoot)
        .Field("Zoom", &FPSInputController::Zoom)
        .Field("buildTexPageWidth", &FPSInputController::buildTexPageWidth)
        .Field("buildTexPageHeight", &FPSInputController::buildTexPageHeight);
}
