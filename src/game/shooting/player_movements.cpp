/*
 * Turns held touches into a view angle, an aim ray and a delayed bullet. Update reads the touches
 * and then applies the angles they gave. A drag that lasts long enough calls AimingGun through
 * AimStart; while isAimOver is set, each moved or resting touch casts the aim ray and works out
 * new angles. Lifting the finger in the GameStart state calls Shoot, which either schedules
 * BulletHit or sends gun and camera back. The aim flags are static, so every instance shares them,
 * and Start resets two of them.
 */
#include "game/shooting/player_movements.h"

#include "game/shooting/gun_controller.h"
#include "game/shooting/main_camera_controller.h"
#include "game/targets/targets_behaviour.h"
#include "platform/input/input.h"
#include "platform/render/render.h"

using engine::Debug;
using engine::TouchPhase;
using engine::Vector3;
using engine::Mathf::Clamp;

void PlayerMovements::Start() {
    isAimOver = false;
    isFingerStatic = false;
    tempOffSet = transform().EulerAngles().y;
    if (_animControllerScript && _animControllerScript->bulletSpawnTransform)
        _bulletSpawnPos.Reset(&_animControllerScript->bulletSpawnTransform->transform);
}

void PlayerMovements::Update() {
    HandleTouches();
    if (isTouch) transform().SetEulerAngles({angleX, angleY, 0.0f});
}

void PlayerMovements::HandleTouches() {
    int count = engine::Input::TouchCount();
    // Touches over the UI are left alone, whatever their phase, so a finger lifted there does not
    // fire.
    if (count == 0 || engine::EventSystem::IsPointerOverGameObject()) return;
    float dt = engine::Time::DeltaTime();
    for (int i = 0; i < count; ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        switch (touch.phase) {
            case TouchPhase::Began:
                if (!isAimOver) {
                    if (_animControllerScript) _animControllerScript->gunReady();
                    MousePosition = touch.position;
                }
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: {
                float hold = 0.4f;
                if (touch.phase == TouchPhase::Stationary) {
                    isFingerStatic = true;
                    hold = 1.0f;
                }
                counter += dt;
                AimStart(hold);
                if (!isAimOver) break;
                isTouch = true;
                RayCastTargets();
                angleX = Clamp(dt * (MousePosition.y - touch.position.y) / temTouchSpeed, minX, maxX);
                // The starting yaw is added after the clamp, so the limits are relative to it:
                // with a start of 90 and limits of -45 and 45, the yaw stays between 45 and 135.
                angleY = Clamp((touch.position.x - MousePosition.x) * dt / temTouchSpeed, minY, maxY) + tempOffSet;
                break;
            }
            case TouchPhase::Ended:
                isFingerStatic = false;
                if (currentState == mGameManager::GameState::GameStart) {
                    Shoot();
                    // Shoot's fallback branch leaves isAimOver as it was, so it is cleared here
                    // for both outcomes.
                    isAimOver = false;
                    break;
                }
                [[fallthrough]];
            case TouchPhase::Canceled:
                if (_animControllerScript) _animControllerScript->DoNotStartGame(1.5f);
                break;
        }
    }
}

// The flag is set once the hold time has passed, so AimingGun runs once per hold; Ended, a fired
// shot and Start clear it. With a limit of 0.4 and frames of 0.125 s, the fourth frame passes at
// 0.5.
void PlayerMovements::AimStart(float fingerTime) {
    if (counter <= fingerTime || isFingerStatic) return;
    counter = 0.0f;
    isFingerStatic = true;
    if (_animControllerScript) _animControllerScript->AimingGun();
}

void PlayerMovements::Shoot() {
    // RayCastTargets sets Start on every call, hit or miss, and a shot sets Stop, so a second shot
    // needs a new aim ray as well as canIShoot.
    if (canIShoot && shootState == RayState::Start) {
        Debug::Log("Shoot");
        isFingerStatic = isAimOver = canIShoot = false;
        shootState = RayState::Stop;
        Invoke("BulletHit", 0.2f);
        return;
    }
    currentState = mGameManager::GameState::none;
    if (_animControllerScript) {
        _animControllerScript->gunState(GunController::GunState::Idle);
        _animControllerScript->UpdateGunState();
    }
    if (_cameraController) {
        SetCameraPOsition(_cameraController->_camRayCastPOsition.Get());
        _cameraController->ZoomOutCameraFunction(0.0f);
    }
}

// Runs 0.2 s after Shoot, which schedules it by name. The state becomes Gameover even without a
// bullet template or spawn point, so later lifts do not reach Shoot until it is GameStart again.
void PlayerMovements::BulletHit() {
    if (bullet && _bulletSpawnPos) {
        engine::GameObject* copy = engine::GameObject::Instantiate(*bullet, &*_bulletSpawnPos);
        copy->transform.SetLocalPosition(Vector3::Zero());
    }
    currentState = mGameManager::GameState::Gameover;
}

// An index past the end of the list, or an empty list, keeps the sprite that is shown.
void PlayerMovements::ShowPointer(size_t sprite) {
    if (targetPointer && sprite < aimPointSprites.size()) targetPointer->sprite = aimPointSprites[sprite];
}

void PlayerMovements::RayCastTargets() {
    shootState = RayState::Start;
    engine::Camera* cam = engine::Camera::main();
    // The ray starts at the main camera but follows this object's forward, since the touch turns
    // this object.
    Vector3 from = cam ? cam->transform().Position() : transform().Position();
    shootRay = engine::Ray(from, transform().Forward());
    if (engine::Physics::Raycast(shootRay, hit, 1000.0f)) {
        MainCameraController::direction = shootRay.direction;
        HittedPoint = hit.point;
        engine::GameObject* target = hit.gameObject();
        auto* aimed = target ? target->GetComponent<TargetsBehaviour>() : nullptr;
        if (!aimed) return;
        ShowPointer(1);
        if (targetPointer) targetPointer->transform().SetPosition(hit.point);
        hittedTarget.Reset(target);
        isAimedTarget = aimed->targetType == TargetsBehaviour::TargetType::WoodTarget;
        if (isAimedTarget) {
            normal = hit.normal;
            direction = hit.point;
        }
        return;
    }
    ShowPointer(0);
    if (targetPointer) targetPointer->transform().SetPosition(transform().Forward() * 2.0f);
    isAimedTarget = false;
}

void PlayerMovements::SetCameraPOsition(engine::Transform* target) {
    if (_cameraController) _cameraController->SetCameraPosition(target, [](bool) {});
}

// One turn at most is added or taken off before the clamp: with limits of -45 and 45, -400 becomes
// -40, while 750 becomes 390 and then 45.
float PlayerMovements::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Clamp(angle, min, max);
}

void PlayerMovements::Reflect(engine::TypeBuilder<PlayerMovements>& t) {
    t.Field("shootState", &PlayerMovements::shootState)
        .Field("tempSpeed", &PlayerMovements::tempSpeed)
        .Field("temTouchSpeed", &PlayerMovements::temTouchSpeed)
        .Field("bulletSpeed", &PlayerMovements::bulletSpeed)
        .Field("minY", &PlayerMovements::minY)
        .Field("maxY", &PlayerMovements::maxY)
        .Field("minX", &PlayerMovements::minX)
        .Field("maxX", &PlayerMovements::maxX)
        .Field("targetPointer", &PlayerMovements::targetPointer)
        .Field("gunAnimator", &PlayerMovements::gunAnimator)
        .Field("aimPointSprites", &PlayerMovements::aimPointSprites)
        .Field("_animControllerScript", &PlayerMovements::_animControllerScript)
        .Field("_cameraController", &PlayerMovements::_cameraController)
        .Field("bullet", &PlayerMovements::bullet)
        .Field("currentState", &PlayerMovements::currentState)
        .Method("Shoot", &PlayerMovements::Shoot)
        .Method("BulletHit", &PlayerMovements::BulletHit)
        .Method("RayCastTargets", &PlayerMovements::RayCastTargets)
        .Method("AimStart", &PlayerMovements::AimStart);
}
