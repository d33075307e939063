// The configuration documents as the services read them: values by their exact keys, values
// out of their ranges or of the wrong kind left at their defaults with one line each, and
// texts that are no document refused. Also the version check and the time services' form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "services/server_data.h"
#include "services/server_time.h"
#include "services/version_check.h"

namespace {

// Collects the error lines logged while it lives and ignores the rest. The sink holds a pointer to
// this object, so a capture has to outlive all logging it is meant to catch.
class LogCapture {
public:
    LogCapture() {
        engine::Debug::SetSink([this](bool isError, std::string_view line) {
            // The line comes as a view, so it is copied into a string that can still be read after
            // the call.
            if (isError) errors.emplace_back(line);
        });
    }
    // The destructor's body runs before errors is destroyed, so the sink is gone before the vector
    // it writes to.
    ~LogCapture() { engine::Debug::SetSink(nullptr); }
    std::vector<std::string> errors;
};

TEST(BaseDataDocument, ReadsEveryKeyByItsExactName) {
    LogCapture log;
    BaseData d;
    ASSERT_TRUE(ReadBaseData(R"({"InterstitialAdsShowingType": 2, "RewardedAdsShowingType": 0,
        "BackupRotationalInterstitialAdsCount": 3, "MenuAds": [0, 2], "InterstitialAds": [2, 3],
        "Share": {"FacebookShare": "https://example.com/f"}, "RatePopUp": {"isEnabled": true,
        "levelNumbers": [3, 7, 10], "message": "Rate us", "isNotNowButton": true},
        "AdsDelay": {"LevelCompletedDelay": 1.5}, "version": {"armv7": "1.2.0"},
        "ExitGame": {"gameLink": "https://example.com/x.png", "gamePackage": "com.example.other"},
        "exitPageAdType": 1, "exitpageadtype": 2})",
                             "BaseData", d, nullptr));
    // Showing types are stored as numbers: 2 reads as BACKUP_ROTATIONAL and 0 as NORMAL.
    EXPECT_EQ(d.InterstitialAdsShowingType, ADSHOWINGTYPE::BACKUP_ROTATIONAL);
    EXPECT_EQ(d.RewardedAdsShowingType, ADSHOWINGTYPE::NORMAL);
    EXPECT_EQ(d.BackupRotationalInterstitialAdsCount, 3);
    // Networks are numbers too, and a list keeps its order: [0, 2] gives VANTRY, ADMOB, while [2,
    // 3] below gives ADMOB, VUNGLE.
    EXPECT_EQ(d.MenuAds, (std::vector<ADS>{ADS::VANTRY, ADS::ADMOB}));
    EXPECT_EQ(d.InterstitialAds, (std::vector<ADS>{ADS::ADMOB, ADS::VUNGLE}));
    EXPECT_EQ(d.Share.FacebookShare, "https://example.com/f");
    EXPECT_TRUE(d.RatePopUp.isEnabled);
    EXPECT_EQ(d.RatePopUp.levelNumbers, (std::vector<int>{3, 7, 10}));
    EXPECT_FLOAT_EQ(d.AdsDelay.LevelCompletedDelay, 1.5f);
    EXPECT_TRUE(d.version.present);
    EXPECT_EQ(d.version.armv7, "1.2.0");
    EXPECT_EQ(d.ExitGame.gamePackage, "com.example.other");
    // The document also holds exitpageadtype with the value 2, after this key. A reader that
    // ignored case could take that one and give 2 here.
    EXPECT_EQ(d.exitPageAdType, 1) << "keys are matched with their case";
    // An unknown key, such as the lower-case one, is passed over without an error line.
    EXPECT_TRUE(log.errors.empty());
}

// An empty object is still a document, so the read succeeds and each field checked here keeps the
// value its record starts with. version.present stays false, which tells a missing version from
// one that was given.
TEST(BaseDataDocument, LeavesMissingKeysAtTheirInitialValues) {
    BaseData d;
    ASSERT_TRUE(ReadBaseData("{}", "BaseData", d, nullptr));
    EXPECT_EQ(d.InterstitialAdsShowingType, ADSHOWINGTYPE::ROTATIONAL);
    EXPECT_TRUE(d.MenuAds.empty());
    EXPECT_FALSE(d.version.present);
    EXPECT_EQ(d.exitPageAdType, 0);
}

struct BadValue {
    const char* name;
    const char* document;
    const char* error;  // a part of the one line it gives
};

// GoogleTest finds this by the argument's type and prints the case's name. Without it a failing
// case would be shown as raw bytes.
void PrintTo(const BadValue& c, std::ostream* out) { *out << c.name; }

class BaseDataBadValue : public ::testing::TestWithParam<BadValue> {};

// A bad value does not refuse the document: the read returns true and only that value is skipped.
// Both records are compared as written JSON, so a change to any field the writer puts out fails
// the test, not just one to the field under test. The count of one catches a value reported twice
// as well as one skipped silently.
TEST_P(BaseDataBadValue, IsLoggedOnceAndTheDefaultStands) {
    LogCapture log;
    BaseData d;
    ASSERT_TRUE(ReadBaseData(GetParam().document, "BaseData", d, nullptr));
    const BaseData defaults;
    EXPECT_EQ(BaseDataToJson(d), BaseDataToJson(defaults));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(GetParam().error), std::string::npos) << log.errors[0];
}

// Each document holds one fault. In [0, 99] the entry 0 is allowed, yet the whole list must stay
// at its default, because the written record has to equal an untouched one. Networks are taken by
// number, so the text ADMOB is refused as an entry. A delay is refused both below its range (-1)
// and above it (1e9), and 1.5 is no level number because levels are whole.
INSTANTIATE_TEST_SUITE_P(
    Values, BaseDataBadValue,
    ::testing::Values(
        BadValue{"ExitPageTypeOutOfRange", R"({"exitPageAdType": 7})", "BaseData.exitPageAdType is outside 0-2"},
        BadValue{"ShowingTypeUnknown", R"({"InterstitialAdsShowingType": 3})", "InterstitialAdsShowingType is outside"},
        BadValue{"DelayHuge", R"({"AdsDelay": {"LevelFailedDelay": 1e9}})", "BaseData.AdsDelay.LevelFailedDelay"},
        BadValue{"DelayNegative", R"({"AdsDelay": {"AdToAdDelay": -1}})", "AdToAdDelay is outside"},
        BadValue{"RotationCountHuge", R"({"BackupRotationalRewardedAdsCount": 100000})", "is outside 0-100"},
        BadValue{"AdNetworkUnknown", R"({"MenuAds": [0, 99]})", "MenuAds has an entry that is not allowed"},
        BadValue{"AdNetworkNotANumber", R"({"RewardVideoAds": ["ADMOB"]})", "RewardVideoAds has an entry"},
        BadValue{"PictureOverHttp", R"({"ExitGame": {"gameLink": "http://example.com/x.png"}})",
                 "gameLink is not an address"},
        BadValue{"ShareLinkOtherScheme", R"({"Share": {"WhatsAppShare": "javascript:void"}})", "WhatsAppShare"},
        BadValue{"PackageMalformed", R"({"ExitGame": {"gamePackage": "com.example/../x"}})",
                 "is not a package identifier"},
        BadValue{"FlagNotABool", R"({"isalterAds": "yes"})", "isalterAds is not a true or false"},
        BadValue{"RecordNotAnObject", R"({"RatePopUp": [1, 2]})", "RatePopUp is not a record"},
        BadValue{"LevelsNotWhole", R"({"SharePopUp": {"levelNumbers": [1.5]}})", "levelNumbers has an entry"}));

TEST(ConfigurationDocument, TextThatIsNoDocumentIsRefusedWithWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    // The second text only lacks its closing brace. The third is valid JSON but a list, so it gets
    // a reason of its own.
    const Case cases[] = {{"<html><body>500 Internal Server Error</body></html>", "BaseData:"},
                          {R"({"exitPageAdType": 1)", "BaseData:"},
                          {"[1, 2]", "not a JSON object"},
                          {"", "BaseData:"}};
    for (const Case& c : cases) {
        BaseData d;
        // Set to 2 beforehand so that a partial write would show: the cut-off text holds 1 for
        // this key, and a reader that filled the record while parsing would leave 1 behind.
        d.exitPageAdType = 2;
        std::string why;
        EXPECT_FALSE(ReadBaseData(c.text, "BaseData", d, &why)) << c.text;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(d.exitPageAdType, 2) << "a refused text changes nothing";
    }
}

// One refused address does not stop the rest: the values before and after ExitPage are read, and
// the only error line names the full path of the refused key.
TEST(CommonDataDocument, ReadsItsRecordsAndRefusesWhatTheGameMustNotOpen) {
    LogCapture log;
    CommonData d;
    ASSERT_TRUE(ReadCommonData(R"({"MenuAd": {"excludeMenuAds": ["com.example.a"], "VantryAd":
        {"Landscape_Link": "https://example.com/l.jpg", "PackageName": "com.example.b"}},
        "ExitPage": {"Portrait_Link": "file:///etc/passwd"}, "MoreGames": "Steady Aim Studio",
        "MiniMoreGames": {"isEnabled": true, "folderLocation": "http://127.0.0.1:8080/icons/", "version": 4}})",
                               "CommonData", d, nullptr));
    EXPECT_EQ(d.MenuAd.excludeMenuAds, std::vector<std::string>{"com.example.a"});
    EXPECT_EQ(d.MenuAd.VantryAd.Landscape_Link, "https://example.com/l.jpg");
    EXPECT_EQ(d.MenuAd.VantryAd.PackageName, "com.example.b");
    EXPECT_EQ(d.ExitPage.Portrait_Link, "") << "only https, or http to this machine";
    EXPECT_EQ(d.MoreGames, "Steady Aim Studio");
    // Plain http passes here because the host is this machine. The same scheme with another host
    // is refused in the bad-value cases above.
    EXPECT_EQ(d.MiniMoreGames.folderLocation, "http://127.0.0.1:8080/icons/");
    EXPECT_EQ(d.MiniMoreGames.version, 4);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("CommonData.ExitPage.Portrait_Link"), std::string::npos) << log.errors[0];
}

// Compares the two written texts, so a field the reader drops is caught, but one the writer never
// puts out would be missing from both sides and go unnoticed. MenuAds is given as 2, 0 to show
// that the order survives.
TEST(ConfigurationDocument, WrittenBackReadsTheSame) {
    BaseData b;
    b.MenuAds = {ADS::ADMOB, ADS::VANTRY};
    b.RatePopUp = {true, {3, 7}, "Rate", 100, true};
    b.version = {"1.0", "1.0", true};
    BaseData again;
    ASSERT_TRUE(ReadBaseData(BaseDataToJson(b), "BaseData", again, nullptr));
    EXPECT_EQ(BaseDataToJson(again), BaseDataToJson(b));
}

// A name needs at least two parts, none of them empty. Digits and underscores may follow a letter,
// but a leading digit, a space, a slash or a semicolon refuses the whole name.
TEST(PackageId, AcceptsDottedNamesOnly) {
    for (const char* good : {"com.example.game", "a.b", "com.example_1.x2"}) EXPECT_TRUE(IsPackageId(good)) << good;
    for (const char* bad : {"", "com", "com.", ".com", "com..x", "1com.x", "com.exa mple", "com.x/../y", "com.x;rm"})
        EXPECT_FALSE(IsPackageId(bad)) << bad;
}

TEST(VersionCheck, AsksForAnUpdateOnlyWhenThePublishedVersionIsNewerOrMissing) {
    struct Case {
        const char* published;
        bool present;
        const char* ours;
        bool asks;
    };
    // Parts are compared as numbers: 0.1.10 is newer than 0.1.9, though as text it would sort
    // before it. A part left out counts as zero, so 0.1 equals 0.1.0. An absent, empty or
    // unreadable version asks for the update.
    const Case cases[] = {
        {"0.1.0", true, "0.1.0", false}, {"0.2.0", true, "0.1.0", true},  {"0.1.10", true, "0.1.9", true},
        {"0.0.9", true, "0.1.0", false}, {"0.1", true, "0.1.0", false},   {"", false, "0.1.0", true},
        {"", true, "0.1.0", true},       {"banana", true, "0.1.0", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PublishedVersionAsksUpdate(c.published, c.present, c.ours), c.asks)
            << "published '" << c.published << "' against " << c.ours;
}

TEST(ServiceTime, ReadsTheDateAndTimeAndRefusesAnythingElse) {
    using namespace std::chrono;
    // The day comes first, so 05-11 is 5 November. The caller names the character between date and
    // time.
    const auto t = ParseServiceTime("05-11-2020#13:07:09", '#');
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, sys_days{year{2020} / November / 5} + hours{13} + minutes{7} + seconds{9});
    // A line break at the end is accepted. An empty result never equals a time, so this comparison
    // also fails when parsing does.
    EXPECT_EQ(ParseServiceTime("17-12-2026/08:00:00\n", '/'), sys_days{year{2026} / December / 17} + hours{8});
    // These include days the calendar lacks (29 February 2021, as 2020 was the leap year), an hour
    // of 24, a part too few or too many, and a year of five digits.
    for (const char* bad : {"", "garbage", "05-11-2020", "05-11-2020#13:07", "32-01-2020#00:00:00",
                            "29-02-2021#00:00:00", "05-11-2020#24:00:00", "05-11-2020#13:07:09:01",
                            "5-11-2020/13:07:09", "aa-bb-cccc#dd:ee:ff", "05-11-99999#13:07:09"})
        EXPECT_FALSE(ParseServiceTime(bad, '#')) << bad;
}

}  // namespace
