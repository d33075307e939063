#pragma once
// An animal of a level: it waits, then wanders between random destinations in walk and pause
// periods; the player's shots alert it and it runs to a set point on its navigation agent. The
// bullet writes its hit flags and tuning; its health lives in gStatus beside it.

#include "platform/core/core.h"
#include "platform/nav/nav.h"

class AS_BulletHiter;
class gStatus;

class Enemy : public engine::Component {
public:
    // The point the animal runs to when alerted (and approaches when it can attack).
    engine::Ref<engine::GameObject> FinalPostoMove;
    float Speed = 2.0f;  // wandering, units per second
    float RotationSpeed = 0.0f;
    float RunSpeed = 0.0f;
    // Seconds after the level is loaded before the animal starts to wander.
    int32_t TimeToMoveTheAnimal = 0;
    // Base length in seconds of the walk and pause periods.
    int32_t TimetoWaitForAnimal = 0;
    // Seconds between the alert and the run.
    float TimeForAlertingTheAnimal = 0.0f;
    bool TheAnimalCanattack = false;
    // Runs to FinalPostoMove from the start, without an alert.
    bool KillorGetKilledTheme = false;

    engine::Vector3 targetPosition;
    // Frames until a new destination is drawn.
    int32_t timethink = 0;
    float TimeSinceStart = 0.0f;
    // A walk period is on.
    bool CanMove = false;
    // A new walk period may be scheduled.
    bool TempBoolForMakingInvokeFalse = false;
    int32_t RandomNumberForMovingTheAnimal = 0;
    // Running on the agent; ends wandering for good.
    bool IsUsingNavMesh = false;
    engine::Ref<engine::NavMeshAgent> navmesh;
    bool AnimalAlerted = false;
    // The alert is scheduled.
    bool TempboolForAlerting = false;
    // The animal has existed 8 seconds; shots can alert it from then on.
    bool TempBoolForGunInst = false;
    engine::Ref<gStatus> StatusOfAnimal;
    engine::Ref<AS_BulletHiter> BulletHitterInst;
    float DistanceBetweenplayerAndAnimal = 0.0f;
    bool DistanceIsLess = false;
    // The deciding bullet is on its way to this animal: it stops wandering and running.
    bool TheBulletGoingToHitAnim = false;
    bool TheBulletHitTheAnimal = false;
    // A bullet that does not finish it has hit it: it draws no new destinations.
    bool HittedAnimal = false;

    void Start() override;
    void Update() override;

    void MakeTempBoolTrue();
    void MakeAnimalToIdle();
    void MakeAnimalToWalk();
    void AlertTheAnimal1();
    void AlertTheAnimal();

    static void Reflect(engine::TypeBuilder<Enemy>& t);

private:
    bool IsDead() const;
    bool Started() const;
    void DisableAgent();
    void Run();
    void Wander(float dt);
    int ShotsFired() const;
};
