#pragma once
// The bullet object the gun creates. It decides the outcome of a shot with one ray at launch:
// nothing, scenery, a hit zone in a bonus level (scored at once) or in a normal level, where a
// zone of a target with health becomes a finishing shot that crawls into the target on a fixed
// speed schedule with its close-up camera. It flies as a rigid body, watches the stretch it has
// just crossed each physics step and schedules the level's result checks.

#include <string>
#include <vector>

#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/gun_handdle.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"

class AS_ActionPreset;
class Enemy;
class GiantController;
class TargetsBehaviour;
class TouchController;
class mGameManager;

class AS_Bullet : public engine::Component {
public:
    // Hit effect for scenery and the bullet hole on single boards.
    engine::Ref<engine::GameObject> ParticleHit;
    engine::Ref<engine::GameObject> ParticleHit1;
    int32_t Damage = 10;
    float ForceShoot = 1500.0f;  // launch speed, units per second
    int32_t LifeTime = 3;
    int32_t HitForce = 5000;   // push given to hit bodies and animals
    int32_t HitCountMax = 10;  // most targets one bullet registers
    // Any collider on the swept stretch ends the bullet.
    bool DestroyWhenHit = true;
    float RunningRaylength = 40.0f;
    float FirstRaylength = 20.0f;   // the stretch swept at launch
    float DetectorLength = 2000.0f;  // the decision ray; also the steps of the ballistic prediction
    std::vector<std::string> IgnoreTag{"Player", "Ground"};
    std::vector<std::string> DestroyerTag{"scene", "Enemy"};
    bool hited = false;  // a target was registered during flight
    bool hitedaction = false;
    bool firsthited = false;  // one was registered at launch
    bool destroyed = false;   // the bullet has ended
    bool detected = false;
    engine::Ref<AS_ActionPreset> actionPreset;
    float runningLength = 0.0f;  // from the launch point to the last registered hit
    engine::Vector3 pointShoot, initialPosition;
    engine::Vector3 initialVelocity;
    std::vector<engine::Ref<engine::Collider>> hittedList;
    engine::Ref<Enemy> enemyinst;
    bool ShotHitToTheAnimal = false;  // snapped onto a zone
    bool FinalShotHit = false;        // a finishing shot
    bool BulletHitGround = false;     // hit scenery
    engine::Ref<engine::GameObject> Bult;  // the visible model, shown 0.2 s after creation
    // False runs the contact probe and the slow-down probe.
    bool RunHit = true;
    bool RunHit2 = true;
    engine::Ref<engine::GameObject> ActinCam;
    engine::Ref<engine::GameObject> FinalCamera, FinalCamera1;  // the close-up cameras
    engine::Ref<engine::GameObject> FinalCamraParentPos;
    engine::Ref<engine::GameObject> TralObject;
    // Shown from contact for BreakCameraSeconds, BreakCameraDistance short of the target and
    // off to the side, so the break is seen close up before the view comes back.
    engine::Ref<engine::GameObject> BreakCamera;
    float BreakCameraDistance = 2.5f;
    float BreakCameraSeconds = 1.2f;
    engine::Ref<GunController> gunController;
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<TouchController> touchcontroller;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<mGameManager> gameManager;
    engine::Ref<GiantController> giantController;
    // This shot reaches the third star.
    bool islasthit = false;
    float maxlevelwoninvoke = 5.0f;
    float runningmMagnitude = 0.0f;  // distance moved in the last frame
    engine::Vector3 latestPosition;
    engine::RaycastHit hitcam;
    float dist = 0.0f;
    // A finishing shot was set up.
    bool ColDetected = false;
    // Objects hit at launch; the first is the finishing target.
    std::vector<engine::Ref<engine::GameObject>> hittobj;
    int32_t index = 0;
    int32_t fullscore = 0;  // the target's score plus the level score before it
    engine::Vector3 dirtemp;

    static inline int32_t ignoreWalkThru = 0;
    static inline bool TheBultGngToHitAnim = false;
    static inline bool TheBulletHtAnim = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;

    // The named delayed calls.
    void MakeTheBulletRenderOn();
    void LevelFailedInvoke();
    void UnfreezeMe();
    void UnfreezeMeNew();
    void UnfreezeMeNew1();
    void UnfreezeMeNew2();
    void MakeSlownDownFalse();
    engine::Routine LevelWonInvoke();

    // The launch decision: one ray along the bullet's line. Runs on the first frame.
    void FirstDetectTarget();
    // Cuts a finishing shot's crawl short: the bullet is put just before the surface its line
    // meets on the way to the decided target and strikes it at the next physics step, through
    // the same checks as at the end of the crawl. False when no crawl is under way.
    bool SkipToContact();

    // Where a skipped crawl leaves the bullet, short of the surface: inside the running
    // check's reach of one unit.
    static constexpr float kSkipStandOff = 0.5f;

    static void Reflect(engine::TypeBuilder<AS_Bullet>& t);

private:
    // Switches component C of go on or off, when go has one.
    template <class C>
    static void SetEnabledOn(engine::GameObject* go, bool enabled) {
        if (!go) return;
        if (auto* c = go->GetComponent<C>()) c->SetEnabled(enabled);
    }

    bool TagPasses(const std::string& tag) const;
    bool Listed(const std::vector<std::string>& tags, const std::string& tag) const;
    bool Register(engine::Collider* collider);
    bool RayShoot(bool first);
    void PredictTrajectory();
    void NormalLevelFirstDetecthit(const engine::RaycastHit& hit, AS_BulletHiter& zone);
    void BonusFirstLevelDetect(const engine::RaycastHit& hit, AS_BulletHiter& zone);
    void SetUpFinishingShot(AS_BulletHiter& zone, bool byZone);
    void RunningDetectTarget();
    // A tap during the crawl, with the player's "SkipBulletCamera" on.
    bool SkipAsked() const;
    void RightDetectTarget();
    void StrikeTarget(const engine::RaycastHit& hit, AS_BulletHiter& zone, TargetsBehaviour* target);
    void FollowHandOver(engine::GameObject* hitObject);
    void WatchBreak(engine::GameObject* hitObject);
    void ResetAim();
    // Sets isfinishedlevel when the last bullet is spent and the target score reached.
    bool WinCheck();
    void WinCheckWithRoutine(const char* message);
    void SetGun(GunController::GunState state);
    // The animated props of the target's level, when the rig lists any.
    GunHanddle::LevelAnim* LevelProps(const TargetsBehaviour* target) const;
    void FreezeProps(const TargetsBehaviour* target);
    void ResumeProps(const TargetsBehaviour* target, bool bonusDecision);
    void StopGiant();
    void RestartGiant();
    void EndBullet();
    void SetSpeed(float speed);
    engine::Rigidbody* Body() const;
};
