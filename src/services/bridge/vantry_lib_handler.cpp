#include "services/bridge/vantry_lib_handler.h"

#include <algorithm>
#include <cctype>

#include "platform/app/application.h"
#include "platform/input/input.h"
#include "services/ads/advert_module.h"
#include "services/ads/advert_overlay.h"
#include "services/bridge/local_notification_handler.h"
#include "services/game_data_handler.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "services/text_lookup.h"

namespace {
constexpr const char* kCallbackObject = "PluginManager";
}  // namespace

void VantryLibHandler_Vantry::Awake() {
    if (!Instance) Instance = this;
    if (!StackManager) StackManager = engine::Ref<::StackManager>(GetComponent<::StackManager>());
}

void VantryLibHandler_Vantry::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VantryLibHandler_Vantry::Start() {
    nativeFunctionalities = engine::CreateNative(engine::kCompanionClass);
    CallNative("Initilize", {std::string(kCallbackObject)});
    CreateNotificationChannel("channel name", "channel_description", "channel_id");
    if (auto* reminders = GetComponent<LocalNotificationHandler_Vantry>()) reminders->CancelNotifications();
}

// After every page's frame, so the back key meets the pages as this frame left them.
void VantryLibHandler_Vantry::LateUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackButton();
}

void VantryLibHandler_Vantry::OnApplicationPause(bool paused) {
    // Back from the store without updating: the game carries on as after "no".
    if (!paused && nativeDialogType == ::NativeDialogType::UPDATEPOPUP) {
        if (PluginManager::Instance) PluginManager::Instance->OnUpdateVersionCancel();
        nativeDialogType = ::NativeDialogType::NONE;
    }
}

std::optional<bool> VantryLibHandler_Vantry::CallNative(const std::string& method, const engine::NativeArgs& args) {
    return nativeFunctionalities ? nativeFunctionalities->Call(method, args) : std::nullopt;
}

bool VantryLibHandler_Vantry::Online() const { return PluginManager::IsOnline(); }

void VantryLibHandler_Vantry::OpenStorePage(const std::string& packageName) {
    engine::Application::OpenURL("market://details?id=" + packageName);
}

void VantryLibHandler_Vantry::SaveAndQuit() {
    if (GameDataHandler::Instance) GameDataHandler::Instance->Save();
    engine::Application::Quit();
}

// ---------------------------------------------------------------- messages and dialogs

void VantryLibHandler_Vantry::ShowToast(const std::string& msg) { CallNative("showMessage", {Localized(msg)}); }

void VantryLibHandler_Vantry::ShowLoading() { CallNative("showLoading", {Localized("Loading"), Localized("Wait")}); }

void VantryLibHandler_Vantry::DismissLoading() { CallNative("dismissLoading"); }

void VantryLibHandler_Vantry::ShowAlertDialog(const std::string& msg, const std::string& YesNameButton,
                                             const std::string& NoNameButton, ::NativeDialogType dialogType) {
    nativeDialogType = dialogType;
    CallNative("showAlertDialog", {std::string(engine::Application::kProductName), Localized(msg),
                                   YesNameButton.empty() ? std::string() : Localized(YesNameButton),
                                   NoNameButton.empty() ? std::string() : Localized(NoNameButton), false});
}

void VantryLibHandler_Vantry::ShowExitDialog() {
    ShowAlertDialog("Do you want to exit?", "Yes", "No", ::NativeDialogType::EXITPAGE);
}

void VantryLibHandler_Vantry::AlertCallback(const std::string& eventName) {
    const bool yes = eventName == "yes";
    switch (nativeDialogType) {
        case ::NativeDialogType::EXITPAGE:
            if (yes) SaveAndQuit();
            break;
        case ::NativeDialogType::SHAREPOPUP:
            if (yes && PluginManager::Instance) PluginManager::Instance->NativeShare(::NativeShare::COMMON);
            break;
        case ::NativeDialogType::RATEPOPUP:
            if (!yes) break;
            OpenStorePage(engine::Application::Identifier());
            PluginManager::SetRated();
            break;
        case ::NativeDialogType::UPDATEPOPUP:
            if (yes) {
                OpenStorePage(engine::Application::Identifier());
            } else if (eventName == "no") {
                nativeDialogType = ::NativeDialogType::NONE;
                if (PluginManager::Instance) PluginManager::Instance->OnUpdateVersionCancel();
            }
            break;
        default: break;
    }
}

bool VantryLibHandler_Vantry::IsGameAlreadyInstalled(const std::string& packageName) {
    return CallNative("isAppInstalled", {packageName}).value_or(false);
}

// ---------------------------------------------------------------- sharing

void VantryLibHandler_Vantry::NativeSharing(::NativeShare nativeShare) {
    if (!Online() || !ServerDataHandler::Instance) {
        ShowToast("Internet Not Available");
        return;
    }
    const ::Share& links = ServerDataHandler::Instance->BaseData.Share;
    switch (nativeShare) {
        case ::NativeShare::FACEBOOK: CallNative("nativeShare", {std::string("com.facebook.katana"), links.FacebookShare}); break;
        case ::NativeShare::TWITTER: CallNative("nativeShare", {std::string("com.twitter.android"), links.TwitterShare}); break;
        case ::NativeShare::WHATSAPP: CallNative("nativeShare", {std::string("com.whatsapp"), links.WhatsAppShare}); break;
        // Instagram takes the same post as Facebook.
        case ::NativeShare::INSTAGRAM:
            CallNative("nativeShare", {std::string("com.instagram.android"), links.FacebookShare});
            break;
        case ::NativeShare::COMMON:
            CallNative("nativeIntentShare",
                       {"https://play.google.com/store/apps/details?id=" + engine::Application::Identifier()});
            break;
    }
}

void VantryLibHandler_Vantry::ShareText(const std::string& text, const std::string& packageName) {
    if (packageName.empty()) CallNative("nativeIntentShare", {text});
    else CallNative("nativeShare", {packageName, text});
}

void VantryLibHandler_Vantry::OnShareAppNotFound(const std::string& packageName) {
    static const std::pair<const char*, const char*> kMissing[] = {
        {"com.facebook.katana", "Facebook App Not Installed"},
        {"com.whatsapp", "WhatsApp  Not Installed"},
        {"com.twitter.android", "Twitter App Not Installed"},
        {"com.instagram.android", "Instagram App Not Installed"},
    };
    for (const auto& [package, message] : kMissing)
        if (packageName == package) ShowToast(message);
}

// ---------------------------------------------------------------- the exit web view

void VantryLibHandler_Vantry::LoadWebView() {
    if (!ServerDataHandler::Instance) return;
    const ::ExitPage& page = ServerDataHandler::Instance->CommonData.ExitPage;
    const bool portrait = PluginManager::Instance && PluginManager::Instance->isPotraitGame;
    CallNative("showWebView", {portrait ? page.Portrait_Link : page.Landscape_Link, std::string(kCallbackObject)});
}

void VantryLibHandler_Vantry::ShowWebView() {
    // Not over the start-up scenes, and never a page that cannot load.
    const std::string scene = engine::SceneManager::GetActiveScene().name;
    if (scene == "SampleScene" || scene == "BaseScene" || !Online()) return;
    isWebViewShown = true;
    CallNative("showWebView");
}

void VantryLibHandler_Vantry::HideWebView() {
    if (!Online()) return;
    isWebViewShown = false;
    CallNative("hideWebView");
}

void VantryLibHandler_Vantry::WebViewCallback(const std::string& action) {
    if (action == "close") {
        SaveAndQuit();
    } else if (action == "no") {
        HideWebView();
    } else if (action == "rateit") {
        OpenStorePage(engine::Application::Identifier());
    } else if (IsPackageId(action)) {
        OpenStorePage(action);
    } else {
        engine::Debug::Log("WebViewCallback: \"" + action + "\" is not a package id; ignored");
    }
}

// ---------------------------------------------------------------- the back key

void VantryLibHandler_Vantry::OnBackButton() {
    // An advert on screen takes the key: it closes one whose close button shows, and is held
    // while a video plays, so the pages under it never move.
    if (ads::AdvertOverlay* advert = ads::ExistingOverlay(); advert && advert->FullScreenShown()) {
        advert->Close();
        return;
    }
    if (const ::CallMethod* top = StackManager ? StackManager->Top() : nullptr) {
        // A copy: the record may close its page, and with it the record, while it runs.
        const ::CallMethod record = *top;
        switch (record.methodType) {
            case ::MethodType::PARAMETERIZED:
                if (record.fun) record.fun(record.parameter);
                break;
            case ::MethodType::NONPARAMETERIZED:
                if (record.function) record.function();
                break;
            case ::MethodType::OBJECTPARAM: {
                engine::GameObject* scratch = gameObject().GetEngine().CreateObject(BACKBUTONCODE);
                if (record.functionObject) record.functionObject(scratch);
                Destroy(scratch);
                break;
            }
        }
        return;
    }
    const ServerDataHandler* documents = ServerDataHandler::Instance;
    if (Online() && documents && documents->isInitilized) {
        switch (documents->BaseData.exitPageAdType) {
            case 0: break;
            case 1:
                if (isWebViewShown) HideWebView();
                else ShowWebView();
                return;
            case 2:
                if (PluginManager::Instance) PluginManager::Instance->ExitPage();
                return;
            default: return;
        }
    }
    ShowExitDialog();
}

// ---------------------------------------------------------------- the icon and reminders

void VantryLibHandler_Vantry::HideIcon(float HideDelayTime, float UnHideDelaytime) {
    StartCoroutine(HideIconFor(HideDelayTime, UnHideDelaytime));
}

engine::Routine VantryLibHandler_Vantry::HideIconFor(float HideDelayTime, float UnHideDelaytime) {
    co_await engine::WaitForSecondsRealtime{HideDelayTime};
    CallNative("hideIcon");
    co_await engine::WaitForSecondsRealtime{UnHideDelaytime};
    UnHideIcon();
}

void VantryLibHandler_Vantry::UnHideIcon() { CallNative("unHideIcon"); }

void VantryLibHandler_Vantry::SetLocalNotification(int id, int64_t timeInMilliSeconds, const std::string& message) {
    CallNative("SetNotification", {id, timeInMilliSeconds, std::string(engine::Application::kProductName),
                                   Localized(message), std::string("icon_large"), std::string("icon_small"),
                                   engine::Application::Identifier(), std::string("channel_id")});
}

void VantryLibHandler_Vantry::CancelNotification(int id) { CallNative("CancelNotification", {id}); }

void VantryLibHandler_Vantry::CreateNotificationChannel(const std::string& name, const std::string& description,
                                                        const std::string& id) {
    CallNative("createNotificationChannel", {name, description, id});
}

std::string VantryLibHandler_Vantry::GetArchitecture() {
    return ShortArchitecture(engine::CallStatic("java.lang.System", "getProperty", {std::string("os.arch")}));
}

std::string VantryLibHandler_Vantry::ShortArchitecture(std::string osArch) {
    osArch = osArch.substr(0, 3);
    std::transform(osArch.begin(), osArch.end(), osArch.begin(), [](unsigned char c) { return std::toupper(c); });
    return osArch;
}

void VantryLibHandler_Vantry::Reflect(engine::TypeBuilder<VantryLibHandler_Vantry>& t) {
    t.Field("StackManager", &VantryLibHandler_Vantry::StackManager)
        .Method("AlertCallback", &VantryLibHandler_Vantry::AlertCallback)
        .Method("WebViewCallback", &VantryLibHandler_Vantry::WebViewCallback)
        .Method("OnShareAppNotFound", &VantryLibHandler_Vantry::OnShareAppNotFound)
        .Method("ShowToast", &VantryLibHandler_Vantry::ShowToast)
        .Method("ShowLoading", &VantryLibHandler_Vantry::ShowLoading)
        .Method("DismissLoading", &VantryLibHandler_Vantry::DismissLoading)
        .Method("ShowWebView", &VantryLibHandler_Vantry::ShowWebView)
        .Method("HideWebView", &VantryLibHandler_Vantry::HideWebView)
        .Method("OnBackButton", &VantryLibHandler_Vantry::OnBackButton);
}
