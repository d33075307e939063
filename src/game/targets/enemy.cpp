/*
 * Update moves an animal in one of three ways: wandering between random points, running to
 * FinalPostoMove through its navigation agent, or closing in on that point directly once near it.
 * Wandering alternates with idling through a chain of Invoke calls, and a counted shot starts
 * another chain that ends in running. Death, a bullet about to hit and the saved level flag hold
 * these movements back. Start must run first, as it resets the state and finds the components.
 */
#include "game/targets/enemy.h"

#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/gun.h"
#include "game/targets/g_status.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;
using engine::Random;
using engine::Vector3;

namespace {
const char* const kLevelFail = "CanlevelFail";
constexpr float kAttackRange = 8.0f;
constexpr float kAttackSpeed = 1.5f;
constexpr float kAlertableAfter = 8.0f;
constexpr int kWanderExtent = 400;
}  // namespace

void Enemy::Start() {
    targetPosition = Vector3::Zero();
    timethink = 0;
    TimeSinceStart = 0.0f;
    RandomNumberForMovingTheAnimal = 0;
    IsUsingNavMesh = false;
    AnimalAlerted = false;
    TempboolForAlerting = false;
    TempBoolForGunInst = false;
    DistanceBetweenplayerAndAnimal = 0.0f;
    DistanceIsLess = false;
    TheBulletGoingToHitAnim = false;
    TheBulletHitTheAnimal = false;
    HittedAnimal = false;
    CanMove = true;
    TempBoolForMakingInvokeFalse = true;
    StatusOfAnimal.Reset(GetComponent<gStatus>());
    BulletHitterInst.Reset(GetComponentInChildren<AS_BulletHiter>(true));
    navmesh.Reset(GetComponent<engine::NavMeshAgent>());
    // The deciding shot of an earlier level (or of this one before a restart) must not keep this
    // level's animals from running: the flag belongs to the level being played.
    PlayerPrefs::SetInt(kLevelFail, 0);
    // Shots are not looked at until this comes due. One fired earlier still alerts the animal
    // then, provided the gun's counter is still above 0.
    Invoke("MakeTempBoolTrue", kAlertableAfter);
}

// Without a gStatus the animal counts as alive.
bool Enemy::IsDead() const { return StatusOfAnimal && StatusOfAnimal->AnimalisDead; }

bool Enemy::Started() const { return TimeSinceStart > static_cast<float>(TimeToMoveTheAnimal); }

void Enemy::DisableAgent() {
    if (navmesh) navmesh->SetEnabled(false);
}

// With no player or gun the count is 0, so the animal is not alerted.
int Enemy::ShotsFired() const {
    engine::GameObject* player = engine::GameObject::Find("Player");
    Gun* gun = player ? player->GetComponentInChildren<Gun>() : nullptr;
    return gun ? gun->NoofBulletsHit : 0;
}

void Enemy::Update() {
    const float dt = engine::Time::DeltaTime();
    engine::Transform& t = transform();
    const bool levelDecided = PlayerPrefs::GetInt(kLevelFail) == 1;

    if (levelDecided && !TheBulletHitTheAnimal) DisableAgent();

    if (FinalPostoMove) {
        Vector3 goal = FinalPostoMove->transform.Position();
        // Despite its name, the field holds the distance to FinalPostoMove.
        DistanceBetweenplayerAndAnimal = Vector3::Distance(t.Position(), goal);
        if (DistanceBetweenplayerAndAnimal < kAttackRange && TheAnimalCanattack) {
            DistanceIsLess = true;
            if (!IsDead() && !levelDecided) {
                // The agent is switched off first so that it does not steer against the position
                // set directly below.
                DisableAgent();
                t.SetPosition(Vector3::MoveTowards(t.Position(), goal, kAttackSpeed * dt));
            }
        }
    }

    if (KillorGetKilledTheme && !IsDead() && !TheBulletGoingToHitAnim) Run();

    // Counted from the level's load, not from this object's creation.
    TimeSinceStart = engine::Time::TimeSinceLevelLoad();
    if (Started() && CanMove && !IsUsingNavMesh && !IsDead() && !TheBulletGoingToHitAnim) Wander(dt);

    // The flag keeps a single idle call pending until MakeAnimalToWalk sets it again. With
    // TimetoWaitForAnimal at 5, the animal walks for 5 to 9 s and then idles for 5 or 6 s, since
    // the upper bound is exclusive.
    if (Started() && TempBoolForMakingInvokeFalse) {
        RandomNumberForMovingTheAnimal = Random::Range(TimetoWaitForAnimal, TimetoWaitForAnimal + 5);
        Invoke("MakeAnimalToIdle", static_cast<float>(RandomNumberForMovingTheAnimal));
        TempBoolForMakingInvokeFalse = false;
    }

    if (IsDead()) DisableAgent();

    if (TempBoolForGunInst && !TempboolForAlerting && ShotsFired() > 0) {
        Invoke("AlertTheAnimal1", 0.5f);
        // Makes the alert happen once; running follows 0.5 s plus TimeForAlertingTheAnimal later.
        TempboolForAlerting = true;
    }

    if (AnimalAlerted && !IsDead() && !TheBulletGoingToHitAnim) Run();
}

void Enemy::Wander(float dt) {
    engine::Transform& t = transform();
    // A hit animal picks no new goal but still heads for the last one.
    if (!HittedAnimal) {
        if (timethink <= 0) {
            float x = static_cast<float>(Random::Range(-kWanderExtent, kWanderExtent));
            float z = static_cast<float>(Random::Range(-kWanderExtent, kWanderExtent));
            targetPosition = Vector3(x, 0.0f, z);
            // Counts frames, not seconds: 100 to 499 of them, or about 1.7 to 8.3 s at 60 frames a
            // second.
            timethink = Random::Range(100, 500);
        } else {
            --timethink;
        }
    }
    Vector3 to = targetPosition - t.Position();
    // On the goal itself there is no direction to look in, so the rotation is left alone.
    if (to.Magnitude() > 0.0f)
        t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), engine::Quaternion::LookRotation(to.Normalized()),
                                                dt * RotationSpeed));
    t.SetPosition(Vector3::MoveTowards(t.Position(), targetPosition, dt * Speed));
}

void Enemy::Run() {
    // Set even without an agent, and reset only in Start, so wandering ends for good once the
    // animal runs.
    IsUsingNavMesh = true;
    if (!navmesh) return;
    // A destination is given only to an enabled agent, as DisableAgent may already have switched
    // it off while Run is still called each frame.
    if (navmesh->IsActiveAndEnabled() && FinalPostoMove) navmesh->SetDestination(FinalPostoMove->transform.Position());
    navmesh->speed = RunSpeed;
}

void Enemy::MakeTempBoolTrue() { TempBoolForGunInst = true; }

void Enemy::MakeAnimalToIdle() {
    // Stops only wandering; an animal that is already running is not paused.
    CanMove = false;
    RandomNumberForMovingTheAnimal = Random::Range(TimetoWaitForAnimal, TimetoWaitForAnimal + 2);
    Invoke("MakeAnimalToWalk", static_cast<float>(RandomNumberForMovingTheAnimal));
}

void Enemy::MakeAnimalToWalk() {
    CanMove = true;
    TempBoolForMakingInvokeFalse = true;
}

void Enemy::AlertTheAnimal1() { Invoke("AlertTheAnimal", TimeForAlertingTheAnimal); }

void Enemy::AlertTheAnimal() { AnimalAlerted = true; }

// The registered methods are the ones that Invoke calls by name, so a renamed method must be
// changed in both places.
void Enemy::Reflect(engine::TypeBuilder<Enemy>& t) {
    t.Field("FinalPostoMove", &Enemy::FinalPostoMove)
        .Field("Speed", &Enemy::Speed)
        .Field("RotationSpeed", &Enemy::RotationSpeed)
        .Field("RunSpeed", &Enemy::RunSpeed)
        .Field("TimeToMoveTheAnimal", &Enemy::TimeToMoveTheAnimal)
        .Field("TimetoWaitForAnimal", &Enemy::TimetoWaitForAnimal)
        .Field("TimeForAlertingTheAnimal", &Enemy::TimeForAlertingTheAnimal)
        .Field("TheAnimalCanattack", &Enemy::TheAnimalCanattack)
        .Field("KillorGetKilledTheme", &Enemy::KillorGetKilledTheme)
        .Field("targetPosition", &Enemy::targetPosition)
        .Field("timethink", &Enemy::timethink)
        .Field("CanMove", &Enemy::CanMove)
        .Field("IsUsingNavMesh", &Enemy::IsUsingNavMesh)
        .Field("AnimalAlerted", &Enemy::AnimalAlerted)
        .Field("TheBulletGoingToHitAnim", &Enemy::TheBulletGoingToHitAnim)
        .Field("TheBulletHitTheAnimal", &Enemy::TheBulletHitTheAnimal)
        .Field("HittedAnimal", &Enemy::HittedAnimal)
        .Method("MakeTempBoolTrue", &Enemy::MakeTempBoolTrue)
        .Method("MakeAnimalToIdle", &Enemy::MakeAnimalToIdle)
        .Method("MakeAnimalToWalk", &Enemy::MakeAnimalToWalk)
        .Method("AlertTheAnimal1", &Enemy::AlertTheAnimal1)
        .Method("AlertTheAnimal", &Enemy::AlertTheAnimal);
}
