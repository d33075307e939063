/*
 * Wraps the game harness for the level checker: it loads scenes, picks levels, steps fixed frames
 * and reads scene files directly. The harness's log sink collects error lines in a list that Load
 * empties before each attempt, so a failed load can be explained by its own first error.
 * ActiveFlagsInFile works from the JSON alone, because loading a scene may already have changed
 * which objects are active.
 */
#include "app/level_check/check_engine.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "game/play/my_game_prefs.h"
#include "game/play/ui_handler.h"
#include "platform/prefs/prefs.h"

namespace app {
namespace {
// One frame of the checker's runs, the game tests' frame.
constexpr float kFrame = 0.02f;
// The giant draw and other random choices come out the same on every run.
constexpr uint32_t kSeed = 20240601;
}  // namespace

std::string SceneFile(const std::string& assetsDir, std::string_view scene) {
    return assetsDir + "/scenes/" + std::string(scene) + ".json";
}

std::map<std::string, bool> ActiveFlagsInFile(const std::string& file) {
    // Read after the scene loaded, so a fault here has been reported by the load.
    std::string text, error;
    if (!engine::ReadWholeFile(file, engine::kMaxSceneFileBytes, text, error)) return {};
    const engine::DataValue doc = engine::DataValue::Parse(text, &error);
    std::map<std::string, bool> flags;
    // A std::function rather than a plain lambda, because it calls itself for the children.
    std::function<void(const engine::DataValue&, const std::string&)> walk = [&](const engine::DataValue& object,
                                                                                  const std::string& prefix) {
        const engine::DataValue* name = object.Find("name");
        // An object without a name has no path, so it is skipped together with its children.
        if (!name || !name->IsString()) return;
        const std::string path = prefix + name->AsString();
        const engine::DataValue* active = object.Find("active");
        // A missing or non-boolean "active" counts as true. emplace keeps the entry already there,
        // which is how the first of several objects with one path wins.
        flags.emplace(path, !(active && active->IsBool()) || active->AsBool());
        if (const engine::DataValue* children = object.Find("children"); children && children->IsArray())
            for (const engine::DataValue& child : children->AsArray()) walk(child, path + "/");
    };
    // Templates get an "@" before their name, so a template "Duck" is kept as "@Duck" apart from
    // an object "Duck".
    for (const auto& [key, prefix] : {std::pair{"objects", ""}, std::pair{"templates", "@"}})
        if (const engine::DataValue* list = doc.Find(key); list && list->IsArray())
            for (const engine::DataValue& object : list->AsArray()) walk(object, prefix);
    return flags;
}

HarnessOptions CheckEngine::Options(const std::string& assetsDir, std::vector<std::string>& errors) {
    HarnessOptions o;
    o.assetsDir = assetsDir;
    o.tempName = "level_check";
    o.seed = kSeed;
    o.quiet = true;
    o.sink = [&errors](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    };
    return o;
}

bool CheckEngine::Load(std::string_view scene, const std::string& file, std::string& why) {
    errors_.clear();
    if (Get().LoadNow(scene)) return true;
    why = errors_.empty() ? "the engine gave no reason" : errors_.front();
    // The caller names the file itself, so one leading mention of it is cut from the reason.
    for (const std::string& prefix : {"scene file " + file + ": ", file + ": "})
        if (why.rfind(prefix, 0) == 0) {
            why.erase(0, prefix.size());
            break;
        }
    return false;
}

void CheckEngine::Select(int level) {
    engine::PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, level);
    // The panels keep their own copy of the selected level. It must agree with the preference, but
    // the panels exist only in some scenes.
    if (UI_Handler::_instance) UI_Handler::_instance->selectedLevel = level;
}

void CheckEngine::Step() { Get().Step(kFrame); }

}  // namespace app
