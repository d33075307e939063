/*
 * Runs one gun: its pose, scope zoom, view camera and firing. The pose state lives in the parent's
 * GunController and is reached through State and SetState, whereas the gunState number in this
 * class decides whether Shoot may fire. Update picks the state and eases the zoom, OnGUI shows the
 * overlay to match, and FixedUpdate times the aim animation and answers one-shot PlayerPrefs
 * flags. Start has to run before these, since it finds both controllers and records the field of
 * view that leaving the zoom returns to.
 */
#include "game/shooting/gun.h"

#include <algorithm>

#include "game/shooting/player_controller.h"
#include "game/shooting/touch_controller.h"
#include "platform/prefs/prefs.h"

using engine::Debug;
using engine::PlayerPrefs;
using GunState = GunController::GunState;

namespace {
// Shots a scope gun fires before it locks, by "SelectedGunNumeberIs"; 0 for no limit.
int ShotLimit(int gunNumber) {
    switch (gunNumber) {
        case 1: return 1;
        case 2: return 2;
        case 3:
        case 4: return 3;
        case 5:
        case 6: return 4;
        case 7:
        case 8: return 5;
        default: return 0;
    }
}
}  // namespace

// Without a touch controller the gun behaves as if no finger were down.
bool Gun::Clicking() const { return touchController && touchController->clicking; }

// With no controller the state is None, so the tests for Idle, Ready and Shoot all fail.
GunState Gun::State() const { return gunController ? gunController->gunState() : GunState::None; }

void Gun::SetState(GunState state) {
    if (gunController) gunController->gunState(state);
}

void Gun::HideScopeOverlay() {
    if (!ZoomTex) return;
    ZoomTex->gameObject().SetActive(false);
    ZoomTex->SetEnabled(false);
}

void Gun::ShowScopeOverlay() {
    if (!ZoomTex) return;
    ZoomTex->SetEnabled(true);
    ZoomTex->gameObject().SetActive(true);
}

void Gun::Awake() { currentAnimation.Reset(GetComponent<engine::Animation>()); }

void Gun::Start() {
    // PlayerPrefs outlive a level and even a run, so flags left by an interrupted shot are cleared
    // here. A stale FinalBulletShot would keep FPSInputController from firing.
    PlayerPrefs::SetInt("NofBulletsHiTTotally", 0);
    PlayerPrefs::SetInt("Reloading", 0);
    PlayerPrefs::SetInt("FinalBulletShot", 0);
    HideScopeOverlay();
    NoofBulletsHit = 0;
    CounterForNoOfBullets = 0;
    TempForZoom = false;
    startrot = transform().LocalRotation();
    if (currentAnimation) {
        // Update watches the shoot animation's time, so it has to advance even when the model is
        // out of view.
        currentAnimation->cullingType = engine::AnimationCullingType::AlwaysAnimate;
        currentAnimation->animateWhenOffscreen = true;
    }
    // The controller must be found before SetState and SetGunType below, as both silently do
    // nothing without it.
    if (engine::Transform* parent = transform().Parent())
        gunController.Reset(parent->gameObject().GetComponent<GunController>());
    if (NormalCamera) touchController.Reset(NormalCamera->gameObject().GetComponent<TouchController>());
    if (gunController) gunController->currentgun.Reset(&gameObject());
    SetState(GunState::Idle);
    SetGunType();
    Zooming = false;
    TempboolMove = false;
    if (engine::AudioSource* own = GetComponent<engine::AudioSource>()) audiosource.Reset(own);
    // Taken before any zoom step changes the camera; ScopeZoomStep eases back to this value.
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // AmmoIn counts locks rather than shots: Shoot lowers it when a shot limit is reached. A set
    // value of 5 becomes 1, so a single lock empties it, while 0 stays 0.
    AmmoIn = std::min(AmmoIn, 1);
}

void Gun::SetGunType() {
    // A gunType other than the two below leaves the controller's own type in place.
    if (!gunController) return;
    if (gunType == GunType::SCOPE) gunController->typeOfGun = GunController::GunType::ScopeGun;
    if (gunType == GunType::NONSCOPE) gunController->typeOfGun = GunController::GunType::nonScopeGun;
}

void Gun::Update() {
    bool scope = gunController && gunController->typeOfGun == GunController::GunType::ScopeGun;
    if (scope) {
        // This is how many degrees the view still has to close: at 22 with a list entry of 20, it
        // is 2. The gun becomes Ready once that is under kReadyDegrees with a finger down. With no
        // camera or an empty list the previous value stays.
        if (NormalCamera && !ZoomFOVLists.empty()) tempscoprval = NormalCamera->fieldOfView - ZoomFOVLists[ZoomIndex()];
        if (tempscoprval < kReadyDegrees && Clicking()) {
            SetState(GunState::Ready);
        } else if (currentAnimation && !currentAnimation->clip.empty()) {
            // Once the shoot pose has played, the model rests in its idle pose.
            if (engine::AnimationState* shoot = currentAnimation->GetState(ShootPose);
                shoot && shoot->time >= shoot->length - 0.1f)
                currentAnimation->clip = IdlePose;
        }
    } else if (NormalCamera && !ZoomFOVLists.empty()) {
        // Other guns are held at the first list entry every frame, so IndexZoom has no effect on
        // them.
        NormalCamera->fieldOfView = ZoomFOVLists[0];
    }

    // Read after the change above, so a gun that has just become Ready hides its model in the same
    // frame. When none of the three tests matches, the model stays as it was.
    GunState state = State();
    if (!Clicking() && state == GunState::Idle) HideGunNew(true);
    if (state == GunState::Ready && !ispistol) HideGunNew(false);
    if (state == GunState::Shoot) HideGunNew(false);

    if (!currentAnimation || !Active) return;
    if (scope && NormalCamera) ScopeZoomStep(*NormalCamera);
    if (audiosource) {
        // The sound deepens with slow motion but no lower than half pitch: a time scale of 0.4
        // still gives 0.5.
        float scale = engine::Time::TimeScale();
        audiosource->pitch = scale < 0.5f ? 0.5f : scale;
    }
}

// Covering a share of what is left brings the view ever closer without a clear arrival, which is
// why Update tests for a small gap and not for equality.
void Gun::ScopeZoomStep(engine::Camera& view) {
    // A fixed share of the remaining difference each frame, not each second.
    if (Zooming && !ZoomFOVLists.empty())
        view.fieldOfView = engine::Mathf::Lerp(view.fieldOfView, ZoomFOVLists[ZoomIndex()], kZoomLerp);
    else if (!Zooming)
        view.fieldOfView = engine::Mathf::Lerp(view.fieldOfView, fovTemp, kZoomLerp);
}

// The list must not be empty: std::clamp needs its lower bound no greater than its upper, and an
// empty list would make the upper bound -1. Callers check this first. With three entries, an index
// of 5 gives 2 and -1 gives 0.
size_t Gun::ZoomIndex() const {
    // The slider can ask for an entry the list lacks; the nearest one is used.
    return static_cast<size_t>(std::clamp(IndexZoom, 0, static_cast<int>(ZoomFOVLists.size()) - 1));
}

void Gun::OnGUI() {
    if (!Active) return;
    GunState state = State();
    if (NormalCamera && NormalCamera->Enabled()) {
        if (Zooming && state == GunState::Ready) ShowScopeOverlay();
        if (!Zooming && CrosshairImg) HideScopeOverlay();
    }
    bool nonScope = gunController && gunController->typeOfGun == GunController::GunType::nonScopeGun;
    // Comes after the hide above on purpose. Zoom refuses non-scope guns, so their overlay may
    // have just been switched off there and is put back here while they aim.
    if (state == GunState::Ready && nonScope && PlayerPrefs::GetInt("FinalBulletShot") == 0) ShowScopeOverlay();
}

void Gun::ViewCameraStep() {
    GunState state = State();
    using Type = GunController::GunType;
    Type type = gunController ? gunController->typeOfGun : Type::None;
    // Written by the bullet when a finishing shot starts or a shot misses.
    if (PlayerPrefs::GetInt("ShowZoomTex") == 1) {
        HideScopeOverlay();
        if (NormalCamera) NormalCamera->SetEnabled(false);
        PlayerPrefs::SetInt("ShowZoomTex", 0);
    }
    // After the switch-off, so a miss (no close-up takes the screen) never leaves a black frame.
    bool finalShot = PlayerPrefs::GetInt("FinalBulletShot") != 0;
    if (NormalCamera) {
        // A scope gun gets its view back when it returns to Idle with no finishing shot running; a
        // non-scope gun gets it back as soon as it is Ready.
        if (state == GunState::Idle && type == Type::ScopeGun && !finalShot) NormalCamera->SetEnabled(true);
        if (state == GunState::Ready && type == Type::nonScopeGun) NormalCamera->SetEnabled(true);
    }
    // Written by the head zone: the view comes back at once.
    if (PlayerPrefs::GetInt("CanMoveRight") == 1) {
        if (NormalCamera) NormalCamera->SetEnabled(true);
        Zooming = false;
        PlayerPrefs::SetInt("ShowZoomTex", 0);
        PlayerPrefs::SetInt("CanMoveRight", 0);
    }
}

void Gun::FixedUpdate() {
    float dt = engine::Time::DeltaTime();
    if (currentAnimation) {
        // Touch time adds up until it reaches the aim animation's length, then the component is
        // disabled to freeze the pose. Lifting the finger enables it again and restarts the count.
        // If the aim pose is not found the length is 0, so the freeze comes on the first step.
        if (Clicking()) {
            animtime += dt;
            engine::AnimationState* aim = currentAnimation->GetState(AimPose);
            animduration = aim ? aim->length : 0.0f;
            if (animtime >= animduration) {
                // The gun holds the last aim frame.
                animtime = animduration;
                currentAnimation->SetEnabled(false);
            }
        } else {
            currentAnimation->SetEnabled(true);
            animtime = 0.0f;
        }
    }
    ViewCameraStep();

    if (canshotgunaim && gunController && gunController->typeOfGun == GunController::GunType::nonScopeGun) {
        Debug::Log("Shotgun");
        // Turns the gun a share of the way towards its parent's axes on each step; ShotgunIdle is
        // the way back to the starting rotation.
        transform().SetLocalRotation(
            engine::Quaternion::Slerp(transform().LocalRotation(), engine::Quaternion::Identity(), 4.0f * dt));
        float yaw = transform().LocalEulerAngles().y;
        Debug::Log(std::to_string(yaw) + "eulerangles");
        // One reading serves both tests. Ready is entered with the flag at 0 and left for Shoot
        // with it at 1, so the two cannot undo each other within a step.
        int finalShot = PlayerPrefs::GetInt("FinalBulletShot");
        if (0.0f - yaw <= 2.5f && State() != GunState::Ready && finalShot == 0) SetState(GunState::Ready);
        if (finalShot == 1 && State() == GunState::Ready) {
            SetState(GunState::Shoot);
            HideScopeOverlay();
        }
    }
}

void Gun::SetActive(bool active) {
    Active = active;
    gameObject().SetActive(active);
    // Zoom is dropped on both showing and hiding, so a gun taken up again starts with the normal
    // view.
    Zooming = false;
}

void Gun::Zoom() {
    if (!gunController || gunController->typeOfGun != GunController::GunType::ScopeGun) return;
    Zooming = !Zooming;
    TempboolMove = !TempboolMove;
}

void Gun::ZoomDelta(int plus) {
    // The argument replaces the index instead of being added to it. Its range is not checked here,
    // because ZoomIndex limits it on use.
    if (Active) IndexZoom = plus;
}

void Gun::Reload() {
    // A gun already locked by Shoot, at 1, ignores this. At 3 it does not fire either, since Shoot
    // requires 0.
    if (gunState == 0) gunState = 3;
}

void Gun::Shoot() {
    if (!Active) return;
    Debug::Log("ONE TIME SHOOT");
    if (currentAnimation) currentAnimation->clip = ShootPose;

    PlayerPrefs::SetInt("NofBulletsHiTTotally", PlayerPrefs::GetInt("NofBulletsHiTTotally") + 1);
    ++NoofBulletsHit;
    ++CounterForNoOfBullets;
    // Either condition is enough to hold fire: a gunState other than 0, or no round left.
    if (gunState != 0 || AmmoIn < 1) return;

    // The shot is heard when SoundOn is 0; another value mutes it.
    if (!SoundGunFire.empty() && audiosource && PlayerPrefs::GetInt("SoundOn") == 0)
        audiosource->PlayOneShot(SoundGunFire);

    if (Bullets && NormalCamera) {
        engine::Camera& cam = *NormalCamera;
        // The depth is 0.1 short of the near clip plane, so the bullet starts outside the range
        // the camera draws.
        engine::Vector3 at = cam.ScreenToWorldPoint({0.0f, 0.0f, cam.nearClipPlane - 0.1f});
        engine::Vector3 forward = cam.transform().Forward();
        // The bullet leaves a frame after the lift: it goes for the point the view met at the
        // lift where that point is now, or a target travelling meanwhile would be missed.
        engine::Vector3 released;
        // A released point level with or behind the start gives a dot product of 0 or less, and
        // the camera's forward is kept. The test also rules out a zero-length vector before it is
        // normalised.
        if (touchController && touchController->TakeReleasedAim(released) &&
            engine::Vector3::Dot(released - at, forward) > 0.0f)
            forward = (released - at).Normalized();
        engine::Quaternion rotation = engine::Quaternion::LookRotation(forward, cam.transform().Up());
        // All bullets of one shot share the same start and direction. The delayed Destroy removes
        // those still around after LifeTimeBullet.
        for (int i = 0; i < BulletNum; ++i) {
            engine::GameObject* bullet = engine::GameObject::Instantiate(*Bullets, at, rotation);
            bullet->transform.SetForward(forward);
            Destroy(bullet, LifeTimeBullet);
        }
    }

    if (currentAnimation) currentAnimation->Stop();
    timefire = engine::Time::GameTime();

    // Semi-automatic and non-scope guns leave here, so they do not reach the shot limit and their
    // AmmoIn is not lowered.
    if (SemiAuto || !gunController || gunController->typeOfGun != GunController::GunType::ScopeGun) {
        Debug::Log("SemiAuto");
        return;
    }

    int gunNumber = PlayerPrefs::GetInt("SelectedGunNumeberIs");
    int limit = ShotLimit(gunNumber);
    // Gun 3 has a limit of 3: its third counted shot resets the counter, sets gunState to 1 and
    // takes AmmoIn from 1 to 0, and the next call stops at the check above. A limit of 0 skips the
    // lock.
    if (limit > 0 && CounterForNoOfBullets == limit) {
        CounterForNoOfBullets = 0;
        gunState = 1;
        --AmmoIn;
        Debug::Log("Selected gun is " + std::to_string(std::min(gunNumber, 7)));
        PlayerPrefs::SetInt("Reloading", 1);
    }
}

void Gun::MakeTheZoomAgain() {
    // Sets the zoom outright where Zoom toggles it, so repeated calls leave it on.
    Zooming = true;
    TempForZoom = true;
}

void Gun::HideGunNew(bool visible) {
    if (GunViewGun) GunViewGun->SetActive(visible);
    if (GunViewHands) GunViewHands->SetActive(visible);
}

// Writes 0, which ends the reloading that Shoot announced with 1. It changes neither gunState nor
// AmmoIn, so it does not unlock the gun by itself.
void Gun::MakeReloadingTrue() { PlayerPrefs::SetInt("Reloading", 0); }

void Gun::ShotgunIdle() {
    // One call makes one small step, about a fifteenth of the remaining turn at 60 frames per
    // second, so it has to be called repeatedly to bring the gun back to the rotation saved in
    // Start.
    transform().SetLocalRotation(
        engine::Quaternion::Slerp(transform().LocalRotation(), startrot, 4.0f * engine::Time::DeltaTime()));
}

void Gun::Reflect(engine::TypeBuilder<Gun>& t) {
    // Each string is the name its member is registered under, so it should stay unchanged when the
    // C++ member is renamed, or lookups by the old name will fail.
    t.Field("Active", &Gun::Active)
        .Field("Bullets", &Gun::Bullets)
        .Field("LifeTimeBullet", &Gun::LifeTimeBullet)
        .Field("NormalCamera", &Gun::NormalCamera)
        .Field("ZoomFOVLists", &Gun::ZoomFOVLists)
        .Field("IndexZoom", &Gun::IndexZoom)
        .Field("SoundGunFire", &Gun::SoundGunFire)
        .Field("SemiAuto", &Gun::SemiAuto)
        .Field("BulletNum", &Gun::BulletNum)
        .Field("AmmoIn", &Gun::AmmoIn)
        .Field("IdlePose", &Gun::IdlePose)
        .Field("ShootPose", &Gun::ShootPose)
        .Field("ReloadPose", &Gun::ReloadPose)
        .Field("BoltPose", &Gun::BoltPose)
        .Field("AimPose", &Gun::AimPose)
        .Field("ZoomTex", &Gun::ZoomTex)
        .Field("GunViewGun", &Gun::GunViewGun)
        .Field("GunViewHands", &Gun::GunViewHands)
        .Field("touchvalX", &Gun::touchvalX)
        .Field("touchvalY", &Gun::touchvalY)
        .Field("diffsmooth", &Gun::diffsmooth)
        .Field("initsmooth", &Gun::initsmooth)
        .Field("gunType", &Gun::gunType)
        .Field("canshotgunaim", &Gun::canshotgunaim)
        .Field("ispistol", &Gun::ispistol)
        .Field("Shell", &Gun::Shell)
        .Field("ShellSpawn", &Gun::ShellSpawn)
        .Field("FireRate", &Gun::FireRate)
        .Field("KickPower", &Gun::KickPower)
        .Field("CooldownTime", &Gun::CooldownTime)
        .Field("BoltTime", &Gun::BoltTime)
        .Field("CrosshairImg", &Gun::CrosshairImg)
        .Field("CrosshairZoom", &Gun::CrosshairZoom)
        .Field("HideGunWhileZooming", &Gun::HideGunWhileZooming)
        .Field("SoundBoltEnd", &Gun::SoundBoltEnd)
        .Field("SoundBoltStart", &Gun::SoundBoltStart)
        .Field("SoundReloadStart", &Gun::SoundReloadStart)
        .Field("SoundReloadEnd", &Gun::SoundReloadEnd)
        .Field("MouseSensitive", &Gun::MouseSensitive)
        .Field("InfinityAmmo", &Gun::InfinityAmmo)
        .Field("Clip", &Gun::Clip)
        .Field("ClipSize", &Gun::ClipSize)
        .Field("AmmoPack", &Gun::AmmoPack)
        .Field("AmmoPackMax", &Gun::AmmoPackMax)
        .Field("MouseSensitiveZoom", &Gun::MouseSensitiveZoom)
        .Field("FPSmotor", &Gun::FPSmotor)
        .Field("BulletInstPos", &Gun::BulletInstPos)
        .Field("PreAudio", &Gun::PreAudio)
        .Field("playerlength", &Gun::playerlength)
        .Field("handsfalsetime", &Gun::handsfalsetime)
        .Field("buildTexPageWidth", &Gun::buildTexPageWidth)
        .Field("buildTexPageHeight", &Gun::buildTexPageHeight)
        .Method("SetActive", &Gun::SetActive)
        .Method("Zoom", &Gun::Zoom)
        .Method("ZoomDelta", &Gun::ZoomDelta)
        .Method("Reload", &Gun::Reload)
        .Method("Shoot", &Gun::Shoot)
        .Method("MakeTheZoomAgain", &Gun::MakeTheZoomAgain)
        .Method("HideGunNew", &Gun::HideGunNew)
        .Method("MakeReloadingTrue", &Gun::MakeReloadingTrue)
        .Method("ShotgunIdle", &Gun::ShotgunIdle);
}
