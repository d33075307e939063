#include <functional>
#include <map>

#include "platform/companion/companion.h"
#include "platform/companion/detail/clipboard.h"
#include "platform/companion/detail/native_overlay.h"

namespace engine {

namespace {

using companion::NativeOverlay;

// The kinds a call's arguments must have: s text, i int, l 64-bit int (an int will do), b bool.
bool Matches(const NativeArgs& args, std::string_view kinds) {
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

const std::string& S(const NativeArgs& a, size_t i) { return std::get<std::string>(a[i]); }
int I(const NativeArgs& a, size_t i) { return std::get<int>(a[i]); }
int64_t L(const NativeArgs& a, size_t i) {
    return std::holds_alternative<int>(a[i]) ? std::get<int>(a[i]) : std::get<int64_t>(a[i]);
}

NativeOverlay* Overlay() {
    Engine* e = Engine::TryCurrent();
    return e ? &NativeOverlay::For(*e) : nullptr;
}

void CopyAndSay(const std::string& text) {
    companion::CopyToClipboard(text);
    if (NativeOverlay* o = Overlay()) o->ShowToast("Copied to the clipboard: paste it to share");
}

}  // namespace

std::optional<bool> DesktopCompanion::Call(const std::string& method, const NativeArgs& args) {
    struct Entry {
        std::string_view kinds;
        std::function<std::optional<bool>(const NativeArgs&)> run;
    };
    auto does = [](auto fn) {
        return [fn](const NativeArgs& a) -> std::optional<bool> {
            fn(a);
            return std::nullopt;
        };
    };
    // One method name may take more than one argument list, as showWebView does.
    const std::multimap<std::string_view, Entry> methods = {
        {"Initilize", {"s", does([this](const NativeArgs& a) { callbackObject_ = S(a, 0); })}},
        {"createNotificationChannel", {"sss", does([this](const NativeArgs& a) { channels_.push_back(S(a, 2)); })}},
        // A desktop has none of the phone's apps.
        {"isAppInstalled", {"s", [](const NativeArgs&) -> std::optional<bool> { return false; }}},
        {"showMessage", {"s", does([](const NativeArgs& a) {
             if (NativeOverlay* o = Overlay()) o->ShowToast(S(a, 0));
         })}},
        {"showLoading", {"ss", does([](const NativeArgs& a) {
             if (NativeOverlay* o = Overlay()) o->ShowLoading(S(a, 0), S(a, 1));
         })}},
        {"dismissLoading", {"", does([](const NativeArgs&) {
             if (NativeOverlay* o = Overlay()) o->DismissLoading();
         })}},
        {"nativeShare", {"ss", does([](const NativeArgs& a) { CopyAndSay(S(a, 1)); })}},
        {"nativeIntentShare", {"s", does([](const NativeArgs& a) { CopyAndSay(S(a, 0)); })}},
        {"showWebView", {"ss", does([this](const NativeArgs& a) {
             webViewAddress_ = S(a, 0);
             webViewCallbackObject_ = S(a, 1);
         })}},
        {"showWebView", {"", does([this](const NativeArgs&) {
             if (NativeOverlay* o = Overlay()) o->ShowWebView(webViewAddress_, webViewCallbackObject_);
         })}},
        {"hideWebView", {"", does([](const NativeArgs&) {
             if (NativeOverlay* o = Overlay()) o->HideWebView();
         })}},
        {"showAlertDialog", {"ssssb", does([this](const NativeArgs& a) {
             if (NativeOverlay* o = Overlay()) o->ShowDialog(S(a, 0), S(a, 1), S(a, 2), S(a, 3), callbackObject_);
         })}},
        {"hideIcon", {"", does([](const NativeArgs&) { Debug::Log("native: hideIcon"); })}},
        {"unHideIcon", {"", does([](const NativeArgs&) { Debug::Log("native: unHideIcon"); })}},
        {"SetNotification", {"ilssssss", does([this](const NativeArgs& a) {
             std::erase_if(reminders_, [&](const NativeReminder& r) { return r.id == I(a, 0); });
             reminders_.push_back({I(a, 0), L(a, 1), S(a, 2), S(a, 3)});
             Debug::Log("native: reminder " + std::to_string(I(a, 0)) + " in " + std::to_string(L(a, 1)) +
                        " ms: " + S(a, 3));
         })}},
        {"CancelNotification", {"i", does([this](const NativeArgs& a) {
             std::erase_if(reminders_, [&](const NativeReminder& r) { return r.id == I(a, 0); });
         })}},
    };
    auto [first, last] = methods.equal_range(method);
    if (first == last) {
        Debug::LogError("native: MainActivity has no method \"" + method + "\"");
        return std::nullopt;
    }
    for (auto it = first; it != last; ++it)
        if (Matches(args, it->second.kinds)) return it->second.run(args);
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
