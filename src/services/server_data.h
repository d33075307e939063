#pragma once
// The two configuration documents the services are steered by: `CommonData`, shared by the
// maker's apps, and `BaseData`, this app's own. Keys are read by their exact names; a key that
// is missing, of the wrong type or out of its range leaves the field at its initial value (the
// last two with one log line naming the document and the key).

#include <string>
#include <vector>

#include "platform/core/core.h"

enum class ADS : int {
    VANTRY = 0, ENGINEADS = 1, ADMOB = 2, VUNGLE = 3, IRONSOURCE = 4, FACEBOOK = 5, APPLOVIN = 6,
    MOPUB = 7, NONE = 8, LOADING = 9, NEWREQUEST = 10
};
enum class ADSHOWINGTYPE : int { NORMAL = 0, ROTATIONAL = 1, BACKUP_ROTATIONAL = 2 };
enum class ADTYPE : int { BANNER = 0, INTERSTITIAL = 1 };

struct Vantry {
    std::string Landscape_Link;
    std::string Portrait_Link;
    std::string PackageName;
};

struct MenuAd {
    std::vector<std::string> excludeMenuAds;
    ::Vantry VantryAd;
};

struct ExitPage {
    std::string Landscape_Link;
    std::string Portrait_Link;
};

struct MiniMoreGames {
    bool isEnabled = false;
    std::string folderLocation;
    std::vector<std::string> miniGamesPkg;
    int version = 0;
};

struct CommonData {
    ::MenuAd MenuAd;
    ::ExitPage ExitPage;
    std::string MoreGames;
    ::MiniMoreGames MiniMoreGames;
};

struct Share {
    std::string FacebookShare;
    std::string WhatsAppShare;
    std::string TwitterShare;
};

struct RatePopUp {
    bool isEnabled = false;
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
    bool isNotNowButton = false;
};

struct SharePopUp {
    std::vector<int> levelNumbers;
    std::string message;
    int Coins = 0;
};

struct AdsDelay {
    float AdToAdDelay = 0.0f;
    float LevelCompletedDelay = 0.0f;
    float LevelFailedDelay = 0.0f;
};

struct Version {
    std::string armv7;
    std::string x86;
    bool present = false;  // the document carried a "version" record
};

struct ExitGame {
    std::string gameLink;
    std::string gamePackage;
};

struct BaseData {
    ADSHOWINGTYPE InterstitialAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    ADSHOWINGTYPE RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
    int BackupRotationalInterstitialAdsCount = 0;
    int BackupRotationalRewardedAdsCount = 0;
    std::vector<ADS> MenuAds;
    std::vector<ADS> VideoAds;
    std::vector<ADS> RewardVideoAds;
    std::vector<ADS> InterstitialAds;
    ::Share Share;
    ::RatePopUp RatePopUp;
    ::SharePopUp SharePopUp;
    ::AdsDelay AdsDelay;
    bool isBannerAdAvailable = false;
    bool isMiniBannerAdAvailable = false;
    bool isAdaptiveBannerAdAvailable = false;
    ::Version version;
    bool isalterAds = false;
    ::ExitGame ExitGame;
    int exitPageAdType = 0;  // 0 native exit dialog, 1 exit web view, 2 in-game exit page
};

// Reads a document's text into the record; false (with why) when the text is not a JSON object.
// Values that are present but unusable are logged, naming `source`, and left at their default.
bool ReadCommonData(std::string_view text, const std::string& source, CommonData& out, std::string* why);
bool ReadBaseData(std::string_view text, const std::string& source, BaseData& out, std::string* why);

// A store package identifier: dot-separated names of letters, digits and underscores, each
// starting with a letter, at least two of them ("com.example.game").
bool IsPackageId(const std::string& text);

// The documents as JSON, for the developer's sample and for tests.
std::string CommonDataToJson(const CommonData& d);
std::string BaseDataToJson(const BaseData& d);
