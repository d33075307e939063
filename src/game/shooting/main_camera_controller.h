#pragma once
// Timed camera moves and zooms between fixed camera positions. Here: the operations the level
// play controller calls; the moves come with the scope zoom and main camera.

#include <functional>

#include "game/play/m_game_manager.h"
#include "platform/core/core.h"

class MainCameraController : public engine::Component {
public:
    engine::Ref<engine::Transform> _camRayCastPOsition;
    float _zoomInFOV = 30.0f;
    float _zoomOutFOV = 45.0f;
    mGameManager::GameState currentState = mGameManager::GameState::none;

    void ZoomCameraFunction(bool isSet) { (void)isSet; }
    void ZoomOutCameraFunction(float waitingTime) { (void)waitingTime; }
    // The result of the last stay routine that completed; false before any.
    bool StayAtPOsitionWithoutMOveFunction() { return tempResult; }
    void SetCameraPosition(engine::Transform* toTransform, const std::function<void(bool)>& isSet) {
        (void)toTransform;
        if (isSet) isSet(true);
    }

    static void Reflect(engine::TypeBuilder<MainCameraController>& t) {
        t.Field("_camRayCastPOsition", &MainCameraController::_camRayCastPOsition)
            .Field("_zoomInFOV", &MainCameraController::_zoomInFOV)
            .Field("_zoomOutFOV", &MainCameraController::_zoomOutFOV)
            .Field("currentState", &MainCameraController::currentState);
    }

    bool tempResult = false;
};
