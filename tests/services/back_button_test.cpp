// The back key through the bridge: the page on top of the stack answers it; with none, the
// documents' exit choice does, and the native exit dialog is what is left.

#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "platform/input/input.h"
#include "ui/menus/back_key.h"

using namespace engine;
using services_test::BridgeTest;

namespace {

// Presses the back key in a running app and checks who answered it. The pages are bare records on
// the stack whose callbacks append to a vector owned by the test, so the order of answers can be
// read back afterwards. With the stack empty the outcome depends on shared state set by each test:
// the online flag, the documents' loaded flag and their exit page choice. The result is then read
// from the companion's dialog and web view or from the app's quit request. The last case lets a
// menu component fill the stack by itself, frame by frame.
class BackButton : public BridgeTest {
protected:
    // Scripts the key and runs two frames, so callers can check the outcome right after the call.
    void Escape() {
        ScriptedInput(app->GetOrAddModule<InputModule>()).Key(KeyCode::Escape);
        Step(2);
    }

    // The record keeps a reference to `ran` but a copy of `name`, so the vector must outlive every
    // key press that can still reach the record.
    CallMethod Page(const std::string& name, std::vector<std::string>& ran) {
        CallMethod record;
        record.parameter = name;
        record.methodType = MethodType::NONPARAMETERIZED;
        record.function = [&ran, name] { ran.push_back(name); };
        return record;
    }
};

TEST_F(BackButton, OnlyTheTopPageAnswersUntilItRemovesItsRecord) {
    std::vector<std::string> ran;
    stack->Push(Page("LevelPage", ran));
    stack->Push(Page("Shop", ran));
    // This is a separate object with its own callback, and callbacks cannot be compared, so the
    // stack has to recognise the repeat by the record's other fields. Three pushes leave two
    // pages.
    stack->Push(Page("Shop", ran));
    ASSERT_EQ(stack->pages.size(), 2u) << "the record already on top is not pushed again";
    Escape();
    Escape();
    EXPECT_EQ(ran, (std::vector<std::string>{"Shop", "Shop"})) << "the key does not close the page itself";
    // Close takes off only the top record, which hands the key back to the page below it.
    stack->Close();
    Escape();
    EXPECT_EQ(ran.back(), "LevelPage");
    EXPECT_FALSE(Twin()->Dialog());
}

// The method type selects which of the record's callbacks runs. The text kind receives the
// record's own parameter, while the object kind receives an object named BTN_BACK, not one named
// after its "Shop" parameter.
TEST_F(BackButton, EachKindOfRecordGetsItsArgumentAndTheScratchObjectGoes) {
    std::vector<std::string> got;
    CallMethod withText;
    withText.parameter = "Settings";
    withText.methodType = MethodType::PARAMETERIZED;
    withText.fun = [&got](const std::string& p) { got.push_back("text " + p); };
    CallMethod withObject;
    withObject.parameter = "Shop";
    withObject.methodType = MethodType::OBJECTPARAM;
    withObject.functionObject = [&got](GameObject* o) { got.push_back("object " + o->Name()); };

    stack->Push(withText);
    Escape();
    stack->Push(withObject);
    Escape();
    // A second press on the same record must get its object again, though the first press already
    // cleaned up after itself.
    Escape();
    EXPECT_EQ(got, (std::vector<std::string>{"text Settings", "object BTN_BACK", "object BTN_BACK"}));
    EXPECT_EQ(GameObject::Find(VantryLibHandler_Vantry::BACKBUTONCODE), nullptr) << "the scratch objects are gone";
}

TEST_F(BackButton, WithNoPageTheExitDialogAsksAndYesQuits) {
    struct Case {
        const char* what;
        bool online;
        bool documents;
        int exitPageAdType;
    };
    // Each row breaks just one of the conditions for the web view: offline, documents not loaded,
    // or choice 0 in place of 1. A failing row therefore points at the condition that was ignored.
    for (const Case& c : {Case{"offline", false, true, 1}, Case{"no documents", true, false, 1},
                          Case{"the native dialog chosen", true, true, 0}}) {
        SCOPED_TRACE(c.what);
        plugin->isInternetAvailable = c.online;
        serverData->isInitilized = c.documents;
        serverData->BaseData.exitPageAdType = c.exitPageAdType;
        Escape();
        auto dialog = Twin()->Dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message, "Do you want to exit?");
        EXPECT_EQ(dialog->buttons, (std::vector<std::string>{"No", "Yes"}));
        EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::EXITPAGE);
        EXPECT_FALSE(Twin()->WebViewShown());
        // The answer goes straight to the bridge, not through the overlay's button, so the dialog
        // stays up. The blank alert on the next line overwrites its texts, so the next row cannot
        // pass on what this one left behind.
        bridge->AlertCallback("no");
        Twin()->Call("showAlertDialog", {std::string(), std::string(), std::string(), std::string(), false});
    }
    EXPECT_FALSE(app->QuitRequested());
    // The quit is tested through a real click on the overlay's button, which covers the way back
    // from the companion to the bridge as well.
    bridge->ShowExitDialog();
    GameObject* yes = Find("NativeOverlay/Dialog/Card/Positive");
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(EventSystem::Click(*yes).Ok());
    EXPECT_TRUE(app->QuitRequested());
}

TEST_F(BackButton, TheExitWebViewChoiceTogglesTheWebView) {
    GoOnline();
    serverData->BaseData.exitPageAdType = 1;
    serverData->CommonData.ExitPage.Landscape_Link = "https://example.com/exit";
    // Loading only sets the address. The first key press shows the view and the second hides it,
    // without a native dialog in between.
    bridge->LoadWebView();
    Escape();
    EXPECT_TRUE(Twin()->WebViewShown());
    EXPECT_EQ(TextOf("NativeOverlay/WebView/Card/Address"), "https://example.com/exit");
    Escape();
    EXPECT_FALSE(Twin()->WebViewShown());
    EXPECT_FALSE(Twin()->Dialog());
}

TEST_F(BackButton, OtherExitChoicesLeaveTheDialogToTheGameOrToNothing) {
    GoOnline();
    serverData->BaseData.exitPageAdType = 2;
    Escape();
    EXPECT_TRUE(Twin()->Dialog()) << "the game has no exit page of its own: it asks the native way";
    bridge->AlertCallback("no");
    // Blanks the exit dialog's message. If choice 7 raised the dialog again the message would be
    // filled, so finding it still empty below proves that nothing happened.
    Twin()->Call("showAlertDialog", {std::string(), std::string(), std::string(), std::string(), false});
    serverData->BaseData.exitPageAdType = 7;
    Escape();
    ASSERT_TRUE(Twin()->Dialog());
    EXPECT_TRUE(Twin()->Dialog()->message.empty()) << "an unknown choice does nothing";
}

TEST_F(BackButton, TheMenuPutsItsTopPageOnTheStackAndTakesItOffWhenItCloses) {
    auto* keys = app->CreateObject("Keys")->AddComponent<BackKey>();
    std::vector<std::string> pressed;
    std::vector<GameObject*> pages;
    // The order of the routes is their priority: both pages are active, yet only the popup, added
    // first, gets a record on the stack.
    for (const char* name : {"Popup", "Page"}) {
        GameObject* page = app->CreateObject(name);
        auto* back = app->CreateObject("Back", &page->transform)->AddComponent<Button>();
        back->onClick.Add([&pressed, name] { pressed.emplace_back(name); });
        keys->routes.push_back({Ref<GameObject>(page), Ref<Button>(back)});
        pages.push_back(page);
    }
    Step();
    ASSERT_EQ(stack->pages.size(), 1u);
    EXPECT_EQ(stack->Top()->parameter, "BackKey:Popup");
    Escape();
    pages[0]->SetActive(false);
    // The component notices the closed page on its next frame and swaps its record, so the stack
    // holds one entry before and after.
    Step();
    ASSERT_EQ(stack->pages.size(), 1u) << "the closed popup's record is gone";
    EXPECT_EQ(stack->Top()->parameter, "BackKey:Page");

    // A page opened over the menu by other code stays on top of the menu's record.
    std::vector<std::string> ran;
    stack->Push(Page("Shop", ran));
    // Several frames pass so that a menu record pushed again over the shop's, or one added twice,
    // would show up in the count.
    Step(3);
    EXPECT_EQ(stack->pages.size(), 2u);
    Escape();
    EXPECT_EQ(ran, std::vector<std::string>{"Shop"});
    stack->Close();
    Escape();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Popup", "Page"}));

    // With both routed pages inactive the component has to withdraw its record, or the key would
    // keep going to a closed page and never reach the exit dialog.
    pages[1]->SetActive(false);
    Step();
    EXPECT_TRUE(stack->pages.empty());
    Escape();
    EXPECT_TRUE(Twin()->Dialog()) << "no page left: the exit dialog";
}

}  // namespace
