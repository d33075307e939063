#pragma once
// The level checker's own run of the game: the harness with every component type, a throwaway
// preference store and the engine log captured instead of printed; loading scenes as the game
// does and reading what a scene file says before the engine touches it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_harness.h"

namespace app {

// The scene file of a scene name in an assets folder.
std::string SceneFile(const std::string& assetsDir, std::string_view scene);

// The "active" flag of every object of a scene file, by path; where objects share a path, the
// first one's, as FindByPath finds it. Empty when the file does not read.
std::map<std::string, bool> ActiveFlagsInFile(const std::string& file);

// An engine of the checker's own, with every component type, a throwaway preference store
// and the engine log captured instead of printed.
class CheckEngine {
public:
    explicit CheckEngine(const std::string& assetsDir) : harness_(Options(assetsDir, errors_)) {}

    CheckEngine(const CheckEngine&) = delete;
    CheckEngine& operator=(const CheckEngine&) = delete;

    // Loads a scene as the game does; on failure, why (the loader's line, without the file).
    bool Load(std::string_view scene, const std::string& file, std::string& why);

    // Stores the level the way the level picker does before it loads the theme scene.
    void Select(int level);

    void Step();
    engine::Engine& Get() { return harness_.Engine(); }

private:
    static HarnessOptions Options(const std::string& assetsDir, std::vector<std::string>& errors);

    // Declared first: the harness's sink writes into it while the harness lives.
    std::vector<std::string> errors_;
    GameHarness harness_;
};

}  // namespace app
