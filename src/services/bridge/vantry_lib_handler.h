#pragma once
// The game's side of the phone's own interface, on the persistent "PluginManager" object:
// toasts, the loading mark, dialogs, sharing, the exit web view, reminders and the back key,
// each a call to the native companion by name. Its dialogs and the web view answer through
// `AlertCallback` and `WebViewCallback`.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/companion/companion.h"
#include "platform/core/core.h"
#include "services/bridge/native_types.h"
#include "services/bridge/stack_manager.h"

class VantryLibHandler_Vantry : public engine::Component {
public:
    static inline VantryLibHandler_Vantry* Instance = nullptr;
    static constexpr const char* BACKBUTONCODE = "BTN_BACK";

    std::unique_ptr<engine::NativeObject> nativeFunctionalities;
    bool isWebViewShown = false;
    engine::Ref<::StackManager> StackManager;
    ::NativeDialogType nativeDialogType = ::NativeDialogType::NONE;

    void ShowToast(const std::string& msg);
    void ShowLoading();
    void DismissLoading();
    // The dialog's answer comes back to AlertCallback, read by its purpose.
    void ShowAlertDialog(const std::string& msg, const std::string& YesNameButton, const std::string& NoNameButton,
                         ::NativeDialogType dialogType);
    // "Do you want to exit?", the native way of leaving.
    void ShowExitDialog();
    bool IsGameAlreadyInstalled(const std::string& packageName);
    void NativeSharing(::NativeShare nativeShare);
    // The system's send dialog for a plain-text message, only to the app `packageName` when one
    // is named (a desktop copies the text to the clipboard and says so).
    void ShareText(const std::string& text, const std::string& packageName = "");
    void LoadWebView();
    void ShowWebView();
    void HideWebView();
    void OnBackButton();
    void HideIcon(float HideDelayTime, float UnHideDelaytime);
    void UnHideIcon();
    void SetLocalNotification(int id, int64_t timeInMilliSeconds, const std::string& message);
    void CancelNotification(int id);
    void CreateNotificationChannel(const std::string& name, const std::string& description, const std::string& id);
    // The machine's architecture in three capitals ("X86", "AAR").
    std::string GetArchitecture();
    // "os.arch" cut to its first three characters (all of a shorter one), in capitals.
    static std::string ShortArchitecture(std::string osArch);

    // The companion's answers.
    void AlertCallback(const std::string& eventName);
    void WebViewCallback(const std::string& action);
    void OnShareAppNotFound(const std::string& packageName);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<VantryLibHandler_Vantry>& t);

private:
    std::optional<bool> CallNative(const std::string& method, const engine::NativeArgs& args = {});
    bool Online() const;
    engine::Routine HideIconFor(float HideDelayTime, float UnHideDelaytime);
    static void OpenStorePage(const std::string& packageName);
    static void SaveAndQuit();
};
