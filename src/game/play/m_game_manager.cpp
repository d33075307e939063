/*
 * Prepares a level scene for play, then turns shoot and miss events into score, gun and camera
 * changes. Start clears the last hit's points, sets up the display and subscribes to the static
 * hit events, and it also ties the UIManager to the level's complete and fail events. OnDisable
 * undoes those subscriptions, using the pair that Start remembered. StartGame and ResetGame work
 * in two steps: some work at once, the rest in a method invoked by name after the given delay.
 */
#include "game/play/m_game_manager.h"

#include "audio/sound_control.h"
#include "game/play/level_manager.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/shooting/as_bullet_hiter.h"
#include "game/shooting/gun_controller.h"
#include "game/shooting/main_camera_controller.h"
#include "game/shooting/player_movements.h"
#include "platform/prefs/prefs.h"

using engine::Debug;
using engine::PlayerPrefs;

LevelManager* mGameManager::Level() const {
    // The designer links the scene's level runtime; without the link, the scene's one instance.
    return _levelManager ? _levelManager.Get() : LevelManager::levelManager;
}

void mGameManager::Start() {
    UIManager* ui = UIManager::instanceRef;
    if (ui) ui->tempscore = 0;
    // localScore is static and so outlives the scene. Without this line the last hit of the
    // previous level would still be in it when the new level starts.
    localScore = 0;

    LevelManager* level = Level();
    if (ui && level && level->currentLevelData) ui->Init(level->currentLevelData.Get());

    UI_Handler* panels = UI_Handler::_instance;
    engine::GameObject* instruction = panels ? panels->instruction.Get() : nullptr;
    if (panels) {
        // Without a level or its data this stays false, so the ordinary instruction body is shown
        // and the bonus one hidden.
        bool timed = level && level->currentLevelData && level->currentLevelData->isbonuslevel;
        if (panels->instructionbody) panels->instructionbody->SetActive(!timed);
        if (panels->bonusinstructionbody) panels->bonusinstructionbody->SetActive(timed);
    }
    // The presence of the key is the flag, not its value: 0 is stored, yet the next start finds
    // the key and hides the instruction.
    if (!PlayerPrefs::HasKey("Isfirsttime")) {
        PlayerPrefs::SetInt("Isfirsttime", 0);
        if (instruction) instruction->SetActive(true);
    } else if (instruction) {
        instruction->SetActive(false);
    }

    if (SoundControl* sound = SoundControl::_instance) sound->PlayCrowdSoundStart(sound->crowdstartsound);

    AS_BulletHiter::OnShootEvent.Add(this, &mGameManager::OnShootFunction);
    // Both ends are needed, so either both level events are linked or neither is. The pair is kept
    // because the UIManager instance or the level lookup may give another object by the time
    // OnDisable runs.
    if (ui && level) {
        level->LevelCompleteEvent.Add(ui, &UIManager::LevelCompleteUI);
        level->LevelFailEvent.Add(ui, &UIManager::LevelFailUI);
        subscribedUi_.Reset(ui);
        subscribedLevel_.Reset(level);
    }
    AS_BulletHiter::OnBulletMissEvent.Add(this, &mGameManager::OnBulletMiss);
    Debug::Log("Subscribd");
    Debug::Log("Subscribd");
}

void mGameManager::Update() {
    canioom = PlayerPrefs::GetInt("CanIZoom");
    zoomtex = PlayerPrefs::GetInt("ShowZoomTex");
    moveright = PlayerPrefs::GetInt("CanMoveRight");
    finalzomm = PlayerPrefs::GetInt("FinalBulletShot");
}

// The hit events are static and outlast this component, so its handlers have to be taken off
// before it goes away. The level's events are skipped when Start found no pair to link.
void mGameManager::OnDisable() {
    AS_BulletHiter::OnShootEvent.Remove(this, &mGameManager::OnShootFunction);
    AS_BulletHiter::OnBulletMissEvent.Remove(this, &mGameManager::OnBulletMiss);
    if (subscribedLevel_ && subscribedUi_) {
        subscribedLevel_->LevelCompleteEvent.Remove(subscribedUi_.Get(), &UIManager::LevelCompleteUI);
        subscribedLevel_->LevelFailEvent.Remove(subscribedUi_.Get(), &UIManager::LevelFailUI);
    }
    subscribedUi_.Reset();
    subscribedLevel_.Reset();
}

// Relies on localScore being written before the event is raised. With a total of 18 and a hit of
// 9, the total becomes 27 and the display receives 27 and 9.
void mGameManager::OnShootFunction(bool) {
    totalScore += localScore;
    tempscore = totalScore;
    if (UIManager::instanceRef) UIManager::instanceRef->ScoreUpdate(totalScore, localScore);
}

// The camera's answer decides what follows: only on true are the gun and the aim made ready here.
void mGameManager::OnBulletMiss(bool) {
    Debug::Log("Bullet Missed");
    if (_mainCameraController && _mainCameraController->StayAtPOsitionWithoutMOveFunction()) OnceCameraBack();
}

void mGameManager::OnceCameraBack() {
    if (_gunController) {
        _gunController->gunState(GunController::GunState::Idle);
        _gunController->UpdateGunState();
    }
    if (_playerMovements) _playerMovements->shootState = PlayerMovements::RayState::Start;
}

// This component changes state at once, but the player and the camera get theirs only when
// StartMomement runs after the delay. It copies currentState as it is at that moment, not as it
// was here.
void mGameManager::StartGame(float time) {
    Debug::Log("GameStarts");
    if (_mainCameraController) _mainCameraController->ZoomCameraFunction(true);
    currentState = GameState::GameStart;
    Invoke("StartMomement", time);
}

void mGameManager::StartMomement() {
    if (_playerMovements) _playerMovements->currentState = currentState;
    if (_mainCameraController) _mainCameraController->currentState = currentState;
}

void mGameManager::ResetGame(float time) {
    Debug::Log("RESET GAME");
    Invoke("ReSetting", time);
}

void mGameManager::ReSetting() {
    if (_mainCameraController) _mainCameraController->ZoomOutCameraFunction(0.0f);
    currentState = GameState::YetToStart;
    if (_gunController) {
        _gunController->gunState(GunController::GunState::Idle);
        _gunController->UpdateGunState();
    }
    // The move takes a completion callback, and nothing here waits for the camera to arrive, so an
    // empty one is passed.
    if (_mainCameraController)
        _mainCameraController->SetCameraPosition(_mainCameraController->_camRayCastPOsition.Get(), [](bool) {});
}

void mGameManager::Reflect(engine::TypeBuilder<mGameManager>& t) {
    t.Field("gameStartTime", &mGameManager::gameStartTime)
        .Field("_gunNum", &mGameManager::_gunNum)
        .Field("_levelManager", &mGameManager::_levelManager)
        .Field("currentState", &mGameManager::currentState)
        .Field("_playerMovements", &mGameManager::_playerMovements)
        .Field("_gunController", &mGameManager::_gunController)
        .Field("_mainCameraController", &mGameManager::_mainCameraController)
        .Method("OnShootFunction", &mGameManager::OnShootFunction)
        .Method("OnBulletMiss", &mGameManager::OnBulletMiss)
        .Method("OnceCameraBack", &mGameManager::OnceCameraBack)
        .Method("StartGame", &mGameManager::StartGame)
        .Method("StartMomement", &mGameManager::StartMomement)
        .Method("ResetGame", &mGameManager::ResetGame)
        .Method("ReSetting", &mGameManager::ReSetting);
}
