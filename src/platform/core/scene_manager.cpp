/*
 * Forwards each static call to the current engine and keeps no state. Loading and unloading only
 * place a request, and the engine's yes-or-no answer is dropped, so a refusal shows only in the
 * log.
 */
#include "platform/core/scene_manager.h"

namespace engine {

void SceneManager::LoadScene(std::string_view name) { Engine::Current().RequestLoad(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestLoad(buildIndex); }
void SceneManager::UnloadSceneAsync(std::string_view name) { Engine::Current().RequestUnload(name); }
Scene SceneManager::GetActiveScene() { return Engine::Current().ActiveScene(); }
int SceneManager::SceneCountInBuildSettings() { return static_cast<int>(Engine::Current().SceneList().size()); }
Event<Scene>& SceneManager::SceneLoaded() { return Engine::Current().SceneLoaded(); }
Event<Scene>& SceneManager::SceneUnloaded() { return Engine::Current().SceneUnloaded(); }

}  // namespace engine
