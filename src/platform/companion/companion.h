#pragma once
// The phone's own interface, reached the way the game reaches it on a phone: native classes
// created by name and called by method name, answering through callbacks delivered to a
// scene object by name. On a desktop the only class is our own twin of the phone's
// companion, which draws its toasts, loading mark, dialogs and web view as interface
// overlays on a canvas of their own, and keeps what it was asked to remember for tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/core.h"

namespace engine {

// One argument of a native call.
using NativeArg = std::variant<std::string, int, int64_t, bool>;
using NativeArgs = std::vector<NativeArg>;

// An instance of a native class.
class NativeObject {
public:
    virtual ~NativeObject() = default;
    // Calls a method by name; an unknown method logs one error line and does nothing. Methods
    // that answer yes or no return it.
    virtual std::optional<bool> Call(const std::string& method, const NativeArgs& args = {}) = 0;
};

// The companion class the game creates on a phone; on a desktop its twin.
inline constexpr const char* kCompanionClass = "com.vantry.nativefunctionalities.MainActivity";

// An instance of the named class; null (with one error line) for a class this machine lacks.
std::unique_ptr<NativeObject> CreateNative(const std::string& className);
// A static method of a system class that returns a string: "java.lang.System" "getProperty"
// answers "os.arch" with the machine's architecture. Empty (with one error line) otherwise.
std::string CallStatic(const std::string& className, const std::string& method, const NativeArgs& args);

// The callbacks native code may send, by method name, delivered at once to every component of
// the active scene object named `objectName` that has a handler of that name; call it on the
// main thread (the overlays' buttons do). Any other name is refused with one error line and
// false; so is an object that is not there.
bool IsAllowedNativeCallback(const std::string& method);
bool SendNativeCallback(const std::string& objectName, const std::string& method, const std::string& arg = {});

// The text the companion last put on the clipboard. In a window it also goes to the desktop's
// clipboard through the writer the window installs; empty restores keeping it here only.
const std::string& ClipboardText();
using ClipboardWriter = std::function<void(const std::string& text)>;
void SetClipboardWriter(ClipboardWriter writer);

// A reminder the companion was asked to raise later.
struct NativeReminder {
    int id = 0;
    int64_t delayMs = 0;
    std::string title;
    std::string message;
};

// What the overlays show now, for tests.
struct NativeDialogView {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;  // the shown ones, left to right
};

// The desktop twin of the companion class.
class DesktopCompanion : public NativeObject {
public:
    std::optional<bool> Call(const std::string& method, const NativeArgs& args = {}) override;

    // The phone apps the twin answers "isAppInstalled" with yes for: a desktop has none of
    // them, so the list is empty unless a test or tool says otherwise.
    static void SetInstalledApps(std::vector<std::string> packages);

    const std::string& CallbackObject() const { return callbackObject_; }
    const std::vector<std::string>& Channels() const { return channels_; }
    const std::vector<NativeReminder>& Reminders() const { return reminders_; }
    const std::string& WebViewAddress() const { return webViewAddress_; }

    // The overlays as they stand.
    std::vector<std::string> ToastsShown() const;  // every toast raised so far, in order
    bool LoadingShown() const;
    std::optional<NativeDialogView> Dialog() const;
    bool WebViewShown() const;

private:
    std::string callbackObject_;
    std::vector<std::string> channels_;
    std::vector<NativeReminder> reminders_;
    std::string webViewAddress_;
    std::string webViewCallbackObject_;
};

// Registers the overlay's component types.
void RegisterCompanionTypes();

}  // namespace engine
