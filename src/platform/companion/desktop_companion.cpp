/*
 * Answers the companion's native calls by looking the method name up in a static table, checking
 * the arguments against the entries of that name and running the one that fits. Requests that need
 * remembering are stored in the DesktopCompanion instance, while anything visible goes to the
 * engine's one NativeOverlay. Order matters in two places: Initilize supplies the object that a
 * later showAlertDialog answers to, and showWebView with two arguments stores what showWebView
 * without arguments then displays.
 */
#include <algorithm>
#include <map>

#include "platform/companion/companion.h"
#include "platform/companion/detail/clipboard.h"
#include "platform/companion/detail/native_overlay.h"

namespace engine {

namespace {

using companion::NativeOverlay;

// The kinds a call's arguments must have: s text, i int, l 64-bit int (an int will do), b bool.
bool Matches(const NativeArgs& args, std::string_view kinds) {
    // There is one letter per argument, so the lengths must agree; this also keeps kinds[i] in
    // range in the loop below.
    if (args.size() != kinds.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const NativeArg& a = args[i];
        const bool ok = (kinds[i] == 's' && std::holds_alternative<std::string>(a)) ||
                        (kinds[i] == 'i' && std::holds_alternative<int>(a)) ||
                        (kinds[i] == 'l' && (std::holds_alternative<int64_t>(a) || std::holds_alternative<int>(a))) ||
                        (kinds[i] == 'b' && std::holds_alternative<bool>(a));
        if (!ok) return false;
    }
    return true;
}

// These accessors do no checking of their own: std::get throws on the wrong kind, and the index is
// not tested. They rely on Matches having accepted the arguments first.
const std::string& S(const NativeArgs& a, size_t i) { return std::get<std::string>(a[i]); }
int I(const NativeArgs& a, size_t i) { return std::get<int>(a[i]); }
// Takes either integer kind, as Matches does for 'l'; a plain std::get<int64_t> would throw when
// the caller passed an int.
int64_t L(const NativeArgs& a, size_t i) {
    return std::holds_alternative<int>(a[i]) ? std::get<int>(a[i]) : std::get<int64_t>(a[i]);
}

// One list for the whole process, shared by every DesktopCompanion, so what a test sets stays
// until it is set again.
std::vector<std::string>& InstalledApps() {
    static std::vector<std::string> packages;
    return packages;
}

// Null when no engine is current, which is why callers test the result and skip the drawing. With
// an engine, the overlay is built on first use, even if the caller only asks whether something is
// shown.
NativeOverlay* Overlay() {
    Engine* e = Engine::TryCurrent();
    return e ? &NativeOverlay::For(*e) : nullptr;
}

// The copy does not depend on an engine; without one only the toast is left out.
void CopyAndSay(const std::string& text) {
    companion::CopyToClipboard(text);
    if (NativeOverlay* o = Overlay()) o->ShowToast("Copied to the clipboard: paste it to share");
}

}  // namespace

void DesktopCompanion::SetInstalledApps(std::vector<std::string> packages) { InstalledApps() = std::move(packages); }

std::optional<bool> DesktopCompanion::Call(const std::string& method, const NativeArgs& args) {
    using Answer = std::optional<bool>;
    // The run member is a plain function pointer, so the lambdas cannot capture anything and
    // receive the instance as self.
    struct Entry {
        std::string_view kinds;
        Answer (*run)(DesktopCompanion& self, const NativeArgs& a);
    };
    // One method name may take more than one argument list, as showWebView does.
    static const std::multimap<std::string_view, Entry> kMethods = {
        {"Initilize", {"s", [](DesktopCompanion& self, const NativeArgs& a) -> Answer {
             self.callbackObject_ = S(a, 0);
             return {};
         }}},
        {"createNotificationChannel", {"sss", [](DesktopCompanion& self, const NativeArgs& a) -> Answer {
             // Only the third argument is kept, and creating the same channel twice lists it
             // twice.
             self.channels_.push_back(S(a, 2));
             return {};
         }}},
        {"isAppInstalled", {"s", [](DesktopCompanion&, const NativeArgs& a) -> Answer {
             return std::find(InstalledApps().begin(), InstalledApps().end(), S(a, 0)) != InstalledApps().end();
         }}},
        {"showMessage", {"s", [](DesktopCompanion&, const NativeArgs& a) -> Answer {
             if (NativeOverlay* o = Overlay()) o->ShowToast(S(a, 0));
             return {};
         }}},
        {"showLoading", {"ss", [](DesktopCompanion&, const NativeArgs& a) -> Answer {
             if (NativeOverlay* o = Overlay()) o->ShowLoading(S(a, 0), S(a, 1));
             return {};
         }}},
        {"dismissLoading", {"", [](DesktopCompanion&, const NativeArgs&) -> Answer {
             if (NativeOverlay* o = Overlay()) o->DismissLoading();
             return {};
         }}},
        {"nativeShare", {"ss", [](DesktopCompanion&, const NativeArgs& a) -> Answer {
             CopyAndSay(S(a, 1));
             return {};
         }}},
        {"nativeIntentShare", {"s", [](DesktopCompanion&, const NativeArgs& a) -> Answer {
             CopyAndSay(S(a, 0));
             return {};
         }}},
        {"showWebView", {"ss", [](DesktopCompanion& self, const NativeArgs& a) -> Answer {
             // Nothing appears yet: the two values wait here for the call without arguments.
             self.webViewAddress_ = S(a, 0);
             self.webViewCallbackObject_ = S(a, 1);
             return {};
         }}},
        {"showWebView", {"", [](DesktopCompanion& self, const NativeArgs&) -> Answer {
             if (NativeOverlay* o = Overlay()) o->ShowWebView(self.webViewAddress_, self.webViewCallbackObject_);
             return {};
         }}},
        {"hideWebView", {"", [](DesktopCompanion&, const NativeArgs&) -> Answer {
             if (NativeOverlay* o = Overlay()) o->HideWebView();
             return {};
         }}},
        {"showAlertDialog", {"ssssb", [](DesktopCompanion& self, const NativeArgs& a) -> Answer {
             // The callback object is handed over now, so a later Initilize does not redirect a
             // dialog that is already open.
             if (NativeOverlay* o = Overlay()) o->ShowDialog(S(a, 0), S(a, 1), S(a, 2), S(a, 3), self.callbackObject_);
             return {};
         }}},
        {"hideIcon", {"", [](DesktopCompanion&, const NativeArgs&) -> Answer {
             Debug::Log("native: hideIcon");
             return {};
         }}},
        {"unHideIcon", {"", [](DesktopCompanion&, const NativeArgs&) -> Answer {
             Debug::Log("native: unHideIcon");
             return {};
         }}},
        {"SetNotification", {"ilssssss", [](DesktopCompanion& self, const NativeArgs& a) -> Answer {
             const int id = I(a, 0);
             // Dropping the old entry first keeps ids unique: setting id 7 twice leaves one
             // reminder, the newer one, at the end of the list.
             std::erase_if(self.reminders_, [id](const NativeReminder& r) { return r.id == id; });
             self.reminders_.push_back({id, L(a, 1), S(a, 2), S(a, 3)});
             Debug::Log("native: reminder " + std::to_string(id) + " in " + std::to_string(L(a, 1)) + " ms: " + S(a, 3));
             return {};
         }}},
        {"CancelNotification", {"i", [](DesktopCompanion& self, const NativeArgs& a) -> Answer {
             const int id = I(a, 0);
             // An id that is not in the list removes nothing and logs nothing.
             std::erase_if(self.reminders_, [id](const NativeReminder& r) { return r.id == id; });
             return {};
         }}},
    };
    // An unknown name gives an empty range, which is reported differently from a known name with
    // the wrong arguments.
    auto [first, last] = kMethods.equal_range(method);
    if (first == last) {
        Debug::LogError("native: MainActivity has no method \"" + method + "\"");
        return std::nullopt;
    }
    // For showWebView without arguments, "ss" fails on length (0 against 2) and "" matches. The
    // kind lists under one name must differ, or the later entry could not be reached. An empty
    // result does not by itself mean failure, since methods without a yes or no return it too.
    for (auto it = first; it != last; ++it)
        if (Matches(args, it->second.kinds)) return it->second.run(*this, args);
    Debug::LogError("native: MainActivity." + method + " does not take these " + std::to_string(args.size()) +
                    " arguments");
    return std::nullopt;
}

std::vector<std::string> DesktopCompanion::ToastsShown() const {
    NativeOverlay* o = Overlay();
    return o ? o->ToastsShown() : std::vector<std::string>{};
}
bool DesktopCompanion::LoadingShown() const { return Overlay() && Overlay()->LoadingShown(); }
std::optional<NativeDialogView> DesktopCompanion::Dialog() const {
    NativeOverlay* o = Overlay();
    return o ? o->Dialog() : std::nullopt;
}
bool DesktopCompanion::WebViewShown() const { return Overlay() && Overlay()->WebViewShown(); }

void RegisterCompanionTypes() { TypeRegistry::Register<NativeOverlay>("NativeOverlay"); }

}  // namespace engine
