#pragma once
// The level play controller. On its first frame it clears the score, has the scoring part set
// up the head-up display, shows the first-time instruction, starts the crowd and subscribes to
// the hit dispatcher; every shoot event adds the latest hit's points to the level's total.

#include "platform/core/core.h"

class LevelManager;
class PlayerMovements;
class GunController;
class MainCameraController;
class UIManager;

class mGameManager : public engine::Component {
public:
    enum class GameState : int32_t { none = 0, YetToStart = 1, GameStart = 2, GamePlay = 3, Gameover = 4 };

    float gameStartTime = 3.5f;
    int32_t _gunNum = 0;
    engine::Ref<LevelManager> _levelManager;
    // Copies of "ShowZoomTex", "CanMoveRight", "CanIZoom" and "FinalBulletShot", refreshed each frame.
    int32_t zoomtex = 0;
    int32_t moveright = 0;
    int32_t canioom = 0;
    int32_t finalzomm = 0;
    GameState currentState = GameState::none;
    engine::Ref<PlayerMovements> _playerMovements;
    engine::Ref<GunController> _gunController;
    engine::Ref<MainCameraController> _mainCameraController;
    // Points of the latest hit, written by the hit target just before the shoot event.
    static inline int32_t localScore = 0;
    int32_t tempscore = 0;
    int32_t totalScore = 0;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnShootFunction(bool canIMove);
    void OnBulletMiss(bool canIMove);
    void OnceCameraBack();
    void StartGame(float time);
    void StartMomement();
    void ResetGame(float time);
    void ReSetting();

    static void Reflect(engine::TypeBuilder<mGameManager>& t);

private:
    LevelManager* Level() const;

    engine::Ref<UIManager> subscribedUi_;
    engine::Ref<LevelManager> subscribedLevel_;
};
