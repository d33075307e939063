#pragma once
// The gun rig: owns the one gun state every part of a shot reads and writes, and drives the
// rig's animator from it.

#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/core.h"

class GunController : public engine::Component {
public:
    enum class GunState : int32_t { None = 0, Idle = 1, Aim = 2, Ready = 3, Reload = 4, Shoot = 5 };
    enum class GunType : int32_t { None = 0, nonScopeGun = 1, ScopeGun = 2 };

    std::vector<engine::Ref<engine::GameObject>> _Snipers;
    engine::Ref<engine::GameObject> _sniperSpawnTransform;
    engine::Ref<engine::GameObject> handsMesh;
    engine::Ref<engine::GameObject> bulletSpawnTransform;
    engine::Event<float> GameStartEvent;
    engine::Event<float> GameStoppedEvent;
    engine::Ref<engine::Animator> _animator;
    GunType typeOfGun = GunType::None;
    GunState stateOfGun = GunState::None;
    float blendValue = -1.0f;
    int32_t numOfAnimations = 3;
    engine::Ref<engine::GameObject> currentSniper;
    // The active model; each gun writes itself here on its first frame.
    engine::Ref<engine::GameObject> currentgun;

    GunState gunState() const { return stateOfGun; }
    void gunState(GunState state) { stateOfGun = state; }

    void Start() override;
    void Update() override;

    void Init(int gunNum);
    void UpdateGunState();
    void gunReady();
    void AimingGun();
    void LoadingGun(float frames);
    void PlayGunAnimation(float blend, float animSpeed);
    void DoNotStartGame(float stopTime);
    void ZoomGun();
    void OnAimingComplete();
    void OnReadyComplete() {}
    void SetCurrentGunAnimator(int id) { (void)id; }

    static void Reflect(engine::TypeBuilder<GunController>& t);
};
