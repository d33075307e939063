/*
 * Answers native calls on this machine: one companion class can be created, and one static call
 * gives the machine name from uname; other requests log an error and return null or empty text.
 */
#include <sys/utsname.h>

#include "platform/companion/companion.h"

namespace engine {

std::unique_ptr<NativeObject> CreateNative(const std::string& className) {
    if (className == kCompanionClass) return std::make_unique<DesktopCompanion>();
    Debug::LogError("native: no class \"" + className + "\" on this machine");
    return nullptr;
}

std::string CallStatic(const std::string& className, const std::string& method, const NativeArgs& args) {
    // Stays null unless there is exactly one argument and it is a string.
    const std::string* key = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
    if (className == "java.lang.System" && method == "getProperty" && key && *key == "os.arch") {
        utsname u{};
        if (uname(&u) == 0) return u.machine;
    }
    Debug::LogError("native: no static " + className + "." + method + " for these arguments");
    return {};
}

}  // namespace engine
