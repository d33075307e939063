/*
 * Publishes the component in Awake and picks the control scheme in Start: 3 on Android, otherwise
 * 1, with Is_Test forcing 3.
 */
#include "game/play/game_var.h"

#include "platform/app/application.h"

void GameVar::Awake() { myScript = this; }

void GameVar::Start() {
    GameControlles = engine::Application::Platform() == engine::RuntimePlatform::Android ? 3 : 1;
    if (Is_Test) GameControlles = 3;
}

void GameVar::OnDestroy() {
    if (myScript == this) myScript = nullptr;
}

void GameVar::Reflect(engine::TypeBuilder<GameVar>& t) { t.Field("Is_Test", &GameVar::Is_Test); }
