/*
 * Holds the rig's gun state and turns it into animator parameters. Storing a state and showing it
 * are separate steps: gunState(...) only stores the value, and the animator hears of it when
 * UpdateGunState runs. gunReady and AimingGun do both, while Init only stores Idle. ZoomGun and
 * DoNotStartGame raise the start and stop events, and OnAimingComplete sets two static flags of
 * PlayerMovements.
 */
#include "game/shooting/gun_controller.h"

#include "game/shooting/gun.h"
#include "game/shooting/player_movements.h"

using engine::Debug;

void GunController::Start() { _animator.Reset(GetComponent<engine::Animator>()); }

void GunController::Update() {
    if (!currentgun) return;
    if (Gun* gun = currentgun->GetComponent<Gun>(); gun && gun->currentAnimation) gun->currentAnimation->Play();
}

void GunController::Init(int gunNum) {
    // Fetched again here, so Init does not depend on Start having run first.
    _animator.Reset(GetComponent<engine::Animator>());
    // With three entries, numbers 0 to 2 pass if their entry is filled; -1, 3 or an empty entry
    // logs an error and leaves currentSniper and the state as they were.
    if (gunNum < 0 || static_cast<size_t>(gunNum) >= _Snipers.size() || !_Snipers[gunNum]) {
        Debug::LogError("GunController: no gun model " + std::to_string(gunNum));
        return;
    }
    engine::Transform* parent = _sniperSpawnTransform ? &_sniperSpawnTransform->transform : nullptr;
    currentSniper.Reset(engine::GameObject::Instantiate(*_Snipers[gunNum], parent));
    gunState(GunState::Idle);
}

void GunController::UpdateGunState() {
    engine::Animator* anim = _animator.Get();
    // Shared by Reload and Shoot, so a shot sets the same reload parameters as a plain reload.
    auto reloadTriggers = [anim] {
        if (!anim) return;
        anim->SetBool("Idle", false);
        anim->SetTrigger("Reload");
    };
    switch (stateOfGun) {
        case GunState::Idle:
            if (anim) anim->SetBool("Idle", true);
            break;
        case GunState::Aim:
            if (anim) {
                anim->SetBool("Idle", false);
                anim->SetTrigger("Aim");
            }
            break;
        case GunState::Ready:
            if (anim) {
                anim->SetBool("Idle", false);
                anim->SetTrigger("Load");
            }
            break;
        case GunState::Reload:
            reloadTriggers();
            break;
        case GunState::Shoot:
            if (anim) {
                anim->SetBool("Idle", false);
                anim->SetTrigger("Fire");
            }
            // A shot goes straight on to reloading in the same call.
            stateOfGun = GunState::Reload;
            // Called directly because the switch has already picked its case, so the new state
            // would not run the Reload branch. Fire and Reload are both set by now, and the caller
            // finds Reload in stateOfGun, not Shoot.
            reloadTriggers();
            break;
        default:
            // None ends up here; the animator's parameters stay untouched.
            blendValue = -1.0f;
            break;
    }
}

void GunController::gunReady() {
    gunState(GunState::Ready);
    UpdateGunState();
}

void GunController::AimingGun() {
    Debug::Log("AIMED");
    gunState(GunState::Aim);
    UpdateGunState();
}

void GunController::LoadingGun(float) {
    if (_animator) _animator->Play("Gun3_Ready");
}

void GunController::PlayGunAnimation(float blend, float) {
    if (_animator) _animator->SetFloat("Blending", blend);
}

void GunController::DoNotStartGame(float stopTime) { GameStoppedEvent.Raise(stopTime); }

void GunController::ZoomGun() {
    // Drops an Aim trigger that is still pending before the start event's listeners run.
    if (_animator) _animator->ResetTrigger("Aim");
    GameStartEvent.Raise(0.0f);
}

void GunController::OnAimingComplete() {
    Debug::Log("Aiming");
    PlayerMovements::isAimOver = true;
    PlayerMovements::canIShoot = true;
}

void GunController::Reflect(engine::TypeBuilder<GunController>& t) {
    t.Field("_Snipers", &GunController::_Snipers)
        .Field("_sniperSpawnTransform", &GunController::_sniperSpawnTransform)
        .Field("handsMesh", &GunController::handsMesh)
        .Field("bulletSpawnTransform", &GunController::bulletSpawnTransform)
        .Field("typeOfGun", &GunController::typeOfGun)
        .Field("stateOfGun", &GunController::stateOfGun)
        .Field("blendValue", &GunController::blendValue)
        .Field("numOfAnimations", &GunController::numOfAnimations)
        .Method("Init", &GunController::Init)
        .Method("UpdateGunState", &GunController::UpdateGunState)
        .Method("gunReady", &GunController::gunReady)
        .Method("AimingGun", &GunController::AimingGun)
        .Method("LoadingGun", &GunController::LoadingGun)
        .Method("DoNotStartGame", &GunController::DoNotStartGame)
        .Method("ZoomGun", &GunController::ZoomGun)
        .Method("OnAimingComplete", &GunController::OnAimingComplete)
        .Method("OnReadyComplete", &GunController::OnReadyComplete)
        .Method("SetCurrentGunAnimator", &GunController::SetCurrentGunAnimator);
}
