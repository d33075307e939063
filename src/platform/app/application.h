#pragma once
// Facts about the running application: where its data and assets live, its version and
// identifier, the system language, and the few things it can ask of the system (quit, open
// a link).

#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, LinuxHeadless, Android, IPhonePlayer };

class Application {
public:
    static constexpr const char* kProductName = "steadyaim";

    // The player's data folder: $XDG_DATA_HOME/<product> or ~/.local/share/<product>, unless
    // overridden. Created on first use.
    static const std::string& PersistentDataPath();
    // False, after one error line, when the folder cannot be created (a file of that name, say).
    static bool SetPersistentDataPath(std::string path);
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

    // Opens a web or store address. Store links become the web store's pages
    // ("market://details?id=X" its app page, "market://search?q=pub:X" its publisher search,
    // X escaped where it must be); then only https addresses are opened, and http ones to this
    // machine (127.0.0.1, localhost, [::1]) for development. Anything else (another scheme, no
    // host, a user name before the host, a bad port, a space or a control character) logs
    // one error line naming the address and why, and returns false; so does a failing opener.
    static bool OpenURL(const std::string& url);
    // Receives the addresses OpenURL lets through; true when it opened one. The default only
    // logs "open url: ADDRESS"; the window installs the desktop's. Empty restores the default.
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);
};

// One copy of the game per data folder: an advisory lock (flock) on a file in the folder, held
// while the object lives. The system drops it when the process ends, however it ends; another
// open of the file conflicts even within one process.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "steadyaim.lock";

    // Null when another copy holds the folder, with error naming it. A folder where no lock
    // file can be made is not held against anyone: the lock is given, holding nothing.
    static std::unique_ptr<DataFolderLock> Acquire(const std::string& folder, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine
