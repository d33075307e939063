// The desktop companion's overlays, reached through the bridge: each call draws its overlay on
// the companion's own canvas above the interface, and the overlay's buttons answer by callback.

#include <string>
#include <vector>

#include "bridge_fixture.h"

using namespace engine;
using services_test::BridgeTest;

namespace {

// Calls the bridge or its facade and checks the result on two levels: what the companion reports
// about itself and what its canvas really shows, found by object path. Buttons are pressed through
// the event system, so an overlay hidden behind something else fails the test even if its state is
// right. Time matters for toasts, which queue and fade, so those tests advance the clock by set
// amounts. The last cases skip the overlays' buttons and use the named calls in both directions,
// to check which names are accepted and how refusals are reported.
class Overlay : public BridgeTest {
protected:
    static constexpr const char* kToast = "NativeOverlay/Toast";
    static constexpr const char* kDialog = "NativeOverlay/Dialog";
    static constexpr const char* kWebView = "NativeOverlay/WebView";

    // Presses an overlay button the way a finger would: it must be the top-most thing there.
    void Press(const std::string& path) {
        GameObject* go = Find(path);
        // A failed assertion here ends only this helper; the calling test carries on with its next
        // line.
        ASSERT_NE(go, nullptr) << path;
        UiClickResult r = EventSystem::Click(*go);
        ASSERT_TRUE(r.Ok()) << path << ": " << r.Describe();
        // Runs a frame so that the click's effect on the overlay can be read by the caller.
        Step();
    }
};

TEST_F(Overlay, ToastsShowAtTheBottomOneAfterAnotherAndFadeOut) {
    bridge->ShowToast("first");
    bridge->ShowToast("second");
    Step();
    ASSERT_TRUE(Shown(kToast));
    EXPECT_EQ(TextOf(std::string(kToast) + "/Text"), "first");
    RectTransform* rt = Get<RectTransform>(kToast);
    EXPECT_LT(rt->ScreenRect().Center().y, Screen::Height() * 0.25f) << "along the bottom";
    EXPECT_FALSE(Get<Image>(kToast)->raycastTarget) << "a toast never catches a touch";

    // One toast lasts about three seconds. At 2.8 the first is partly transparent, at 3.1 the
    // second has replaced it at full strength, and 3.2 seconds after that the queue is empty and
    // the overlay hidden.
    StepSeconds(2.8f);
    const float fading = Get<CanvasGroup>(kToast)->alpha;
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    StepSeconds(0.3f);
    EXPECT_EQ(TextOf(std::string(kToast) + "/Text"), "second") << "the queued toast follows";
    EXPECT_FLOAT_EQ(Get<CanvasGroup>(kToast)->alpha, 1.0f);
    StepSeconds(3.2f);
    EXPECT_FALSE(Shown(kToast));
    // The list is a history: it still holds both texts after the overlay has gone.
    EXPECT_EQ(Twin()->ToastsShown(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(Overlay, TheFacadesForwardsReachTheBridgeOnlyWhileItIsThere) {
    plugin->StartCoroutine(plugin->ShowDelayToast(1.0f, "Saved"));
    // The delay is one second, so the toast must be absent at 0.9 and present at 1.1.
    StepSeconds(0.9f);
    EXPECT_TRUE(Twin()->ToastsShown().empty()) << "a delayed toast waits its time";
    StepSeconds(0.2f);
    EXPECT_EQ(Twin()->ToastsShown(), std::vector<std::string>{"Saved"});
    plugin->ShowLoading();
    EXPECT_TRUE(Twin()->LoadingShown());
    plugin->DismissLoading();
    EXPECT_FALSE(Twin()->LoadingShown());

    Component::Destroy(bridge);
    Step();
    // The forwards below prove something only if the bridge is really gone, so the test stops here
    // if it is not.
    ASSERT_EQ(VantryLibHandler_Vantry::Instance, nullptr);
    plugin->ShowToast("nobody hears this");
    plugin->ShowLoading();
    plugin->NativeShare(NativeShare::COMMON);
    plugin->ExitPage();
    Step();
    // Twin() reads through the destroyed bridge and can no longer be used, so the checks look at
    // the canvas. The text is compared, not the visibility, because the earlier "Saved" toast may
    // still be on screen.
    EXPECT_NE(TextOf("NativeOverlay/Toast/Text"), "nobody hears this");
    EXPECT_FALSE(Shown("NativeOverlay/Loading"));
    EXPECT_FALSE(Shown("NativeOverlay/Dialog"));
}

TEST_F(Overlay, TheLoadingMarkCoversTheScreenAndTurnsUntilDismissed) {
    bridge->ShowLoading();
    Step();
    ASSERT_TRUE(Twin()->LoadingShown());
    EXPECT_EQ(TextOf("NativeOverlay/Loading/Card/Title"), "Loading");
    EXPECT_EQ(TextOf("NativeOverlay/Loading/Card/Message"), "Wait");
    const float before = Find("NativeOverlay/Loading/Card/Spinner")->transform.LocalEulerAngles().z;
    // The angle is compared before and after a few frames; only a change matters, not the speed or
    // direction.
    Step(5);
    EXPECT_NE(Find("NativeOverlay/Loading/Card/Spinner")->transform.LocalEulerAngles().z, before);
    // The dimmed backdrop takes the touches meant for the menu underneath.
    GameObject* menuButton = Find("Canvas");
    ASSERT_NE(menuButton, nullptr);
    EXPECT_TRUE(Get<Image>("NativeOverlay/Loading")->raycastTarget);

    bridge->DismissLoading();
    Step();
    EXPECT_FALSE(Twin()->LoadingShown());
    EXPECT_FALSE(Shown("NativeOverlay/Loading"));
}

TEST_F(Overlay, TheAlertShowsItsTextsAndItsButtonsAnswerAndClose) {
    struct Case {
        const char* button;
        const char* answer;
    };
    for (const Case& c : {Case{"Positive", "yes"}, Case{"Negative", "no"}}) {
        SCOPED_TRACE(c.answer);
        // A share dialog: its "yes" shares, offline that is one toast.
        bridge->ShowAlertDialog("Share with friends?", "Share", "Later", NativeDialogType::SHAREPOPUP);
        Step();
        auto dialog = Twin()->Dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->title, Application::kProductName);
        EXPECT_EQ(dialog->message, "Share with friends?");
        // The negative button comes first in the list, although ShowAlertDialog takes the positive
        // name first.
        EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"Later", "Share"}));
        EXPECT_EQ(TextOf(std::string(kDialog) + "/Card/Message"), "Share with friends?");
        // The history grows over both rows, so the difference is what counts: "yes" adds one toast
        // because sharing is offline, "no" adds none.
        const size_t toasts = Twin()->ToastsShown().size();
        Press(std::string(kDialog) + "/Card/" + c.button);
        EXPECT_FALSE(Twin()->Dialog()) << "an answer closes the dialog";
        EXPECT_EQ(Twin()->ToastsShown().size(), toasts + (std::string(c.answer) == "yes"));
    }
}

TEST_F(Overlay, AButtonWithoutANameIsNotShownAndTheOtherSitsInTheMiddle) {
    bridge->ShowAlertDialog("Saved.", "OK", "", NativeDialogType::NONE);
    Step();
    auto dialog = Twin()->Dialog();
    ASSERT_TRUE(dialog);
    // An empty name leaves the button out of the companion's list as well as off the card.
    EXPECT_EQ(dialog->buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(Shown(std::string(kDialog) + "/Card/Negative"));
    EXPECT_FLOAT_EQ(Get<RectTransform>(std::string(kDialog) + "/Card/Positive")->anchoredPosition.x, 0.0f);
}

TEST_F(Overlay, TheWebViewShowsItsPageAndItsButtonsCallBack) {
    GoOnline();
    // Both orientations get a different link, so the address below shows which one was picked.
    serverData->CommonData.ExitPage.Landscape_Link = "https://example.com/exit";
    serverData->CommonData.ExitPage.Portrait_Link = "https://example.com/tall";
    bridge->LoadWebView();
    EXPECT_EQ(Twin()->WebViewAddress(), "https://example.com/exit");
    EXPECT_FALSE(Twin()->WebViewShown()) << "loading a page does not show it";
    bridge->ShowWebView();
    Step();
    ASSERT_TRUE(Twin()->WebViewShown());
    EXPECT_TRUE(bridge->isWebViewShown);
    EXPECT_EQ(TextOf(std::string(kWebView) + "/Card/Address"), "https://example.com/exit");

    // Open and RateIt leave the view up, which the next presses depend on: each needs its button
    // visible and top-most. Only No closes it.
    Press(std::string(kWebView) + "/Card/Open");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/exit"});
    Press(std::string(kWebView) + "/Card/RateIt");
    EXPECT_EQ(opened.back(), StorePage(Application::Identifier()));
    Press(std::string(kWebView) + "/Card/No");
    EXPECT_FALSE(Twin()->WebViewShown());
    // The bridge keeps its own flag beside the companion's state, and both have to change
    // together.
    EXPECT_FALSE(bridge->isWebViewShown);
}

TEST_F(Overlay, TheWebViewOpensOnlyASecurePage) {
    GoOnline();
    // A plain http address is still accepted for loading and showing. The refusal comes when Open
    // is pressed, as one logged error and no link opened.
    serverData->CommonData.ExitPage.Landscape_Link = "http://example.com/exit";
    bridge->LoadWebView();
    bridge->ShowWebView();
    Step();
    expectedErrors = 1;
    Press(std::string(kWebView) + "/Card/Open");
    EXPECT_TRUE(opened.empty());
}

TEST_F(Overlay, TheOverlaysStayAcrossSceneLoadsAndDrawAboveTheInterface) {
    bridge->ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::NONE);
    // The dialog is opened before the load, so its survival is tested along with that of the
    // canvas.
    ASSERT_TRUE(app->LoadNow("TestTheme"));
    Step();
    ASSERT_TRUE(Twin()->Dialog());
    Canvas* overlay = Get<Canvas>("NativeOverlay");
    ASSERT_NE(overlay, nullptr);
    for (Canvas* other : app->FindObjectsOfType<Canvas>(true)) {
        if (other == overlay) continue;
        // The order must be strictly higher; a tie with another canvas is not enough.
        EXPECT_GT(overlay->EffectiveSortingOrder(), other->EffectiveSortingOrder()) << other->gameObject().Path();
    }
    // Pressing after the load shows that the button still receives clicks and still reaches the
    // companion.
    Press(std::string(kDialog) + "/Card/Negative");
    EXPECT_FALSE(Twin()->Dialog());
}

// ---------------------------------------------------------------- native calls and callbacks

TEST_F(Overlay, CallbacksAreDeliveredByNameAndOnlyTheAllowedOnes) {
    GoOnline();
    // Set by hand so that the "no" callback has something to clear, which shows that the handler
    // ran.
    bridge->isWebViewShown = true;
    EXPECT_TRUE(SendNativeCallback("PluginManager", "WebViewCallback", "no"));
    EXPECT_FALSE(bridge->isWebViewShown) << "the bridge's handler ran";

    expectedErrors = 3;
    EXPECT_FALSE(SendNativeCallback("PluginManager", "HideWebView"));
    // OnBackButton is a real method of the bridge and is still refused, so existing is not enough
    // to be callable by name. The third call uses an accepted name and fails only for its object.
    EXPECT_FALSE(SendNativeCallback("PluginManager", "OnBackButton"));
    EXPECT_FALSE(SendNativeCallback("NoSuchObject", "AlertCallback", "yes"));
    EXPECT_EQ(errors.size(), 3u) << "one line each";
    EXPECT_FALSE(Twin()->Dialog()) << "a refused callback ran nothing";
}

TEST_F(Overlay, AnUnknownMethodOrClassLogsOneLineAndDoesNothing) {
    // One error is expected for each refusal: two calls that return false and one class that
    // yields null.
    expectedErrors = 3;
    EXPECT_FALSE(Twin()->Call("vibrate", {std::string("long")}));
    EXPECT_FALSE(Twin()->Call("showMessage", {42}));
    EXPECT_EQ(CreateNative("com.example.Other"), nullptr);
    EXPECT_TRUE(Twin()->ToastsShown().empty());
}

TEST_F(Overlay, SharingCopiesTheTextToTheClipboardAndSaysSo) {
    // Works without going online, because the network check belongs to the facade's share and not
    // to the companion's call.
    Twin()->Call("nativeIntentShare", {std::string("https://example.com/game")});
    Step();
    EXPECT_EQ(ClipboardText(), "https://example.com/game");
    ASSERT_EQ(Twin()->ToastsShown().size(), 1u);
    // Only one word is looked for, so the rest of the toast can be reworded freely.
    EXPECT_NE(Twin()->ToastsShown()[0].find("Copied"), std::string::npos);
}

}  // namespace
