#pragma once
// One gun model of the rig: its readiness as the view zooms, the gun and hands visibility,
// shot counting with the per-gun shot limit, and the bullets it creates at the camera.

#include <string>
#include <vector>

#include "game/shooting/gun_controller.h"
#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class TouchController;
class playercontroller;

// The kind of a gun model, as the designer sets it.
enum class GunType : int32_t { SCOPE = 0, NONSCOPE = 1, PISTOL = 2 };

class Gun : public engine::Component {
public:
    engine::Ref<engine::Animation> currentAnimation;
    // The model is the shown one.
    bool Active = true;
    engine::Ref<engine::GameObject> Bullets;  // the bullet template
    float LifeTimeBullet = 5.0f;              // seconds a created bullet lives
    engine::Ref<engine::Camera> NormalCamera;
    // Zoom fields of view in degrees; entry 0 is used by non-scope guns.
    std::vector<float> ZoomFOVLists;
    int32_t IndexZoom = 0;
    std::string SoundGunFire;
    bool Zooming = false;
    // A semi-automatic gun does not count towards the shot limit.
    bool SemiAuto = false;
    int32_t BulletNum = 1;
    int32_t AmmoIn = 1;
    // The model's own lock: 0 free, 1 blocked, 3 reload requested.
    int32_t gunState = 0;
    engine::Ref<engine::AudioSource> audiosource;
    float fovTemp = 0.0f;  // the unzoomed field of view
    std::string IdlePose = "Idle";
    std::string ShootPose = "Shoot";
    std::string ReloadPose = "Reload";
    std::string BoltPose = "Bolt";
    std::string AimPose = "Aim";
    // Follows zoom toggling; the touch layer moves the aim point only while it is set.
    static inline bool TempboolMove = false;
    int32_t NoofBulletsHit = 0;
    int32_t CounterForNoOfBullets = 0;
    engine::Ref<engine::Image> ZoomTex;  // the scope overlay
    engine::Ref<engine::GameObject> GunViewGun;
    engine::Ref<engine::GameObject> GunViewHands;
    engine::Ref<GunController> gunController;
    engine::Ref<TouchController> touchController;
    float touchvalX = 0.0f;
    float touchvalY = 0.0f;
    float diffsmooth = 0.0f;
    float initsmooth = 0.0f;
    GunType gunType = GunType::SCOPE;
    engine::Quaternion startrot;
    bool canshotgunaim = false;
    // A pistol keeps gun and hands in view when ready.
    bool ispistol = false;
    float animtime = 0.0f;
    float animduration = 0.0f;
    float tempscoprval = 0.0f;

    engine::Ref<engine::GameObject> Shell;
    engine::Ref<engine::Transform> ShellSpawn;
    float FireRate = 0.2f;
    float KickPower = 10.0f;
    float CooldownTime = 0.8f;
    float BoltTime = 0.35f;
    engine::Ref<engine::Image> CrosshairImg;
    engine::Ref<engine::Image> CrosshairZoom;
    bool HideGunWhileZooming = true;
    std::string SoundBoltEnd, SoundBoltStart, SoundReloadStart, SoundReloadEnd;
    float MouseSensitive = 1.0f;
    bool InfinityAmmo = true;
    int32_t Clip = 30;
    int32_t ClipSize = 30;
    int32_t AmmoPack = 90;
    int32_t AmmoPackMax = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0.0f;
    float cooldowntime = 0.0f;
    engine::Quaternion rotationTemp;
    engine::Vector3 positionTemp;
    engine::Ref<playercontroller> FPSmotor;
    bool TempForZoom = false;
    engine::Ref<engine::Transform> BulletInstPos;
    engine::Ref<engine::AudioSource> PreAudio;
    bool zoom = false;
    float playerlength = 0.0f;
    float handsfalsetime = 0.0f;
    engine::Quaternion leftrot, rightrot, lefthandstartrot, righthandstartrot;
    float buildTexPageWidth = 1280.0f;
    float buildTexPageHeight = 800.0f;

    // Share of the remaining field-of-view difference the view closes each frame.
    static constexpr float kZoomLerp = 0.09f;
    // The view is zoomed once it is this close to the zoom field of view, in degrees.
    static constexpr float kReadyDegrees = 0.5f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    // The scope overlay follows the zoom.
    void OnGUI() override;

    void SetActive(bool active);
    void SetGunType();
    void Zoom();
    void ZoomDelta(int plus);
    void Reload();
    void Shoot();
    void MakeTheZoomAgain();
    void HideGunNew(bool visible);
    void MakeReloadingTrue();
    void ShotgunIdle();

    static void Reflect(engine::TypeBuilder<Gun>& t);

private:
    bool Clicking() const;
    GunController::GunState State() const;
    void SetState(GunController::GunState state);
    void HideScopeOverlay();
    void ShowScopeOverlay();
    size_t ZoomIndex() const;
    void ScopeZoomStep(engine::Camera& view);
    // The view camera switched off and on by the finishing shot's keys.
    void ViewCameraStep();
};
