// The bridge's answers: the alert dialog read by its purpose, the web view's choices, and
// sharing with the toasts for what is missing.

#include <filesystem>
#include <string>
#include <vector>

#include "bridge_fixture.h"

using namespace engine;
using services_test::BridgeTest;

namespace {

using Answers = BridgeTest;

// Feeds answers to the bridge, by direct call or by name as the native side would, and checks what
// the game did about them: links opened, the save file, the quit request, toasts, the clipboard
// and log lines. An alert's answer is only "yes" or "no", so its meaning comes from the purpose
// the bridge stored when the dialog was shown. That purpose can outlive the answer, which several
// cases rely on. Tests that loop over a table clear the shared lists, or build a new app, so that
// one row's effects are not counted in the next.
TEST_F(Answers, TheAlertAnswerDoesWhatTheDialogWasFor) {
    struct Case {
        const char* what;
        NativeDialogType purpose;
        const char* answer;
        bool quits;
        bool opensStore;
        bool rated;
        int updateCancels;
        // The purpose left after the answer. Only a declined update resets it to NONE; the exit
        // and rate purposes stay as they were.
        NativeDialogType after;
    };
    const NativeDialogType EXIT = NativeDialogType::EXITPAGE, RATE = NativeDialogType::RATEPOPUP,
                           UPDATE = NativeDialogType::UPDATEPOPUP, NONE = NativeDialogType::NONE;
    for (const Case& c : {
             Case{"exit yes", EXIT, "yes", true, false, false, 0, EXIT},
             Case{"exit no", EXIT, "no", false, false, false, 0, EXIT},
             Case{"rate yes", RATE, "yes", false, true, true, 0, RATE},
             Case{"rate no", RATE, "no", false, false, false, 0, RATE},
             Case{"update yes", UPDATE, "yes", false, true, false, 0, UPDATE},
             Case{"update no", UPDATE, "no", false, false, false, 1, NONE},
             Case{"nothing asked", NONE, "yes", false, false, false, 0, NONE},
         }) {
        SCOPED_TRACE(c.what);
        // A quit request or a rating would carry over into the next row, so each row gets a new
        // app. The interface and the services must then be made again, which also renews the
        // fixture's pointers to them.
        FreshApp();
        OpenInterface();
        MakeServices();
        opened.clear();
        bridge->ShowAlertDialog("?", "Yes", "No", c.purpose);
        // Logs and the save file are cleared after the dialog is shown and just before the answer,
        // so whatever is found below came from the answer alone.
        logs.clear();
        std::filesystem::remove(SaveFile());
        SendNativeCallback("PluginManager", "AlertCallback", c.answer);
        EXPECT_EQ(app->QuitRequested(), c.quits);
        // An accepted update opens the store too but writes no save, so opening the store is not
        // what triggers the write.
        EXPECT_EQ(c.quits || c.rated, std::filesystem::exists(SaveFile())) << "saved for a rating and before quitting";
        EXPECT_EQ(opened, c.opensStore ? std::vector<std::string>{StorePage(Application::Identifier())}
                                       : std::vector<std::string>{});
        EXPECT_EQ(gameData->GameData.isRated, c.rated);
        EXPECT_EQ(CountLogged("update declined; the game goes on"), c.updateCancels);
        EXPECT_EQ(bridge->nativeDialogType, c.after);
    }
}

TEST_F(Answers, ALaterNoToTheRateDialogKeepsTheRating) {
    bridge->ShowAlertDialog("Enjoying the game?", "Rate", "Not now", NativeDialogType::RATEPOPUP);
    bridge->AlertCallback("yes");
    ASSERT_TRUE(gameData->GameData.isRated);
    // The purpose is still the rating after the "yes", so this second answer reaches the same
    // branch. It must neither clear the rating nor open the store again.
    bridge->AlertCallback("no");
    EXPECT_TRUE(gameData->GameData.isRated);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::RATEPOPUP);
}

TEST_F(Answers, ASharePopupYesSharesTheStoreLinkAndComingBackFromTheUpdateCancelsIt) {
    // Sharing offline would only show a toast, so the network flag has to be set before the "yes".
    GoOnline();
    bridge->ShowAlertDialog("Tell a friend?", "Share", "No", NativeDialogType::SHAREPOPUP);
    bridge->AlertCallback("yes");
    EXPECT_EQ(ClipboardText(), StorePage(Application::Identifier()));

    bridge->ShowAlertDialog("A new version is out", "Update", "Later", NativeDialogType::UPDATEPOPUP);
    // Accepting opens the store but keeps the update purpose. Coming back to the game with that
    // purpose still set counts as declining: pausing logs nothing, resuming logs one line and
    // resets the purpose to NONE, and a second pause and resume adds nothing.
    bridge->AlertCallback("yes");
    app->Pause(true);
    EXPECT_EQ(CountLogged("update declined; the game goes on"), 0);
    app->Pause(false);
    EXPECT_EQ(CountLogged("update declined; the game goes on"), 1);
    EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::NONE);
    app->Pause(true);
    app->Pause(false);
    EXPECT_EQ(CountLogged("update declined; the game goes on"), 1) << "only while the update dialog is the purpose";
}

TEST_F(Answers, TheWebViewOpensTheStoreOnlyForAWellFormedPackage) {
    struct Case {
        const char* action;
        const char* opens;  // "" for nothing
    };
    // An id needs at least one dot, no empty part, no part that starts with a digit, and no
    // character such as "&" or "/". For example "com.game&x=1" would otherwise add a parameter to
    // the store address. The word "rateit" has no dot and still opens the game's own page, so it
    // is matched as a command and not as a package.
    for (const Case& c :
         {Case{"com.example.range", "com.example.range"}, Case{"a.b_2", "a.b_2"}, Case{"rateit", "com.steadyaim.game"},
          Case{"nodots", ""}, Case{"com..game", ""}, Case{"com.9lives", ""}, Case{".com.game", ""},
          Case{"com.game.", ""}, Case{"com.game&x=1", ""}, Case{"com/game", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.action);
        opened.clear();
        logs.clear();
        SendNativeCallback("PluginManager", "WebViewCallback", c.action);
        const bool opens = *c.opens != '\0';
        EXPECT_EQ(opened, opens ? std::vector<std::string>{StorePage(c.opens)} : std::vector<std::string>{});
        EXPECT_EQ(logs.size(), opens ? 0u : 1u) << "a refused id says so in one line";
    }
    EXPECT_FALSE(app->QuitRequested());
    // The file is removed first so that its presence below shows that "close" wrote it.
    std::filesystem::remove(SaveFile());
    SendNativeCallback("PluginManager", "WebViewCallback", "close");
    EXPECT_TRUE(app->QuitRequested());
    EXPECT_TRUE(std::filesystem::exists(SaveFile())) << "the local save is written before quitting";
}

TEST_F(Answers, SharingNeedsTheNetworkAndSendsEachTargetItsLink) {
    // The links are filled in by position: Facebook, WhatsApp, Twitter.
    serverData->BaseData.Share = {"https://fb.example/post", "https://wa.example/post", "https://tw.example/post"};
    plugin->NativeShare(NativeShare::WHATSAPP);
    Step();
    EXPECT_EQ(Twin()->ToastsShown(), std::vector<std::string>{"Internet Not Available"});
    EXPECT_EQ(ClipboardText().find("wa.example"), std::string::npos);

    GoOnline();
    struct Case {
        NativeShare target;
        const char* text;
    };
    // Instagram has no link of its own and takes the Facebook one; the common target sends the
    // store page. Neighbouring rows expect different texts, so a share that left the clipboard
    // unchanged would fail.
    for (const Case& c :
         {Case{NativeShare::FACEBOOK, "https://fb.example/post"}, Case{NativeShare::TWITTER, "https://tw.example/post"},
          Case{NativeShare::WHATSAPP, "https://wa.example/post"},
          Case{NativeShare::INSTAGRAM, "https://fb.example/post"},
          Case{NativeShare::COMMON, "https://play.google.com/store/apps/details?id=com.steadyaim.game"}}) {
        SCOPED_TRACE(c.text);
        plugin->NativeShare(c.target);
        EXPECT_EQ(ClipboardText(), c.text);
    }
}

TEST_F(Answers, AMissingShareAppIsNamedInAToast) {
    for (const char* package :
         {"com.facebook.katana", "com.whatsapp", "com.twitter.android", "com.instagram.android", "com.example.other"})
        SendNativeCallback("PluginManager", "OnShareAppNotFound", package);
    // The overlay shows one toast at a time, but the list already holds all four after one frame
    // because it records requests. The fifth package is unknown and adds none.
    Step();
    EXPECT_EQ(Twin()->ToastsShown(),
              (std::vector<std::string>{"Facebook App Not Installed", "WhatsApp  Not Installed",
                                        "Twitter App Not Installed", "Instagram App Not Installed"}));
}

TEST_F(Answers, TheShownTextsGoThroughTheLanguageLookup) {
    // Texts that go through the lookup come back changed, either as "Nein" or in angle brackets,
    // so one that skipped it would stand out.
    SetTextLookup([](const std::string& key) { return key == "No" ? std::string("Nein") : "<" + key + ">"; });
    bridge->OnBackButton();
    // The lookup is shared by the whole process, so it is reset before any assertion can end the
    // test early. The dialog keeps the translated texts because they were looked up when it was
    // shown.
    SetTextLookup(nullptr);
    auto dialog = Twin()->Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->message, "<Do you want to exit?>");
    EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"Nein", "<Yes>"}));
    EXPECT_EQ(dialog->title, Application::kProductName) << "the app's name is not translated";
}

}  // namespace
