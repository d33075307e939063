#pragma once
// The companion's overlays on a canvas of their own, kept across scene loads and drawn above
// everything: toasts along the bottom, the loading mark, the alert dialog and the web view.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/companion/companion.h"
#include "platform/ui/ui.h"

namespace engine::companion {

class NativeOverlay : public Component {
public:
    static constexpr int kSortingOrder = 1000;
    static constexpr float kToastSeconds = 2.5f;
    static constexpr float kToastFadeSeconds = 0.5f;

    // The engine's overlay, made on first use.
    static NativeOverlay& For(Engine& engine);

    void ShowToast(const std::string& text);
    void ShowLoading(const std::string& title, const std::string& message);
    void DismissLoading();
    // A button whose caption is empty is not shown; either button closes the dialog and then
    // sends "AlertCallback" with "yes" or "no" to callbackObject.
    void ShowDialog(const std::string& title, const std::string& message, const std::string& positive,
                    const std::string& negative, const std::string& callbackObject);
    // Its buttons send "WebViewCallback" with "close", "no" or "rateit" to callbackObject.
    void ShowWebView(const std::string& address, const std::string& callbackObject);
    void HideWebView();

    const std::vector<std::string>& ToastsShown() const { return toastsShown_; }
    bool LoadingShown() const;
    std::optional<NativeDialogView> Dialog() const;
    bool WebViewShown() const;

    void Update() override;
    static void Reflect(TypeBuilder<NativeOverlay>&) {}

private:
    void Build();
    void BuildToast();
    void BuildLoading();
    void BuildDialog();
    void BuildWebView();
    void NextToast();

    Ref<GameObject> toast_;
    Ref<Text> toastText_;
    Ref<CanvasGroup> toastFade_;
    std::deque<std::string> toastQueue_;
    float toastAge_ = 0.0f;
    std::vector<std::string> toastsShown_;

    Ref<GameObject> loading_;
    Ref<RectTransform> spinner_;
    Ref<Text> loadingTitle_;
    Ref<Text> loadingMessage_;
    float spin_ = 0.0f;

    Ref<GameObject> dialog_;
    Ref<Text> dialogTitle_;
    Ref<Text> dialogMessage_;
    Ref<Button> positive_;
    Ref<Button> negative_;
    std::string dialogCallbackObject_;

    Ref<GameObject> webView_;
    Ref<Text> webViewAddress_;
    std::string address_;
    std::string webViewCallbackObject_;
};

}  // namespace engine::companion
