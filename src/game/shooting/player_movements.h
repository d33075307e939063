#pragma once
// The hold-to-aim controller of the player view: a finger held and moved turns its object and
// plays the gun rig's aim, an aim ray marks what lies under the aim, and lifting the finger
// fires its own bullet once the aim animation has completed; otherwise the camera and the gun
// go back to their idle places. A level may or may not have one; the touch shot does not use it.

#include <string>
#include <vector>

#include "game/play/m_game_manager.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

class GunController;
class MainCameraController;

class PlayerMovements : public engine::Component {
public:
    enum class RayState : int32_t { none = 0, Start = 1, Stop = 2 };

    RayState shootState = RayState::none;
    float tempSpeed = 10.0f;
    float temTouchSpeed = 30.0f;
    float bulletSpeed = 10.0f;
    // View angle limits, degrees.
    float minY = -45.0f;
    float maxY = 45.0f;
    float minX = -1.0f;
    float maxX = 1.0f;
    // Shown where the aim ray hits.
    engine::Ref<engine::SpriteRenderer> targetPointer;
    engine::Ref<engine::GameObject> gunAnimator;
    // [0] nothing aimed, [1] a target aimed.
    std::vector<std::string> aimPointSprites;
    engine::Ref<GunController> _animControllerScript;
    engine::Ref<MainCameraController> _cameraController;
    engine::Vector3 targetPointerPos;
    engine::Vector2 MousePosition;  // touch-down position, pixels
    bool isTouch = false;
    bool isAimedTarget = false;
    static inline bool canIShoot = false;
    static inline bool isAimOver = false;
    static inline bool isFingerStatic = false;
    float counter = 0.0f;  // seconds of dragging
    bool isMouseClicked = false;
    float touchValue = 0.0f;
    engine::RaycastHit hit;  // the last aim ray's hit; its pointers last one frame
    engine::Ray shootRay;
    engine::Ref<engine::GameObject> bullet;  // the bullet template
    engine::Ref<engine::Transform> _bulletSpawnPos;
    engine::Ref<engine::GameObject> hittedTarget;  // what lies under the aim
    // Point and normal of an aimed board.
    engine::Vector3 direction;
    engine::Vector3 normal;
    float tempOffSet = 0.0f;  // yaw on the first frame
    float angleX = 0.0f;
    float angleY = 0.0f;
    engine::Vector3 HittedPoint;
    engine::Vector3 currentVelocity;
    mGameManager::GameState currentState = mGameManager::GameState::none;
    float uptime = 0.0f;
    float downtime = 0.0f;

    void Start() override;
    void Update() override;

    void Shoot();
    void BulletHit();
    void RayCastTargets();
    void AimStart(float fingerTime);
    void SetCameraPOsition(engine::Transform* target);
    static float ClampAngle(float angle, float min, float max);

    static void Reflect(engine::TypeBuilder<PlayerMovements>& t);

private:
    void HandleTouches();
    void ShowPointer(size_t sprite);
};
