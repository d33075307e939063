// The bullet's life: its launch, its speed and flight, the checks its steps share and the
// delayed steps of a finishing shot. Target detection is in as_bullet_detection.cpp.

#include "game/shooting/as_bullet.h"

#include <algorithm>

#include "audio/sound_control.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
#include "game/play/player_settings.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_action_camera.h"
#include "game/shooting/as_action_preset.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/hit_zones.h"
#include "game/shooting/move_final_cam.h"
#include "game/shooting/touch_controller.h"
#include "game/targets/anim_stop.h"
#include "game/targets/bonuslevel_gameobject.h"
#include "game/targets/enemy.h"
#include "game/targets/g_status.h"
#include "game/targets/giant_controller.h"
#include "game/targets/targets_behaviour.h"
#include "platform/anim/anim.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Vector3;
using GunState = GunController::GunState;
using TargetType = TargetsBehaviour::TargetType;

namespace {

// Accepts null, so calls can be chained down a hierarchy and a missing level simply yields null
// further on.
engine::Transform* FirstChild(engine::Transform* t) { return t && t->ChildCount() > 0 ? t->GetChild(0) : nullptr; }

}  // namespace

// ---------------------------------------------------------------- life

engine::Rigidbody* AS_Bullet::Body() const { return GetComponent<engine::Rigidbody>(); }

void AS_Bullet::Awake() {
    ShotHitToTheAnimal = false;
    FinalShotHit = false;
    BulletHitGround = false;
    engine::Transform& t = transform();
    // Kept here but given to the body at the end of Start, after the first hit checks.
    initialVelocity = t.Forward() * ForceShoot;
    initialPosition = pointShoot = latestPosition = t.Position();
    audioSource.Reset(GetComponent<engine::AudioSource>());
    if (engine::Rigidbody* rb = Body()) {
        rb->mass = 1.0f;
        // Without drag, the speeds set by the timed steps are not damped between them.
        rb->drag = 0.0f;
        rb->angularDrag = 0.0f;
    }
    engine::Engine& e = gameObject().GetEngine();
    GameObject* camObject = GameObject::Find("AS_ActionCamera");
    AS_ActionCamera* actionCamera = camObject ? camObject->GetComponent<AS_ActionCamera>() : nullptr;
    giantController.Reset(e.FindObjectOfType<GiantController>());
    gameManager.Reset(e.FindObjectOfType<mGameManager>());
    if (actionCamera) {
        actionPreset.Reset(actionCamera->GetPresets());
        // The preset places the camera now, provided it has already found one; before that its
        // Shoot does nothing.
        if (actionPreset) actionPreset->Shoot(this);
    }
    // Methods started by name must be registered under that name in Reflect.
    Invoke("MakeTheBulletRenderOn", 0.2f);
    // The value is saved, so a 2 left by an earlier bullet's MakeSlownDownFalse would otherwise
    // still steer the action camera.
    PlayerPrefs::SetInt("SlowDownLerp", 0);
    if (engine::SceneManager::GetActiveScene().name != "Mode1") {
        SetEnabledOn<engine::Skybox>(FinalCamera.Get(), false);
        SetEnabledOn<engine::Skybox>(FinalCamera1.Get(), false);
        SetEnabledOn<engine::Skybox>(BreakCamera.Get(), false);
    }
}

void AS_Bullet::Start() {
    FinalCamraParentPos.Reset(GameObject::Find("FinalCamraParentPos"));
    if (FinalCamera) FinalCamera->SetActive(false);
    if (FinalCamera1) FinalCamera1->SetActive(false);
    if (BreakCamera) BreakCamera->SetActive(false);
    if (TralObject) TralObject->SetActive(false);
    PlayerPrefs::SetInt("ForSoundBultGngToHitAnim", 0);
    PlayerPrefs::SetInt("ForSoundBultHitAnim", 0);
    // At 0 the action camera's FixedUpdate moves; any other value holds its transform still.
    PlayerPrefs::SetInt("MakeSlowCanStop", 0);
    ActinCam.Reset(GameObject::Find("AS_ActionCamera"));
    // The rig: "KitControlls", then the first child at each level down to the gun rig.
    if (GameObject* kit = GameObject::Find("KitControlls")) {
        // One component is looked up per level: GunHanddle on the first, TouchController on the
        // second, GunController on the third. A missing level leaves its reference empty, and the
        // helpers here test gunHanddle and gunController before using them.
        engine::Transform* rig = FirstChild(&kit->transform);
        engine::Transform* view = FirstChild(rig);
        engine::Transform* gunRig = FirstChild(view);
        if (rig) gunHanddle.Reset(rig->gameObject().GetComponent<GunHanddle>());
        if (view) touchcontroller.Reset(view->gameObject().GetComponent<TouchController>());
        if (gunRig) gunController.Reset(gunRig->gameObject().GetComponent<GunController>());
    }
    detected = hited = hitedaction = firsthited = destroyed = false;
    // While these are true, FixedUpdate runs neither RunningDetectTarget nor RightDetectTarget.
    RunHit = RunHit2 = true;
    engine::Rigidbody* rb = Body();
    // When this first check returns true, no prediction is made. Otherwise a body under gravity
    // gets PredictTrajectory, and one without gravity, or no body at all, gets FirstDetectTarget.
    if (!RayShoot(true)) {
        if (rb && rb->useGravity)
            PredictTrajectory();
        else
            FirstDetectTarget();
    }
    // Comes last, so the checks above run before the launch speed is applied, and it is applied
    // whichever branch was taken.
    if (rb) rb->SetVelocity(initialVelocity);
}

void AS_Bullet::Update() {
    Vector3 p = transform().Position();
    // Measured against the previous frame's position before that is moved on. The skip comes last
    // because SkipToContact rewrites both values.
    runningmMagnitude = Vector3::Distance(latestPosition, p);
    // A bullet that has not moved gets a length of 0.2, so the value is not left at zero.
    if (runningmMagnitude == 0.0f) runningmMagnitude = 0.2f;
    latestPosition = p;
    if (SkipAsked()) SkipToContact();
}

void AS_Bullet::FixedUpdate() {
    RayShoot(false);
    if (!hited && !RunHit) RunningDetectTarget();
    if (!hited && !RunHit2) RightDetectTarget();
}

// ---------------------------------------------------------------- common checks

bool AS_Bullet::Listed(const std::vector<std::string>& tags, const std::string& tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The bullet's own tag is refused as well, so bullets sharing a tag pass each other by.
bool AS_Bullet::TagPasses(const std::string& tag) const { return !Listed(IgnoreTag, tag) && tag != gameObject().Tag(); }

bool AS_Bullet::Register(engine::Collider* collider) {
    // At most HitCountMax targets, as the field promises.
    if (static_cast<int32_t>(hittedList.size()) >= HitCountMax) return false;
    for (const auto& c : hittedList)
        if (c.Get() == collider) return false;
    // Only colliders with a TargetsBehaviour take up a place; others return true each time while
    // there is room. With HitCountMax at 1, the first target fills the list and everything after
    // it returns false.
    if (collider->GetComponent<TargetsBehaviour>()) hittedList.emplace_back(collider);
    return true;
}

void AS_Bullet::SetGun(GunState state) {
    if (gunController) gunController->stateOfGun = state;
}

bool AS_Bullet::WinCheck() {
    UIManager* ui = UIManager::instanceRef;
    // Needs the last bullet spent and the score reached; an equal score is enough, so 500 against
    // a target of 500 wins. A pass also marks the level finished, so this is more than a query.
    if (!ui || UIManager::_bulletcount > 0 || ui->tempscore < ui->TargetScore()) return false;
    ui->isfinishedlevel = true;
    return true;
}

void AS_Bullet::WinCheckWithRoutine(const char* message) {
    if (!WinCheck()) return;
    Debug::Log(message);
    // The routine belongs to this bullet, which therefore has to outlive its 0.6 s wait;
    // EndBullet's five-second delay leaves room for that.
    StartCoroutine(LevelWonInvoke());
}

GunHanddle::LevelAnim* AS_Bullet::LevelProps(const TargetsBehaviour* target) const {
    if (!target || !gunHanddle) return nullptr;
    auto& lists = gunHanddle->levelAnims;
    if (target->whichlevel < 0 || target->whichlevel >= static_cast<int32_t>(lists.size())) return nullptr;
    // Points into gunHanddle's own list, so use it at once and do not keep it while the list may
    // change. A level number outside the list gives null, and then FreezeProps and ResumeProps do
    // nothing.
    return &lists[static_cast<size_t>(target->whichlevel)];
}

void AS_Bullet::FreezeProps(const TargetsBehaviour* target) {
    if (GunHanddle::LevelAnim* props = LevelProps(target))
        for (auto& anim : props->levelanim)
            if (anim) anim->SetEnabled(false);
}

void AS_Bullet::ResumeProps(const TargetsBehaviour* target, bool bonusDecision) {
    GunHanddle::LevelAnim* props = LevelProps(target);
    if (!props) return;
    AnimStop* carrier = nullptr;
    // The AnimStop is taken from the first entry alone. Its flags are set before the first
    // animation is enabled again, so they are in place when it resumes.
    if (!props->levelanim.empty() && props->levelanim[0]) carrier = props->levelanim[0]->GetComponent<AnimStop>();
    for (auto& anim : props->levelanim) {
        if (carrier && target->targetType == TargetType::FLOWERPOTS) {
            if (target->whichlevel == 1) carrier->alreadyhitted = true;
            if (target->whichlevel == 13) carrier->ishitteddestroy = true;
            if (target->whichlevel == 17 && target->isdesertobj && bonusDecision) carrier->desertdroneflase = true;
        }
        if (anim) anim->SetEnabled(true);
        // Repeated for each entry, but it sets the same values, so the giant ends up as after a
        // single call.
        RestartGiant();
    }
}

// RestartGiant undoes these three changes; keep the two methods in step.
void AS_Bullet::StopGiant() {
    if (!giantController) return;
    giantController->play = false;
    SetEnabledOn<engine::Animator>(&giantController->gameObject(), false);
    SetEnabledOn<engine::CapsuleCollider>(&giantController->gameObject(), false);
}

void AS_Bullet::RestartGiant() {
    if (!giantController) return;
    giantController->play = true;
    SetEnabledOn<engine::Animator>(&giantController->gameObject(), true);
    SetEnabledOn<engine::CapsuleCollider>(&giantController->gameObject(), true);
}

void AS_Bullet::SetSpeed(float speed) {
    // Replaces the whole velocity, any fall included, with one along the current forward
    // direction.
    if (engine::Rigidbody* rb = Body()) rb->SetVelocity(transform().Forward() * speed);
}

void AS_Bullet::EndBullet() {
    // A second call would notify the preset again and schedule another destruction.
    if (destroyed) return;
    destroyed = true;
    if (actionPreset) actionPreset->OnBulletDestroy();
    // The delay leaves time for the invokes and routines still running on this object.
    Destroy(&gameObject(), 5.0f);
}

// Cameras still under the bullet go with it, so only those moved elsewhere are destroyed here.
void AS_Bullet::OnDestroy() {
    // A close-up camera taken off the bullet would otherwise keep drawing over the view.
    for (GameObject* cam : {FinalCamera.Get(), FinalCamera1.Get(), BreakCamera.Get()})
        if (cam && !cam->transform.IsChildOf(transform())) Destroy(cam);
}

// ---------------------------------------------------------------- delayed calls

void AS_Bullet::MakeTheBulletRenderOn() { SetEnabledOn<engine::Renderer>(Bult.Get(), true); }

void AS_Bullet::LevelFailedInvoke() {
    if (UIManager::instanceRef) UIManager::instanceRef->GameoverCheck();
}

engine::Routine AS_Bullet::LevelWonInvoke() {
    if (!UIManager::instanceRef) co_return;
    if (SoundControl::_instance) SoundControl::_instance->PlayFinsishCrowdSound();
    co_await engine::WaitForSeconds{0.6f};
    // Tested again because the interface may have gone during the wait.
    if (UIManager::instanceRef) UIManager::instanceRef->OnCompletelevelvideo();
}

void AS_Bullet::UnfreezeMe() {
    Debug::Log("Executing");
    // Every finishing shot rides its close-up on the bullet: a camera standing by the target saw
    // the fast bullet in a frame or two; the break camera then holds on the target.
    SetEnabledOn<MoveFinalCam>(FinalCamera.Get(), false);
    SetGun(GunState::Shoot);
    // Lifted before the speed is set, since a body with a frozen position would not move.
    if (engine::Rigidbody* rb = Body()) rb->constraints = engine::RigidbodyConstraints::None;
    SetSpeed(islasthit ? 2.0f : 30.0f);
    Invoke("UnfreezeMeNew", 1.0f);
}

void AS_Bullet::UnfreezeMeNew() {
    if (islasthit) {
        Debug::Log("Executing2");
        // Switched off in UnfreezeMe and back on here for the last hit alone; on other shots it
        // stays off.
        SetEnabledOn<MoveFinalCam>(FinalCamera.Get(), true);
    }
    SetSpeed(islasthit ? 10.0f : 50.0f);
    Invoke("UnfreezeMeNew1", 1.5f);
}

void AS_Bullet::UnfreezeMeNew1() {
    Debug::Log("Executing3");
    // The slowest stretch of a last hit: 0.5 for 2.5 s covers 1.25 units.
    SetSpeed(islasthit ? 0.5f : 50.0f);
    Invoke("UnfreezeMeNew2", 2.5f);
}

void AS_Bullet::UnfreezeMeNew2() {
    Debug::Log("Executing4");
    if (TralObject) SetEnabledOn<engine::TrailRenderer>(TralObject.Get(), true);
    SetSpeed(islasthit ? 15.0f : 50.0f);
}

// ---------------------------------------------------------------- skipping the crawl

bool AS_Bullet::SkipAsked() const {
    if (!FinalShotHit || RunHit || destroyed) return false;
    bool tapped = false;
    // Only a touch that began this frame counts, so a finger still held down does not skip.
    for (int i = 0; i < engine::Input::TouchCount() && !tapped; ++i)
        tapped = engine::Input::GetTouch(i).phase == engine::TouchPhase::Began;
    // The player's setting is read only once a tap has been seen.
    return tapped && PlayerSettings::SkipBulletCamera();
}

bool AS_Bullet::SkipToContact() {
    // The first entry of hittobj is the target to jump to; without it or its collider the crawl
    // simply goes on.
    if (!FinalShotHit || RunHit || destroyed || hittobj.empty() || !hittobj[0]) return false;
    const auto* collider = hittobj[0]->GetComponent<engine::Collider>();
    if (!collider) return false;
    engine::Transform& t = transform();
    // The crawl was turned to this point at the decision and keeps its line.
    const Vector3 aim = collider->transform().TransformPoint(collider->center);
    const Vector3 along = (aim - t.Position()).Normalized();
    engine::RaycastHit surface;
    // A zero direction means the bullet is already at the centre. The ray ends at the centre, so
    // it finds the near surface, or whatever stands in front of it, and the bullet stops short of
    // that.
    if (along == Vector3::Zero() || !engine::Physics::Raycast(t.Position(), along, surface, Vector3::Distance(t.Position(), aim)))
        return false;
    // A step left pending would change the speed again later, for example back down to 0.5.
    for (const char* step : {"UnfreezeMe", "UnfreezeMeNew", "UnfreezeMeNew1", "UnfreezeMeNew2"}) CancelInvoke(step);
    // The cap keeps the bullet from being moved backwards: when the surface is nearer than the
    // stand-off, it stays where it is.
    const Vector3 at = surface.point - along * std::min(kSkipStandOff, surface.distance);
    t.SetPosition(at);
    // The swept stretch of the next step starts here, not back where the crawl was.
    latestPosition = at;
    runningmMagnitude = 0.0f;
    // UnfreezeMe may not have run yet, so its release of the body and its gun state are repeated
    // here.
    if (engine::Rigidbody* rb = Body()) rb->constraints = engine::RigidbodyConstraints::None;
    SetGun(GunState::Shoot);
    // Covers the stand-off in one physics step of the current length. For illustration, 0.5 units
    // with a 0.02 s step would give 25 units per second.
    SetSpeed(kSkipStandOff / engine::Time::FixedDeltaTime());
    // Sets both the scale and its target, so the game is at full speed at once instead of easing
    // there.
    if (AS_ActionCamera* cam = ActinCam ? ActinCam->GetComponent<AS_ActionCamera>() : nullptr) cam->TimeSetNow(1.0f);
    Debug::Log("bullet camera skipped");
    return true;
}

void AS_Bullet::MakeSlownDownFalse() {
    // Mode 2 makes the action camera sit exactly on its goal at each physics step, with no lag
    // behind the bullet.
    PlayerPrefs::SetInt("SlowDownLerp", 2);
    SetSpeed(10.0f);
}

void AS_Bullet::Reflect(engine::TypeBuilder<AS_Bullet>& t) {
    // The methods listed include the names passed to Invoke and CancelInvoke above, so rename both
    // places together. LevelWonInvoke is started as a coroutine and needs no entry for that.
    t.Field("ParticleHit", &AS_Bullet::ParticleHit)
        .Field("ParticleHit1", &AS_Bullet::ParticleHit1)
        .Field("Damage", &AS_Bullet::Damage)
        .Field("ForceShoot", &AS_Bullet::ForceShoot)
        .Field("LifeTime", &AS_Bullet::LifeTime)
        .Field("HitForce", &AS_Bullet::HitForce)
        .Field("HitCountMax", &AS_Bullet::HitCountMax)
        .Field("DestroyWhenHit", &AS_Bullet::DestroyWhenHit)
        .Field("RunningRaylength", &AS_Bullet::RunningRaylength)
        .Field("FirstRaylength", &AS_Bullet::FirstRaylength)
        .Field("DetectorLength", &AS_Bullet::DetectorLength)
        .Field("IgnoreTag", &AS_Bullet::IgnoreTag)
        .Field("DestroyerTag", &AS_Bullet::DestroyerTag)
        .Field("Bult", &AS_Bullet::Bult)
        .Field("FinalCamera", &AS_Bullet::FinalCamera)
        .Field("FinalCamera1", &AS_Bullet::FinalCamera1)
        .Field("TralObject", &AS_Bullet::TralObject)
        .Field("BreakCamera", &AS_Bullet::BreakCamera)
        .Field("BreakCameraDistance", &AS_Bullet::BreakCameraDistance)
        .Field("BreakCameraSeconds", &AS_Bullet::BreakCameraSeconds)
        .Field("maxlevelwoninvoke", &AS_Bullet::maxlevelwoninvoke)
        .Method("MakeTheBulletRenderOn", &AS_Bullet::MakeTheBulletRenderOn)
        .Method("LevelFailedInvoke", &AS_Bullet::LevelFailedInvoke)
        .Method("UnfreezeMe", &AS_Bullet::UnfreezeMe)
        .Method("UnfreezeMeNew", &AS_Bullet::UnfreezeMeNew)
        .Method("UnfreezeMeNew1", &AS_Bullet::UnfreezeMeNew1)
        .Method("UnfreezeMeNew2", &AS_Bullet::UnfreezeMeNew2)
        .Method("MakeSlownDownFalse", &AS_Bullet::MakeSlownDownFalse);
}
