#pragma once
// Facts about the running application: where its data and assets live, its version and
// identifier, the system language, and the few things it can ask of the system (quit, open
// a link).

#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxHeadless, Android, IPhonePlayer };

class Application {
public:
    static constexpr const char* kProductName = "steadyaim";

    // The player's data folder: $XDG_DATA_HOME/<product> or ~/.local/share/<product>, unless
    // overridden. Created on first use.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The packaged assets (scenes, configuration, translations, sounds).
    static const std::string& AssetsPath();
    static void SetAssetsPath(std::string path);

    static std::string Version();
    static std::string Identifier();
    static RuntimePlatform Platform();
    static void SetHeadless(bool headless);
    static bool IsHeadless();

    // The system language as an English name ("English", "German", ...), from the locale.
    static std::string SystemLanguage();

    // Asks the main loop to end after the current frame.
    static void Quit();
    // Hands the link to the desktop's URL opener (argument vector, never a shell); false if
    // the link is empty, not a known scheme, or no opener could be started.
    static bool OpenURL(const std::string& url);
};

}  // namespace engine
