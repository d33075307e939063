// The bullet's target detection: the launch ray that decides the shot, the running checks of
// a finishing shot's crawl, the strike on contact and the hand-over to the close-up camera.

#include "game/shooting/as_bullet.h"

#include <algorithm>

#include "audio/sound_control.h"
#include "game/play/level_manager.h"
#include "game/play/m_game_manager.h"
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
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

using engine::Debug;
using engine::GameObject;
using engine::Physics;
using engine::PlayerPrefs;
using engine::RaycastHit;
using engine::Vector3;
using GunState = GunController::GunState;
using TargetType = TargetsBehaviour::TargetType;

namespace {

// A puff of dust from the scenery effect, when the scene gave it particles. Only the look.
void PlayDust(GameObject* effect) {
    // The particle system may sit anywhere under the spawned effect, and an effect without one is
    // left as it is. The caller must pass a live object, because the pointer is used unchecked.
    auto* dust = effect->GetComponentInChildren<engine::ParticleSystem>();
    if (!dust) return;
    // The colour is replaced along with the kind, so a system that is already Dust keeps the
    // colour the scene gave it.
    if (dust->kind != engine::ParticleKind::Dust) {
        dust->kind = engine::ParticleKind::Dust;
        dust->color = engine::DefaultParticleColor(engine::ParticleKind::Dust);
    }
    dust->Play();
}

}  // namespace
// ---------------------------------------------------------------- detection

bool AS_Bullet::RayShoot(bool first) {
    // Sweeps the stretch behind the bullet, along its current velocity, and handles the hits in
    // order of distance. The return value tells whether a new target was registered; it says
    // nothing about whether the bullet ended, which is decided separately.
    engine::Rigidbody* rb = Body();
    Vector3 d = rb ? rb->velocity().Normalized() : Vector3::Zero();
    // A bullet at rest has crossed nothing.
    if (d == Vector3::Zero()) return false;
    // At least 2 units are swept, so a very short frame still checks some path. The ray starts
    // behind the bullet and ends at it: at z = 50, flying along +z after moving 25 units, it runs
    // from z = 25 to z = 50.
    float length = std::max(first ? FirstRaylength : runningmMagnitude, 2.0f);
    Vector3 from = transform().Position() - d * length;
    bool registered = false;
    // Collected here and acted on after the loop, so a hit that ends the bullet does not cut off
    // the handling of the farther ones.
    bool ends = false;
    // Nearest first, so the first zone crossed is the one the bullet snaps onto.
    for (const RaycastHit& hit : Physics::RaycastAll(from, d, length)) {
        if (!hit.collider) {
            SetGun(GunState::Idle);
            continue;
        }
        GameObject* obj = hit.gameObject();
        const std::string tag = obj->Tag();
        // The tag test comes first, so a collider with a rejected tag is never offered to
        // Register. A hit that fails either test causes no push, effect or alert, but it still
        // reaches the end-of-bullet test below.
        if (TagPasses(tag) && Register(hit.collider)) {
            registered = true;
            detected = true;
            (first ? firsthited : hited) = true;
            if (hit.rigidbody) {
                Debug::Log("Addforce" + obj->Name());
                // With the default HitForce of 5000 the push is 10000 along the line of flight,
                // since d has unit length.
                hit.rigidbody->AddForce(d * static_cast<float>(HitForce) * 2.0f);
            } else {
                SetGun(GunState::Idle);
                Debug::Log("not hit" + obj->Name());
            }
            if (AS_BulletHiter* zone = obj->GetComponent<AS_BulletHiter>()) {
                GameObject* root = ZoneRoot(*zone);
                // Replaced for each registered zone, and null when the zone's root carries no
                // Enemy. The code below tests it before use.
                enemyinst.Reset(root ? root->GetComponent<Enemy>() : nullptr);
                if (FinalShotHit && zone->ParticleHit) Debug::Log("Hitted" + obj->Name());
                if (!FinalShotHit && zone->ParticleHit1) {
                    Debug::Log("Hitted1");
                    Destroy(GameObject::Instantiate(*zone->ParticleHit1, hit.point, obj->transform.Rotation()), 1.0f);
                }
                // The snap happens once per bullet. Moving the bullet here does not disturb the
                // loop, because the list of hits was built before the first pass.
                if (!ShotHitToTheAnimal) {
                    transform().SetPosition(hit.point);
                    if (hit.rigidbody) Debug::Log("force added");
                    zone->TheBulletHitTheAnimal = true;
                    TheBulletHtAnim = true;
                    ShotHitToTheAnimal = true;
                    if (FinalCamera1) {
                        FinalCamera1->transform.SetParent(nullptr, true);
                        SetEnabledOn<engine::Animator>(FinalCamera1.Get(), false);
                    }
                }
                // Scenery registered before this zone, in this sweep or an earlier one, sets
                // BulletHitGround and keeps the animal from reacting. This depends on the hits
                // being handled nearest first.
                if (enemyinst && !BulletHitGround) {
                    if (FinalShotHit) {
                        enemyinst->TheBulletHitTheAnimal = true;
                        PlayerPrefs::SetInt("ForSoundBultHitAnim", 1);
                    } else {
                        enemyinst->HittedAnimal = true;
                        enemyinst->TimeForAlertingTheAnimal = 0.6f;
                        // The slowing adds up: a speed of 9 becomes 6 on the first zone
                        // registered, and 4 if a second zone of the same animal is registered.
                        enemyinst->RunSpeed /= 1.5f;
                    }
                }
            } else if (ParticleHit) {
                BulletHitGround = true;
                Debug::Log("Yes fail");
                SetGun(GunState::Idle);
            }
            // Each registered hit overwrites the value, so after the sweep it holds the distance
            // to the farthest one.
            runningLength = Vector3::Distance(initialPosition, hit.point);
        }
        // This sits outside the tag test, so with DestroyWhenHit on even an ignored collider ends
        // the bullet. With it off, the bullet ends once hittedList holds HitCountMax entries or
        // when the tag is in DestroyerTag.
        if (DestroyWhenHit || static_cast<int32_t>(hittedList.size()) >= HitCountMax || Listed(DestroyerTag, tag))
            ends = true;
    }
    if (ends) EndBullet();
    return registered;
}

// Walks the ballistic path from the launch values in short straight pieces and stops at the first
// hit zone. It moves nothing: its results are detected, dirtemp and the call to actionPreset.
void AS_Bullet::PredictTrajectory() {
    Vector3 g = Physics::Gravity();
    Vector3 v = initialVelocity;
    Vector3 p = initialPosition;
    float speed = v.Magnitude();
    // Guards the division below; a bullet without launch speed has no path to predict.
    if (speed <= 0.0f) return;
    // One unit of path per step.
    float t = 1.0f / speed;
    // With the defaults this gives 2000 steps of 1/1500 s, about 1.33 s of flight. The time step
    // stays fixed, so a piece is one unit long only as far as gravity leaves the speed near its
    // launch value.
    int steps = engine::Mathf::FloorToInt(DetectorLength);
    for (int i = 1; i <= steps; ++i) {
        Vector3 next = p + v * t + g * (0.5f * t * t);
        dirtemp = next - p;
        for (const RaycastHit& hit : Physics::RaycastAll(p, dirtemp, 1.0f)) {
            AS_BulletHiter* zone = hit.gameObject() ? hit.gameObject()->GetComponent<AS_BulletHiter>() : nullptr;
            // Colliders without a zone are passed over, so a zone behind scenery is still found.
            if (!zone) continue;
            detected = true;
            if (actionPreset && !firsthited) actionPreset->FirstDetected(this, zone, hit.point);
            return;
        }
        // The velocity must change after the position. The half g t squared term already covers
        // gravity within the step, so updating v first would count one and a half times g t
        // squared instead of half.
        v += g * t;
        p = next;
    }
}

void AS_Bullet::FirstDetectTarget() {
    engine::Transform& t = transform();
    // Ignored colliders (the ground, the player) are no targets, so the decision looks past
    // them; deciding on them left the gun raised and the level undecided.
    RaycastHit hit;
    // A separate flag is needed because a hit without a collider is also accepted and has its own
    // branch below; an empty hit.collider alone would not tell it from a miss.
    bool found = false;
    for (const RaycastHit& h : Physics::RaycastAll(t.Position(), t.Forward(), DetectorLength))
        if (!h.collider || TagPasses(h.gameObject()->Tag())) {
            hit = h;
            found = true;
            break;
        }
    if (!found) {
        WinCheckWithRoutine("Win target nothitanything");
        Invoke("LevelFailedInvoke", 1.0f);
        Debug::Log("FIRSTDETECTNOTHITTED");
        SetGun(GunState::Idle);
        PlayerPrefs::SetInt("CanIZoom", 0);
        PlayerPrefs::SetInt("CanlevelFail", 1);
        PlayerPrefs::SetInt("FinalBulletShot", 0);
        PlayerPrefs::SetInt("ShowZoomTex", 1);
        return;
    }
    if (!hit.collider) {
        WinCheckWithRoutine("Win target notcolliderhit");
        return;
    }
    GameObject* obj = hit.gameObject();
    const std::string tag = obj->Tag();
    if (tag == "Giant") {
        // The giant is looked up from the struck collider towards its parents, with the bullet's
        // own reference as the fallback. The flag is set even when no sound can be played.
        GiantController* giant = obj->GetComponentInParent<GiantController>();
        if (!giant) giant = giantController.Get();
        if (giant) {
            giant->ishittedbybullet = true;
            auto* source = giant->GetComponent<engine::AudioSource>();
            if (source && SoundControl::_instance && !SoundControl::_instance->gianthitsound.empty())
                source->PlayOneShot(SoundControl::_instance->gianthitsound);
        }
    }
    if (!TagPasses(tag)) return;
    Debug::Log(obj->Name());
    detected = true;
    if (AS_BulletHiter* zone = obj->GetComponent<AS_BulletHiter>()) {
        // The two branches differ in timing: a bonus zone is struck at once, while a normal zone
        // only settles whether a finishing shot starts, with its strike left to
        // RunningDetectTarget.
        if (LevelManager::IsBonusLevel())
            BonusFirstLevelDetect(hit, *zone);
        else
            NormalLevelFirstDetecthit(hit, *zone);
        return;
    }
    // Scenery.
    if (ParticleHit) PlayDust(GameObject::Instantiate(*ParticleHit, hit.point, obj->transform.Rotation()));
    SetGun(GunState::Idle);
    Invoke("LevelFailedInvoke", 1.0f);
    Debug::Log("Faield invoke");
    Debug::Log("FirstHit Collider not bullethitter");
    WinCheckWithRoutine("Win target hit");
    PlayerPrefs::SetInt("CanIZoom", 0);
    // Five seconds outlast the one-second LevelFailedInvoke scheduled above, which is a call on
    // this same component.
    Destroy(&gameObject(), 5.0f);
}

// Puts the aim back at its starting position and clears the stored offsets together, so that no
// old offset is left beside a reset aim.
void AS_Bullet::ResetAim() {
    TouchController* touch = touchcontroller.Get();
    if (!touch) return;
    if (touch->mainAim) touch->mainAim->transform.SetPosition(touch->controllerstartpos);
    touch->DiffValue = Vector3::Zero();
    touch->diff = Vector3::Zero();
    touch->temp = Vector3::Zero();
}

void AS_Bullet::NormalLevelFirstDetecthit(const RaycastHit& hit, AS_BulletHiter& zone) {
    GameObject* obj = hit.gameObject();
    // Must precede SetUpFinishingShot, which takes the first entry as the object the close-up
    // looks at.
    hittobj.emplace_back(obj);
    TargetsBehaviour* target = obj->GetComponent<TargetsBehaviour>();
    // The score the level would have if this target counted. With 30 on the target and 50 already
    // earned it is 80, and a third-star threshold of 80 is met because equality is enough.
    // islasthit has to be settled here, before SetUpFinishingShot uses it for the blur and the
    // trail.
    fullscore = (target ? target->scoreOnThisObject : 0) + (gameManager ? gameManager->tempscore : 0);
    UIManager* ui = UIManager::instanceRef;
    if (ui && ui->StarScores().size() > 2 && fullscore >= ui->StarScores()[2] && !islasthit) {
        islasthit = true;
        ui->islasthittemp = true;
    }
    ResetAim();
    SetGun(GunState::Shoot);
    TheBultGngToHitAnim = true;
    GameObject* root = ZoneRoot(zone);
    enemyinst.Reset(root ? root->GetComponent<Enemy>() : nullptr);
    FreezeProps(target);
    StopGiant();

    bool finishing = false;
    // Only a root with gStatus can give a finishing shot. A head or lungs hit finishes whatever
    // the health, provided the object has a TargetsBehaviour and no finishing shot was set up
    // before. Otherwise the gun's damage must be at least hp: 30 against 30 finishes, 29 does not.
    if (gStatus* status = root ? root->GetComponent<gStatus>() : nullptr) {
        bool vital = obj->CompareTag("Head") || obj->CompareTag("Lungs");
        if (vital && !ColDetected && target) {
            SetUpFinishingShot(zone, true);
            finishing = true;
        } else if (PlayerPrefs::GetInt("Gun1DamageWithNoOFUpgis0") >= status->hp) {
            SetUpFinishingShot(zone, false);
            finishing = true;
        }
    }
    if (finishing) {
        // Returning here skips the result checks below, because the shot has not landed yet.
        // RunningDetectTarget makes them at contact.
        Invoke("UnfreezeMe", 0.0f);
        return;
    }
    // A zone hit that does not finish scores nothing: the level's result is checked as after
    // a miss, or a last bullet spent this way would leave the level undecided.
    WinCheckWithRoutine("Win target hit");
    Invoke("LevelFailedInvoke", 1.0f);
}

void AS_Bullet::SetUpFinishingShot(AS_BulletHiter& zone, bool byZone) {
    // Clearing both flags starts the two probes of the crawl. RunningDetectTarget and
    // RightDetectTarget set their own flag back once they have met something.
    RunHit = false;
    RunHit2 = false;
    if (byZone) {
        // The crawling bullet must reach the vital zone, not the body around it.
        if (GameObject* root = ZoneRoot(zone))
            for (Hit_Body* body : root->GetComponentsInChildren<Hit_Body>(true))
                if (auto* box = body->GetComponent<engine::BoxCollider>()) {
                    box->SetEnabled(false);
                    Debug::Log("HB" + body->gameObject().Name());
                }
    }
    ColDetected = true;
    if (byZone) Debug::Log("CanMovetheActionCam");
    FinalShotHit = true;
    // The crawl must end on what the launch ray decided: a ray that grazed the target's edge
    // left the flight a hair outside it, and the decided shot went past without scoring.
    if (auto* collider = zone.GetComponent<engine::Collider>())
        transform().LookAt(collider->transform().TransformPoint(collider->center));
    // The bullet is turned towards the collider's centre first and then frozen, so physics cannot
    // push or turn it off that line while the constraints hold.
    if (engine::Rigidbody* rb = Body()) rb->constraints = engine::RigidbodyConstraints::FreezeAll;
    if (byZone) PlayerPrefs::SetInt("ShowZoomTex", 1);
    zone.TheBulletIsGoingToHitTheAnimal = true;
    if (FinalCamera) {
        FinalCamera->SetActive(true);
        // Motion blur and the trail belong to the shot that earns the third star only.
        SetEnabledOn<engine::MotionBlur>(FinalCamera.Get(), islasthit);
    }
    // The close-up shows the bullet from its first frame, not only once it is clear of the eye.
    SetEnabledOn<engine::Renderer>(Bult.Get(), true);
    if (TralObject) TralObject->SetActive(islasthit);
    // The close-up turns to this shot's target and holds still until this shot has struck.
    MoveFinalCam::LookingObject.Reset(hittobj.empty() ? &zone.gameObject() : hittobj[0].Get());
    // Stays 0 during the crawl; FollowHandOver sets it to 1 after the strike.
    PlayerPrefs::SetInt("CanMoveThis", 0);
    if (byZone) {
        engine::Time::SetTimeScale(1.0f);
        PlayerPrefs::SetInt("ForTheFinalLungShot", 1);
    }
    if (enemyinst) {
        enemyinst->TheBulletGoingToHitAnim = true;
        PlayerPrefs::SetInt("ForSoundBultGngToHitAnim", 1);
    }
    if (!byZone) PlayerPrefs::SetInt("CanIZoom", 0);
    PlayerPrefs::SetInt("ShowZoomTex", 1);
    // Only a shot at an animal stops the herd; after a bottle the alerted animals flee on.
    if (enemyinst) PlayerPrefs::SetInt("CanlevelFail", 1);
    PlayerPrefs::SetInt("FinalBulletShot", 1);
}

// Shared by bonus hits and the contact of a finishing shot. The target is optional: without one
// the sound and break effects are skipped, but the zone still gets its OnHit.
void AS_Bullet::StrikeTarget(const RaycastHit& hit, AS_BulletHiter& zone, TargetsBehaviour* target) {
    if (target) {
        if (audioSource && !target->audioClip.empty()) audioSource->PlayOneShot(target->audioClip);
        target->OnWoodenTarget(hit.point, hit.normal, ParticleHit.Get());
        // Champagne bottles break the way the physics bullet breaks them; the score is the zone's.
        GameObject& self = target->gameObject();
        // The two bottle types differ in what is broken: the first hands over its first child and
        // is skipped when it has none, the animated one hands over itself.
        if (target->targetType == TargetType::BreakableBottle && self.transform.ChildCount() > 0)
            target->OnBulletchampagneBottleHit(&self.transform.GetChild(0)->gameObject());
        else if (target->targetType == TargetType::breakableAnimatedBottle)
            target->OnBulletchampagneBottleHit(&self);
    }
    zone.OnHit(hit, this);
    if (target && target->parentobj)
        if (auto* mover = target->parentobj->GetComponent<BonuslevelGameobject>()) {
            Debug::Log("BonusLevel True");
            mover->isstopped = true;
        }
}

void AS_Bullet::BonusFirstLevelDetect(const RaycastHit& hit, AS_BulletHiter& zone) {
    GameObject* obj = hit.gameObject();
    TargetsBehaviour* target = obj->GetComponent<TargetsBehaviour>();
    // The strike goes first because the score comes from the zone's OnHit, and WinCheck below
    // compares the score with the target.
    StrikeTarget(hit, zone, target);
    // The hit ends the shot, as the contact of a finishing shot does; left ready, the gun took
    // no new shot until the bullet happened to sweep something else.
    SetGun(GunState::Idle);
    WinCheck();
    PlayerPrefs::SetInt("CanIZoom", 0);
    PlayerPrefs::SetInt("FinalBulletShot", 0);
    ResumeProps(target, true);
    FollowHandOver(obj);
}

void AS_Bullet::RunningDetectTarget() {
    engine::Transform& t = transform();
    RaycastHit hit;
    if (Physics::Raycast(t.Position(), t.Forward(), hit, 1.0f) && hit.collider) {
        const std::string tag = hit.gameObject()->Tag();
        if (TagPasses(tag) && tag == "scene") engine::SceneManager::LoadScene("LevelFail");
    }
    // With nothing within one unit the method leaves RunHit false, so the probe goes on at later
    // steps. Past this line the crawl counts as finished, whatever was touched.
    if (!Physics::Raycast(t.Position(), t.Forward(), hit, 1.0f)) return;
    GameObject* obj = hit.gameObject();
    TargetsBehaviour* target = obj ? obj->GetComponent<TargetsBehaviour>() : nullptr;
    if (obj) {
        SetGun(GunState::Idle);
        AS_BulletHiter* zone = obj->GetComponent<AS_BulletHiter>();
        if (TagPasses(obj->Tag())) {
            detected = true;
            if (zone) {
                StrikeTarget(hit, *zone, target);
                WinCheck();
                ResumeProps(target, false);
                FollowHandOver(obj);
            }
        }
        // Whatever the bullet touched, the cinematic is over: requests may flow again.
        PlayerPrefs::SetInt("CanIZoom", 0);
        PlayerPrefs::SetInt("FinalBulletShot", 0);
        RunHit = true;
    } else {
        WinCheck();
    }
    Invoke("LevelFailedInvoke", 1.0f);
    if (!target) {
        PlayerPrefs::SetInt("CanIZoom", 0);
        return;
    }
    if (GunHanddle::LevelAnim* props = LevelProps(target)) {
        // For a flower pot of level 1 the first prop stays stopped and its AnimStop is marked as
        // hit, while the others run again. With three props, number 0 is switched off and numbers
        // 1 and 2 are switched on.
        bool potOnLevelOne = target->targetType == TargetType::FLOWERPOTS && target->whichlevel == 1;
        for (size_t i = 0; i < props->levelanim.size(); ++i) {
            engine::Animator* anim = props->levelanim[i].Get();
            if (!anim) continue;
            if (i == 0 && potOnLevelOne) {
                if (auto* carrier = anim->GetComponent<AnimStop>()) carrier->alreadyhitted = true;
                anim->SetEnabled(false);
            } else {
                anim->SetEnabled(true);
            }
            RestartGiant();
        }
    }
    RestartGiant();
    PlayerPrefs::SetInt("CanIZoom", 0);
}

void AS_Bullet::RightDetectTarget() {
    engine::Transform& t = transform();
    RaycastHit hit;
    // Looks 20 units ahead, well before the one-unit contact check can answer. An empty ray leaves
    // RunHit2 false and the probe running; the first collider met ends it, even if it is no zone.
    if (!Physics::Raycast(t.Position(), t.Forward(), hit, 20.0f) || !hit.collider) return;
    GameObject* obj = hit.gameObject();
    // MakeSlowCanStop becomes 1 in FollowHandOver, so the slow-down is not requested again after
    // the strike.
    if (TagPasses(obj->Tag()) && obj->GetComponent<AS_BulletHiter>() && actionPreset && !firsthited &&
        PlayerPrefs::GetInt("MakeSlowCanStop") == 0) {
        AP_BulletFollowPreset::SlowEffectValue = 1.0f;
        PlayerPrefs::SetInt("SlowDownLerp", 1);
    }
    RunHit2 = true;
}

void AS_Bullet::FollowHandOver(GameObject* hitObject) {
    // Without a preset, or when a target was already registered at launch, the bullet stays at
    // speed 0 and the cameras are left alone. Otherwise it moves on at 15 while the close-ups are
    // removed.
    SetSpeed(0.0f);
    if (!actionPreset || firsthited) return;
    SetSpeed(15.0f);
    PlayerPrefs::SetInt("MakeSlowCanStop", 1);
    if (FinalCamera) {
        FinalCamera->transform.SetParent(nullptr, true);
        SetEnabledOn<engine::Animator>(FinalCamera.Get(), false);
        SetEnabledOn<engine::MotionBlur>(FinalCamera.Get(), false);
        if (hitObject) FinalCamera->transform.LookAt(hitObject->transform);
        Destroy(FinalCamera.Get());
    }
    if (FinalCamera1) Destroy(FinalCamera1.Get());
    MoveFinalCam::LookingObject.Reset(hitObject);
    PlayerPrefs::SetInt("CanMoveThis", 1);
    if (TralObject) TralObject->SetActive(false);
    WatchBreak(hitObject);
}

void AS_Bullet::WatchBreak(GameObject* hitObject) {
    // Both close-ups are gone at contact; this one holds on the break before the cut back.
    if (!BreakCamera || !hitObject) return;
    engine::Transform& cam = BreakCamera->transform;
    // Detached before it is placed, so the camera does not travel on with a parent during the
    // hold.
    cam.SetParent(nullptr, true);
    Vector3 at = hitObject->transform.Position();
    Vector3 along = transform().Forward();
    Vector3 side = Vector3::Cross(Vector3::Up(), along).Normalized();
    // The offsets scale with BreakCameraDistance. At 2.5 the camera stands 2.5 units back along
    // the flight line, 0.875 to the side and 0.5 up: for a target at the origin and a bullet
    // flying along +z, that is (0.875, 0.5, -2.5).
    cam.SetPosition(at - along * BreakCameraDistance + side * (0.35f * BreakCameraDistance) +
                    Vector3::Up() * (0.2f * BreakCameraDistance));
    cam.LookAt(hitObject->transform);
    BreakCamera->SetActive(true);
    Destroy(BreakCamera.Get(), BreakCameraSeconds);
}
