/*
 * Holds process-wide settings in one static state and works out the rest from environment
 * variables. The data folder is settled lazily: the first read without a chosen path goes through
 * the setter, which creates the folder. Paths and the headless flag set at startup are what later
 * calls report.
 */
#include "platform/app/application.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {
struct AppState {
    std::string dataPath;
    std::string assetsPath;
    bool headless = false;
};
// Built on first call, so it is ready even for code that runs during static initialization.
AppState& State() {
    static AppState s;
    return s;
}

// An empty variable counts as unset. Without a home folder either, the data goes under the
// system's temporary directory.
std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / Application::kProductName).string();
}
}  // namespace

const std::string& Application::PersistentDataPath() {
    AppState& s = State();
    // An empty path means none was chosen yet, so an override has to be set before the first read
    // to keep the default folder from being created.
    if (s.dataPath.empty()) SetPersistentDataPath(DefaultDataPath());
    return s.dataPath;
}

bool Application::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogError("data folder " + path + " cannot be created: " + ec.message());
    // Stored even after a failure, so later reads return this path without trying again or
    // repeating the error.
    State().dataPath = std::move(path);
    return !ec;
}

const std::string& Application::AssetsPath() { return State().assetsPath; }
void Application::SetAssetsPath(std::string path) { State().assetsPath = std::move(path); }

std::string Application::Version() { return "0.1.0"; }
std::string Application::Identifier() { return "com.steadyaim.game"; }

RuntimePlatform Application::Platform() {
    return State().headless ? RuntimePlatform::LinuxHeadless : RuntimePlatform::LinuxPlayer;
}
void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::IsHeadless() { return State().headless; }

std::string Application::SystemLanguage() {
    static const std::map<std::string, std::string> names = {
        {"en", "English"}, {"de", "German"},     {"fr", "French"},  {"es", "Spanish"}, {"it", "Italian"},
        {"pt", "Portuguese"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"ko", "Korean"},  {"zh", "Chinese"},
        {"ar", "Arabic"},  {"tr", "Turkish"},    {"nl", "Dutch"},   {"pl", "Polish"},  {"hi", "Hindi"},
        {"id", "Indonesian"}, {"th", "Thai"},    {"vi", "Vietnamese"}, {"sv", "Swedish"}, {"uk", "Ukrainian"},
    };
    // In order of precedence; the first non-empty variable decides, even if its language is not in
    // the table.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        // "de_DE.UTF-8" gives "de", and "POSIX" gives "PO".
        std::string code = std::string(v).substr(0, 2);
        if (code == "C" || code == "PO") return "English";
        auto it = names.find(code);
        return it == names.end() ? "Unknown" : it->second;
    }
    return "English";
}

void Application::Quit() {
    // Without a current engine there is no loop to end, and the call does nothing.
    if (Engine* e = Engine::TryCurrent()) e->RequestQuit();
}

}  // namespace engine
