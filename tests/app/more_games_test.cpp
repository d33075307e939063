// The main menu's more-games corner, its carousel and the exit page, against the local
// services server: a new list's pictures and icons come down whole before the list is stored,
// the icon shows an app that is not installed, the carousel pages through the apps, and the
// exit page shows a promoted game only when its picture came.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/net/net.h"
#include "platform/prefs/prefs.h"
#include "promo_game.h"
#include "services/game_data_handler.h"
#include "services/promo/slider_menu_ad_handler.h"
#include "services/promo/slider_view.h"

namespace {

using promo_test::PromoGame;
using promo_test::StorePage;

// These strings are built while the program loads, top to bottom within the file, so each must
// stay below the one it extends: kRoot, then kCorner, then kIcon.
const std::string kRoot = "Canvas/MainMenu/MiniMoreGames";
const std::string kCorner = kRoot + "/Corner";
const std::string kIcon = kCorner + "/Icon";
const std::string kCarousel = kRoot + "/Carousel";
const std::string kExit = "Canvas/MainMenu/Buttons/Exit";
const std::string kExitPage = "Canvas/MainMenu/ExitPage";
const std::string kQuestion = "Canvas/MainMenu/ExitConfirm";

// A file that cannot be opened comes back as an empty string, with no error. Binary mode keeps the
// bytes untranslated, so two results can be compared as pictures.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every test gets its own server and game through app, whose destructor also clears the installed
// apps and the link opener. A test publishes pictures and documents first and only then calls
// ToMenu, since the game reads them as it starts.
class MoreGames : public ::testing::Test {
protected:
    // The more-games list of the documents, and an exit page game when exitPackage is set.
    void Publish(const std::vector<std::string>& packages, int version, const std::string& exitPackage = "",
                 const std::string& exitPicture = "") {
        // Joins the names into the inside of a JSON array: two packages become "a", "b" with the
        // quotes, and no packages leave an empty array.
        std::string list;
        for (const std::string& p : packages) list += (list.empty() ? "\"" : ", \"") + p + "\"";
        // PictureUrl("") gives the address of the pictures folder itself, to which the game adds
        // its file names. An empty exitPicture must therefore give an empty gameLink here, or the
        // link would name the folder instead of nothing.
        app.Publish(R"({"MiniMoreGames": {"isEnabled": true, "folderLocation": ")" + app.PictureUrl("") +
                        R"(", "miniGamesPkg": [)" + list + R"(], "version": )" + std::to_string(version) + "}}",
                    R"({"version": {"armv7": "0.1.0"}, "ExitGame": {"gameLink": ")" +
                        (exitPicture.empty() ? std::string() : app.PictureUrl(exitPicture)) +
                        R"(", "gamePackage": ")" + exitPackage + R"("}})");
    }
    // Starts (or restarts) the game and steps it to the main menu of a returning player.
    void ToMenu(const std::string& name) {
        // Only the first call uses name, for the data folder. Later calls restart the running
        // game, which keeps what it stored, so tests pass an empty name then. A failed ASSERT here
        // leaves only this helper; the calling test goes on.
        if (!app.game) {
            app.Start(name);
            ASSERT_TRUE(app.game->started);
        } else {
            ASSERT_TRUE(app.game->Restart());
        }
        // A returning player: no welcome card over the menu.
        engine::PlayerPrefs::SetInt("welcomeDone", 1);
        engine::PlayerPrefs::SetInt("Isfirsttime", 0);
        engine::PlayerPrefs::SetInt("NewUser", 1);
        ASSERT_TRUE(app.StepUntil([&] { return app.Shown("Canvas/MainMenu/Buttons"); }));
        app.Steps(5);
    }
    // Waits for the stored list to reach a version.
    bool StoredVersionReaches(int version) {
        // The handler may not exist in the first frames, so it is checked before its data is read.
        // The result is false when ten seconds pass without the version appearing.
        return app.StepUntil([&] {
            return GameDataHandler::Instance && GameDataHandler::Instance->GameData.miniMoregamesVersion == version;
        });
    }
    // Reads the handler without checking it, so call this only after ToMenu or
    // StoredVersionReaches has seen the game up.
    std::vector<std::string> Stored() const { return GameDataHandler::Instance->GameData.miniMoregames; }
    SliderView_Vantry* View() { return app.Find(kCarousel)->GetComponent<SliderView_Vantry>(); }
    // The two apps most tests promote, stored as list version 3 by a start to the menu.
    void StoreRacerAndAngler(const std::string& name) {
        // The two shades make the files differ in their bytes, which lets a test tell by content
        // whose picture a stored file holds.
        app.PublishPictures("racer", 100);
        app.PublishPictures("angler", 180);
        Publish({"a.b.racer", "com.example.angler"}, 3);
        ToMenu(name);
        ASSERT_TRUE(StoredVersionReaches(3));
    }

    PromoGame app;
};

// The server's hit counts show which names were asked for and how often, and the data folder shows
// what was kept.
TEST_F(MoreGames, ANewListComesDownWholeAndTheIconShowsOneOfItsApps) {
    StoreRacerAndAngler("more_games_list");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"a.b.racer", "com.example.angler"}));
    // The package's last name picks the files: racer_L.jpg and racer_I.png in a landscape build.
    EXPECT_EQ(app.server.Hits("/pictures/racer_L.jpg"), 1);
    EXPECT_EQ(app.server.Hits("/pictures/racer_I.png"), 1);
    // The bare name without a suffix must not be tried at all, not even as a fallback.
    EXPECT_EQ(app.server.Hits("/pictures/racer.jpg"), 0);
    // Stored files are named by place in the list, not by package: AD0 belongs to a.b.racer and
    // AD1 to com.example.angler, each with a picture and an _I icon.
    for (const char* file : {"/AD0.jpg", "/AD0_I.png", "/AD1.jpg", "/AD1_I.png"})
        EXPECT_TRUE(std::filesystem::exists(app.DataFile(file))) << file;
    // A name holding .next marks a download still waiting to take its final place. Version 3 is
    // already stored here, so none may remain.
    for (const auto& entry : std::filesystem::directory_iterator(app.game->options.dataDir))
        EXPECT_EQ(entry.path().string().find(".next"), std::string::npos) << entry.path() << " was left staged";
    ASSERT_TRUE(app.StepUntil([&] { return app.Shown(kIcon); }));
    EXPECT_NE(app.PictureOn(kIcon), nullptr);
}

// Version 4 puts diver first, where racer was. Had the game written downloads straight to their
// final names, diver's picture would replace AD0.jpg even though the list was refused.
TEST_F(MoreGames, AListWithAFailedPictureLeavesTheStoredListAndItsPicturesAsTheyWere) {
    StoreRacerAndAngler("more_games_failed");
    const std::string firstPicture = ReadBytes(app.DataFile("/AD0.jpg"));

    struct Case {
        const char* name;
        const char* path;
        const char* fault;  // null: the file is not on the server
    };
    // Each case spoils one of diver's two files while racer's stay good, so a single bad file
    // among four must be enough to refuse the list.
    const Case cases[] = {{"missing icon", "/pictures/diver_I.png", nullptr},
                          {"error page", "/pictures/diver_L.jpg", "wrong_content"},
                          {"oversized", "/pictures/diver_L.jpg", "oversize"},
                          {"cut short", "/pictures/diver_I.png", "truncate"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Publishing again restores the icon that the first case removed. Shade 40 differs from
        // racer's 100, so a stray write to AD0.jpg would show in its bytes.
        app.PublishPictures("diver", 40);
        // The branch for a null fault removes diver_I.png by name and does not read c.path, so
        // another missing-file case would need this line changed too.
        if (c.fault) app.server.SetFault(c.path, c.fault);
        else std::filesystem::remove(app.server.DataDir() / ("pictures/diver_I.png"));
        // Version 4 serves every case because it is never stored: against the stored 3 it is still
        // new each time.
        Publish({"com.example.diver", "a.b.racer"}, 4);
        ToMenu("");
        // The frames let the game send its requests. Waiting for Pending() to be 0 straight away
        // could succeed before the first request was made, and the checks below would prove
        // nothing.
        app.Steps(120);
        ASSERT_TRUE(app.StepUntil([&] { return engine::Http::Pending() == 0; }));
        EXPECT_EQ(GameDataHandler::Instance->GameData.miniMoregamesVersion, 3);
        EXPECT_EQ(Stored(), (std::vector<std::string>{"a.b.racer", "com.example.angler"}));
        EXPECT_EQ(ReadBytes(app.DataFile("/AD0.jpg")), firstPicture) << "the stored list's first picture stays its own";
        // Without this the fault would stay on the server and the next case could fail for the
        // wrong reason.
        if (c.fault) app.server.SetFault(c.path, "none");
    }
}

// Two separate reasons to hide the corner are tried in turn on one stored list. The icon is first
// seen showing, so its later absence is due to the change made.
TEST_F(MoreGames, NoIconWhenEveryStoredAppIsInstalledOrTheListIsNotTheServersOwn) {
    StoreRacerAndAngler("more_games_installed");
    ASSERT_TRUE(app.StepUntil([&] { return app.Shown(kIcon); }));

    engine::DesktopCompanion::SetInstalledApps({"a.b.racer", "com.example.angler"});
    ToMenu("");
    app.Steps(30);
    EXPECT_FALSE(app.Shown(kCorner)) << "every stored app is installed";

    // With nothing installed, the first reason is gone and only the list's version can keep the
    // corner hidden.
    engine::DesktopCompanion::SetInstalledApps({});
    // The failing icon keeps version 5 from being stored, so the game holds list 3 while the
    // server names 5.
    app.server.SetFault("/pictures/racer_I.png", "error500");
    Publish({"a.b.racer", "com.example.angler"}, 5);
    ToMenu("");
    app.Steps(30);
    EXPECT_FALSE(app.Shown(kCorner)) << "online, only the server's current list is promoted";
}

TEST_F(MoreGames, TheCarouselPagesThroughTheAppsAndTheBackKeyClosesItForANewIcon) {
    for (const char* name : {"racer", "angler", "diver"}) app.PublishPictures(name);
    const std::vector<std::string> packages{"a.b.racer", "com.example.angler", "com.example.diver"};
    Publish(packages, 3);
    ToMenu("more_games_carousel");
    ASSERT_TRUE(StoredVersionReaches(3));
    ASSERT_TRUE(app.StepUntil([&] { return app.Shown(kIcon); }));
    // The index is read, not assumed, so the checks below hold whichever app the icon picked.
    const int icon = SliderMenuAdHandler::Instance->iconIndex;

    ASSERT_TRUE(app.Press(kIcon));
    ASSERT_TRUE(app.Shown(kCarousel));
    SliderView_Vantry* view = View();
    ASSERT_EQ(view->items.size(), 3u);
    EXPECT_EQ(view->ShowingItem, icon) << "the carousel opens on the icon's app";
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(app.Shown(kCarousel + "/Card/Dots/Dot" + std::to_string(i)));
        EXPECT_NE(app.PictureOn(view->items[i]->Path() + "/Frame/Picture"), nullptr) << i;
    }
    // Shown is false for a missing object as well as an inactive one, so this holds whether or not
    // a fourth dot exists.
    EXPECT_FALSE(app.Shown(kCarousel + "/Card/Dots/Dot3"));

    // The arrows wrap at both ends, and the item in view opens its own app's store page.
    struct Step {
        const char* arrow;
        int showing;
    };
    // The carousel opened on the icon's app, so it is first put on item 0. From there Left wraps
    // to 2, Right wraps back to 0, and Right again goes to 1.
    view->SnapTo(0);
    for (const Step& s : {Step{"Left", 2}, Step{"Right", 0}, Step{"Right", 1}}) {
        ASSERT_TRUE(app.Press(kCarousel + "/Card/" + s.arrow));
        EXPECT_EQ(view->ShowingItem, s.showing) << s.arrow;
        auto* dot = app.Find(kCarousel + "/Card/Dots/Dot" + std::to_string(s.showing))->GetComponent<engine::Image>();
        EXPECT_EQ(dot->sprite, view->CheckedImage);
    }
    // Gives the view time to come to rest on item 1 before that item's own button is pressed.
    app.Steps(60);
    ASSERT_TRUE(app.Press(view->items[1]->Path() + "/Install"));
    EXPECT_EQ(app.opened.back(), StorePage(packages[1]));

    app.Back();
    EXPECT_FALSE(app.Shown(kCarousel));
    EXPECT_TRUE(app.Shown(kIcon));
    EXPECT_NE(SliderMenuAdHandler::Instance->iconIndex, icon) << "the icon moves on to another app";
    app.Back();
    EXPECT_TRUE(app.Shown(kQuestion)) << "the next back key is the menu's own again";
}

TEST_F(MoreGames, ASwipePastAQuarterOfTheScreenMovesOneItem) {
    StoreRacerAndAngler("more_games_swipe");
    ASSERT_TRUE(app.StepUntil([&] { return app.Shown(kIcon); }));
    SliderMenuAdHandler::Instance->ShowMenuAdSlider();
    app.Steps(2);
    SliderView_Vantry* view = View();
    engine::ScriptedInput finger(app.Engine().GetOrAddModule<engine::InputModule>());
    const float y = static_cast<float>(engine::Screen::Height()) / 2;
    const float middle = static_cast<float>(engine::Screen::Width()) / 2;
    // A positive length drags leftwards, towards the next item, and a negative one rightwards. On
    // a screen 800 wide, a length of 160 goes from x 480 to x 320. The frames between the calls
    // let the game see the touch begin, move and end separately.
    auto swipe = [&](float length) {
        finger.TouchDown(middle + length / 2, y);
        app.Steps(2);
        finger.TouchMove(middle - length / 2, y);
        app.Steps(2);
        finger.TouchUp();
        app.Steps(2);
    };
    // The lengths lie on either side of the limit: 0.8 of a quarter must not turn the page, 1.2
    // must.
    const float quarter = static_cast<float>(engine::Screen::Width()) / 4;
    swipe(quarter * 0.8f);
    EXPECT_EQ(view->ShowingItem, 0) << "a short drag glides back";
    swipe(quarter * 1.2f);
    EXPECT_EQ(view->ShowingItem, 1);
    swipe(-quarter * 1.2f);
    EXPECT_EQ(view->ShowingItem, 0);
}

// With one app every move leads back to it: Right wraps from 0 to 0, and closing the carousel
// picks the same app for the icon again.
TEST_F(MoreGames, AListOfOneShowsOneItemWithoutPageMarks) {
    app.PublishPictures("racer");
    Publish({"a.b.racer"}, 2);
    ToMenu("more_games_one");
    ASSERT_TRUE(StoredVersionReaches(2));
    ASSERT_TRUE(app.StepUntil([&] { return app.Shown(kIcon); }));
    ASSERT_TRUE(app.Press(kIcon));
    SliderView_Vantry* view = View();
    ASSERT_EQ(view->items.size(), 1u);
    ASSERT_TRUE(app.Press(kCarousel + "/Card/Right"));
    EXPECT_EQ(view->ShowingItem, 0);
    EXPECT_FALSE(app.Shown(kCarousel + "/Card/Dots/Dot0"));
    ASSERT_TRUE(app.Press(kCarousel + "/Card/Close"));
    EXPECT_FALSE(app.Shown(kCarousel));
    EXPECT_TRUE(app.Shown(kIcon)) << "the only app is shown again";
}

TEST_F(MoreGames, LeavingShowsThePromotedGameWhenItsPictureCame) {
    app.PublishPictures("racer");
    Publish({}, 0, "a.b.racer", "racer_L.jpg");
    ToMenu("exit_page");
    ASSERT_TRUE(app.Press(kExit));
    ASSERT_TRUE(app.Shown(kExitPage));
    EXPECT_FALSE(app.Shown(kQuestion));
    EXPECT_NE(app.PictureOn(kExitPage + "/Card/Frame/Picture"), nullptr);
    ASSERT_TRUE(app.Press(kExitPage + "/Card/Install"));
    // Comparing the whole list also proves that nothing else was opened.
    EXPECT_EQ(app.opened, std::vector<std::string>{StorePage("a.b.racer")});
    app.Back();
    EXPECT_FALSE(app.Shown(kExitPage)) << "the back key stays";
    ASSERT_TRUE(app.Press(kExit));
    ASSERT_TRUE(app.Press(kExitPage + "/Card/Leave"));
    EXPECT_TRUE(app.Engine().QuitRequested());
}

TEST_F(MoreGames, LeavingAsksThePlainQuestionWithoutAPromotedGamesPicture) {
    struct Case {
        const char* name;
        const char* picture;
        const char* fault;
        bool installed;
    };
    app.PublishPictures("racer");
    // The last case has a good picture on the server, so only the installed game can be what keeps
    // the page away.
    for (const Case& c : {Case{"no picture named", "", nullptr, false}, Case{"picture missing", "gone.jpg", nullptr, false},
                          Case{"error page", "racer_L.jpg", "wrong_content", false},
                          Case{"game installed", "racer_L.jpg", nullptr, true}}) {
        SCOPED_TRACE(c.name);
        if (c.fault) app.server.SetFault("/pictures/racer_L.jpg", c.fault);
        engine::DesktopCompanion::SetInstalledApps(c.installed ? std::vector<std::string>{"a.b.racer"}
                                                               : std::vector<std::string>{});
        Publish({}, 0, "a.b.racer", c.picture);
        // The game was reset after the previous case, so this starts a new one. The case's name
        // gives it a data folder of its own, without a picture kept from before.
        ToMenu(std::string("exit_question_") + c.name);
        app.Steps(60);
        ASSERT_TRUE(app.Press(kExit));
        EXPECT_TRUE(app.Shown(kQuestion));
        EXPECT_FALSE(app.Shown(kExitPage));
        if (c.fault) app.server.SetFault("/pictures/racer_L.jpg", "none");
        // Makes the next ToMenu start afresh instead of restarting on this case's data.
        app.game.reset();
    }
}

}  // namespace
