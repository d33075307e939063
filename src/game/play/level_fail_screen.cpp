/*
 * Turns arrival in this scene into a lost level, or loads the menu scene when no UIManager exists.
 */
#include "game/play/level_fail_screen.h"

#include "game/play/scene_names.h"
#include "game/play/ui_manager.h"

void LevelFailScreen::Start() {
    engine::Debug::Log("LevelFail");
    if (UIManager* scoring = UIManager::instanceRef)
        scoring->LevelFailUI();
    else
        engine::SceneManager::LoadScene(kMenuSceneName);
}

void LevelFailScreen::Reflect(engine::TypeBuilder<LevelFailScreen>&) {}
