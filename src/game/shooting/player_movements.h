#pragma once
// The hold-to-aim controller of the player view. Here: its ray state, its copy of the game
// state and the two flags the gun rig's animation hooks set; the aiming comes with touch aiming.

#include "game/play/m_game_manager.h"
#include "platform/core/core.h"

class PlayerMovements : public engine::Component {
public:
    enum class RayState : int32_t { none = 0, Start = 1, Stop = 2 };

    RayState shootState = RayState::none;
    mGameManager::GameState currentState = mGameManager::GameState::none;
    static inline bool canIShoot = false;
    static inline bool isAimOver = false;
    static inline bool isFingerStatic = false;

    static void Reflect(engine::TypeBuilder<PlayerMovements>& t) {
        t.Field("shootState", &PlayerMovements::shootState).Field("currentState", &PlayerMovements::currentState);
    }
};
