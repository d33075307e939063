// STAND-INS, to be deleted when the real service files are merged: the smallest definitions
// of the declared service members the bridge calls, so the bridge and its tests link before
// ServerDataHandler, GameDataHandler and the start-up chain are written. Nothing here is the
// real behaviour.

#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"

void GameDataHandler::Awake() {
    if (!Instance) Instance = this;
}
void GameDataHandler::Start() {}
void GameDataHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
void GameDataHandler::OnApplicationPause(bool) {}
void GameDataHandler::OnApplicationQuit() {}
void GameDataHandler::Save() { engine::Debug::Log("GameDataHandler.Save"); }

void ServerDataHandler::Awake() {
    if (!Instance) Instance = this;
}
void ServerDataHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PluginManager::OnUpdateVersionCancel() { engine::Debug::Log("OnUpdateVersionCancel"); }
