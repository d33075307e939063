#pragma once
// Scene loading as components call it: by name or build index, taking effect at the start
// of the next frame; notifications when a scene has loaded and when one has been unloaded.

#include <string_view>

#include "platform/core/engine.h"

namespace engine {

class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static void UnloadSceneAsync(std::string_view name);
    static Scene GetActiveScene();
    static int SceneCountInBuildSettings();
    static Event<Scene>& SceneLoaded();
    static Event<Scene>& SceneUnloaded();
};

}  // namespace engine
