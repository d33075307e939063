// The maker's menu advert in "BaseScene", against the local services server: its picture is
// fetched at most once a day per promoted app, shown once per run over the splash, opens the
// store and hands over to the interface when closed; every path without an advert, failed
// downloads included, goes straight on to the interface.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "analytics_files.h"
#include "platform/prefs/prefs.h"
#include "promo_game.h"
#include "services/analytics/general_analytics_handler.h"

namespace {

using promo_test::PromoGame;

// Runs the start-up of the game against a local server and checks whether the maker's advert
// appears before the interface. A test publishes the pictures and the two config documents first,
// then Run starts the game and stops at whichever comes first, the advert panel or the interface
// scene. From there a test presses buttons, or changes stored preferences or server data and
// restarts the same game. Outcomes are read from the scene, the preferences, the store pages
// opened and the server's hit counts.
constexpr const char* kPackage = "com.example.racer";
const std::string kPanel = "MenuAd/Panel";
const std::string kPicture = kPanel + "/Card/Frame/Picture";

// The defaults describe an advert that does show, so a test changes just the field it is about.
// The first two fields are raw JSON, pasted into the config as they stand, and must stay valid
// JSON.
struct Advert {
    std::string excluded = R"(["com.example.other"])";
    std::string menuAds = "[2, 0]";
    std::string picture = "racer_L.jpg";
};

class MenuAdvert : public ::testing::Test {
protected:
    void Publish(const Advert& a) {
        app.Publish(R"({"MenuAd": {"excludeMenuAds": )" + a.excluded + R"(, "VantryAd": {"Landscape_Link": ")" +
                        app.PictureUrl(a.picture) + R"(", "PackageName": ")" + kPackage + R"("}}})",
                    R"({"MenuAds": )" + a.menuAds + R"(, "version": {"armv7": "0.1.0"}})");
    }
    // Starts the game and steps it until the interface is up, noting whether the advert showed.
    void Run(const std::string& name) {
        app.Start(name);
        ASSERT_TRUE(app.game->started);
        ASSERT_TRUE(app.StepUntil([&] { return app.Scene() == "UIScene" || app.Shown(kPanel); }))
            << "the start-up stopped in " << app.Scene();
        // Noted at the moment the wait ends. It is not updated when the advert closes or the game
        // restarts, so later checks ask the panel itself.
        advertShown = app.Shown(kPanel);
    }
    PromoGame app;
    bool advertShown = false;
};

TEST_F(MenuAdvert, ShowsThePromotedAppsPictureAndClosesIntoTheGame) {
    app.PublishPictures("racer");
    Publish({});
    Run("menu_ad_shows");
    ASSERT_TRUE(advertShown) << "the network entry 2 is passed over in the scene of build index 1";
    EXPECT_EQ(app.Scene(), "BaseScene");
    auto picture = app.PictureOn(kPicture);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 60);
    // These two preferences decide what a later start does: the package ties the stored picture to
    // its app, and the day tells whether to fetch again.
    EXPECT_EQ(engine::PlayerPrefs::GetString("previous_pkg"), kPackage);
    EXPECT_EQ(engine::PlayerPrefs::GetString("last_download_time"), "2020-11-05") << "the server's day, ISO";

    // The picture and the install button lead to the same store page, and the first press leaves
    // the advert open for the second.
    ASSERT_TRUE(app.Press(kPicture));
    ASSERT_TRUE(app.Press(kPanel + "/Card/Install"));
    EXPECT_EQ(app.opened, (std::vector<std::string>{promo_test::StorePage(kPackage), promo_test::StorePage(kPackage)}));
    AnalyticsSdk* analytics = GeneralAnalyticsHandler_Vantry::Instance->Sdk();
    // Writes out waiting events, so that both clicks are in the file read on the next line.
    analytics->Flush();
    const auto names = testing_support::EventNames(testing_support::AnalyticsLines(analytics->Path()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "VantryAd_Clicked"), 2) << "each press is one click";
    ASSERT_TRUE(app.Press(kPanel + "/Card/Close"));
    EXPECT_TRUE(app.StepUntil([&] { return app.Scene() == "UIScene"; }));
    EXPECT_TRUE(std::filesystem::exists(app.DataFile("/GameData.dat"))) << "the local save was loaded on the way";
}

TEST_F(MenuAdvert, TheBackKeyAndComingBackFromTheStoreBothCloseIt) {
    app.PublishPictures("racer");
    Publish({});
    // Both ways of closing run against the same server, each in a game of its own name.
    for (const bool fromStore : {false, true}) {
        SCOPED_TRACE(fromStore ? "back from the store" : "back key");
        Run(fromStore ? "menu_ad_store" : "menu_ad_back");
        ASSERT_TRUE(advertShown);
        if (fromStore) {
            // Pausing and resuming the engine stands for leaving to the store and coming back; no
            // button has to be pressed for the advert to close.
            app.Engine().Pause(true);
            app.Engine().Pause(false);
        } else {
            app.Back();
        }
        EXPECT_TRUE(app.StepUntil([&] { return app.Scene() == "UIScene"; }));
        // Ends this game before the next pass starts another one.
        app.game.reset();
    }
}

struct NoAdvert {
    const char* name;
    Advert advert;
    const char* serverFault;  // on the picture's path, or null
    bool installed;
};

void PrintTo(const NoAdvert& c, std::ostream* out) { *out << c.name; }

// Adds the case parameter to the fixture, so the parameterized test can use Publish and Run as the
// plain ones do.
class MenuAdvertAbsent : public MenuAdvert, public ::testing::WithParamInterface<NoAdvert> {};

TEST_P(MenuAdvertAbsent, TheStartGoesStraightOnToTheInterface) {
    const NoAdvert& c = GetParam();
    // The picture is published for all the cases, so a missing advert comes from the case itself
    // and not from an empty server.
    app.PublishPictures("racer");
    Publish(c.advert);
    // The fault is put on the picture's path alone; the config still arrives and names the advert.
    // Like the installed apps below, it must be set before Run, which goes through the whole
    // start-up.
    if (c.serverFault) app.server.SetFault("/pictures/" + c.advert.picture, c.serverFault);
    if (c.installed) engine::DesktopCompanion::SetInstalledApps({kPackage});
    Run(std::string("menu_ad_absent_") + c.name);
    EXPECT_FALSE(advertShown);
    EXPECT_EQ(app.Scene(), "UIScene");
    // Matters most for the cases where a download begins and then fails, such as the truncated
    // one.
    EXPECT_FALSE(std::filesystem::exists(app.DataFile("/vantry_ad.jpg.part"))) << "no half-written picture is left";
}

// Takes a pointer to the field to change and leaves the rest at their defaults:
// With(&Advert::menuAds, "[]") still has the racer's picture and the harmless exclusion list.
Advert With(std::string Advert::*field, std::string value) {
    Advert a;
    a.*field = std::move(value);
    return a;
}

// Each case departs from the showing advert in one place. The first three are settled by the
// config, the next five by the picture's download, and the last by what is installed. In the
// hanging case the start-up must give up on the picture by itself, or Run's wait fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuAdvertAbsent,
    ::testing::Values(NoAdvert{"OwnAppExcluded", With(&Advert::excluded, R"(["com.steadyaim.game"])"), nullptr, false},
                      NoAdvert{"OnlyOtherNetworks", With(&Advert::menuAds, "[2, 4]"), nullptr, false},
                      NoAdvert{"NoEntries", With(&Advert::menuAds, "[]"), nullptr, false},
                      NoAdvert{"PictureMissing", With(&Advert::picture, "gone.jpg"), nullptr, false},
                      NoAdvert{"PictureIsAnErrorPage", {}, "wrong_content", false},
                      NoAdvert{"PictureCutShort", {}, "truncate", false},
                      NoAdvert{"PictureRedirectedToHttp", {}, "redirect_http", false},
                      NoAdvert{"PictureServerHangs", {}, "hang", false},
                      NoAdvert{"AppAlreadyInstalled", {}, nullptr, true}));

TEST_F(MenuAdvert, APictureIsFetchedAgainOnANewDayButNotTwiceInOneDay) {
    app.PublishPictures("racer");
    Publish({});
    const std::string path = "/pictures/racer_L.jpg";
    Run("menu_ad_daily");
    ASSERT_TRUE(advertShown);
    EXPECT_EQ(app.server.Hits(path), 1);
    struct Case {
        const char* stored;
        // A running total that includes the first start's one fetch, so the order of the cases
        // matters. The same day keeps it at 1, the day before makes it 2, the day ahead leaves it
        // at 2, and a day not written in ISO form makes it 3.
        int hitsAfter;
    };
    // Yesterday at any hour counts as a day; today does not, nor a stored day ahead of the clock.
    for (const Case& c : {Case{"2020-11-05", 1}, Case{"2020-11-04", 2}, Case{"2020-11-06", 2}, Case{"5/11/2020", 3}}) {
        SCOPED_TRACE(c.stored);
        // Overwritten before the restart, so the new start-up reads this day in place of the one
        // the last fetch stored.
        engine::PlayerPrefs::SetString("last_download_time", c.stored);
        ASSERT_TRUE(app.game->Restart());
        ASSERT_TRUE(app.StepUntil([&] { return app.Scene() == "UIScene" || app.Shown(kPanel); }));
        EXPECT_TRUE(app.Shown(kPanel)) << "the stored picture shows";
        EXPECT_EQ(app.server.Hits(path), c.hitsAfter);
    }
}

TEST_F(MenuAdvert, ANewPromotedAppWhosePictureFailsShowsNoOlderAppsPicture) {
    app.PublishPictures("racer");
    Publish({});
    Run("menu_ad_new_app");
    ASSERT_TRUE(advertShown);
    // The server now promotes another app, whose picture does not come.
    app.server.WriteData("config/CommonData.json",
                         R"({"MenuAd": {"VantryAd": {"Landscape_Link": ")" + app.PictureUrl("angler_L.jpg") +
                             R"(", "PackageName": "com.example.angler"}}})");
    // Only the racer's pictures were published, so the angler's download fails while the racer's
    // picture is still stored from the first run.
    ASSERT_TRUE(app.game->Restart());
    ASSERT_TRUE(app.StepUntil([&] { return app.Scene() == "UIScene" || app.Shown(kPanel); }));
    EXPECT_FALSE(app.Shown(kPanel)) << "the racer's picture would open the angler's store page";
    // The package changes only along with a picture that came, so it still names the app the
    // stored picture belongs to.
    EXPECT_EQ(engine::PlayerPrefs::GetString("previous_pkg"), kPackage);
}

}  // namespace
