#pragma once
// Timed camera moves and zooms between fixed camera positions, for the level play controller
// and the hold-to-aim controller: a zoom-in that narrows the main camera to its zoom field of
// view, a zoom-out, a move to a marker, a drive past a point that ends the game, and a stay.
// Each move is a timed routine that advances once per frame.

#include <functional>
#include <vector>

#include "game/play/m_game_manager.h"
#include "game/shooting/gun_controller.h"
#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class MainCameraController : public engine::Component {
public:
    // Raised with 0 when a drive has ended; "gameOverEvent" in a scene binds handlers to it.
    engine::Event<float> gameOverEvent;
    std::vector<engine::PersistentCall> gameOverEventCalls;
    engine::Ref<engine::Transform> _rayStartPOsition;
    engine::Ref<engine::Transform> _camIdlePOsition;
    engine::Ref<engine::Transform> _camRayCastPOsition;
    engine::Ref<engine::Transform> _gunPositionForIdle;
    engine::Ref<engine::Transform> target;
    float _zoomInFOV = 30.0f;
    float _zoomOutFOV = 45.0f;
    engine::Ref<engine::Camera> weaponCamera;
    GunController::GunType currentGunType = GunController::GunType::None;
    engine::Vector3 cameraStartPos;
    // The gun shown when not zoomed.
    engine::Ref<engine::GameObject> _activeGun;
    mGameManager::GameState currentState = mGameManager::GameState::none;
    float Speed = 3.0f;
    // Result of the last completed move.
    bool tempResult = false;
    // The object with the hands' mesh.
    engine::Ref<engine::GameObject> HandsMesh;
    // The running zoom-in routine, if any.
    static inline engine::RoutineHandle gameRoutine;
    // Written by the hold-to-aim controller's aim ray.
    static inline engine::Vector3 direction;

    void OnDisable() override;

    void ZoomCameraFunction(bool isSet);
    void ZoomOutCameraFunction(float waitingTime);
    void SetCameraPosition(engine::Transform* toTransform, const std::function<void(bool)>& isSet);
    // The value tempResult has at the call; the drive sets it when it ends.
    bool LerpingCameraFunction(engine::Vector3 toPos);
    // The result of the last stay routine that completed; false before any.
    bool StayAtPOsitionWithoutMOveFunction();
    void CamSwitching(bool Is_CamState, bool Is_ScopeState);
    void GunType(GunController::GunType type) { currentGunType = type; }

    static void Reflect(engine::TypeBuilder<MainCameraController>& t);

private:
    engine::Routine ZoomIn(bool isSet);
    engine::Routine ZoomOut(float waitingTime);
    engine::Routine Move(engine::Ref<engine::Transform> toTransform);
    engine::Routine Drive(engine::Vector3 toPos, bool forward, std::function<void(bool)> completion);
    engine::Routine Stay(std::function<void(bool)> completion);
    void StopGameRoutine();
};
