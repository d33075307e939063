// The documents written back as JSON, with the keys the reader takes.

#include "services/server_data.h"

using engine::DataValue;

namespace {

// Enum items are written as their integer values and other items are handed to DataValue as they
// are. The branch is picked at compile time, so an item type needs its own DataValue constructor
// only when it is not an enum. An empty vector still gives an array, so its key stays in the
// document.
template <class T>
DataValue List(const std::vector<T>& items) {
    DataValue out = DataValue::MakeArray();
    for (const T& item : items) {
        if constexpr (std::is_enum_v<T>)
            out.Push(DataValue(static_cast<int>(item)));
        else
            out.Push(DataValue(item));
    }
    return out;
}

// Starting from MakeObject means that an empty member list still gives an object. Since the
// members are DataValues themselves, calls can nest: an inner Object is built first and becomes
// one member of the outer one.
DataValue Object(std::initializer_list<std::pair<const char*, DataValue>> members) {
    DataValue out = DataValue::MakeObject();
    for (const auto& [key, value] : members) out.Set(key, value);
    return out;
}

}  // namespace

// The nesting of the calls is the nesting of the document, so PackageName ends up under VantryAd
// inside MenuAd. A key renamed or moved here has to change in ReadCommonData as well, or its value
// is lost on the way back.
std::string CommonDataToJson(const CommonData& d) {
    const Vantry& v = d.MenuAd.VantryAd;
    return Object({
                      {"MenuAd", Object({{"excludeMenuAds", List(d.MenuAd.excludeMenuAds)},
                                         {"VantryAd", Object({{"Landscape_Link", v.Landscape_Link},
                                                              {"Portrait_Link", v.Portrait_Link},
                                                              {"PackageName", v.PackageName}})}})},
                      {"ExitPage", Object({{"Landscape_Link", d.ExitPage.Landscape_Link},
                                           {"Portrait_Link", d.ExitPage.Portrait_Link}})},
                      {"MoreGames", d.MoreGames},
                      {"MiniMoreGames", Object({{"isEnabled", d.MiniMoreGames.isEnabled},
                                                {"folderLocation", d.MiniMoreGames.folderLocation},
                                                {"miniGamesPkg", List(d.MiniMoreGames.miniGamesPkg)},
                                                {"version", d.MiniMoreGames.version}})},
                  })
        .ToJson();
}

// A BaseData taken from ServerDataHandler after LoadServerData has run holds IRONSOURCE in every
// InterstitialAds and RewardVideoAds entry, so what is written then is the replacement, not the
// networks the document named.
std::string BaseDataToJson(const BaseData& d) {
    DataValue out = Object({
        {"InterstitialAdsShowingType", static_cast<int>(d.InterstitialAdsShowingType)},
        {"RewardedAdsShowingType", static_cast<int>(d.RewardedAdsShowingType)},
        {"BackupRotationalInterstitialAdsCount", d.BackupRotationalInterstitialAdsCount},
        {"BackupRotationalRewardedAdsCount", d.BackupRotationalRewardedAdsCount},
        {"MenuAds", List(d.MenuAds)},
        {"VideoAds", List(d.VideoAds)},
        {"RewardVideoAds", List(d.RewardVideoAds)},
        {"InterstitialAds", List(d.InterstitialAds)},
        {"Share", Object({{"FacebookShare", d.Share.FacebookShare},
                          {"WhatsAppShare", d.Share.WhatsAppShare},
                          {"TwitterShare", d.Share.TwitterShare}})},
        {"RatePopUp", Object({{"isEnabled", d.RatePopUp.isEnabled},
                              {"levelNumbers", List(d.RatePopUp.levelNumbers)},
                              {"message", d.RatePopUp.message},
                              {"Coins", d.RatePopUp.Coins},
                              {"isNotNowButton", d.RatePopUp.isNotNowButton}})},
        {"SharePopUp", Object({{"levelNumbers", List(d.SharePopUp.levelNumbers)},
                               {"message", d.SharePopUp.message},
                               {"Coins", d.SharePopUp.Coins}})},
        {"AdsDelay", Object({{"AdToAdDelay", d.AdsDelay.AdToAdDelay},
                             {"LevelCompletedDelay", d.AdsDelay.LevelCompletedDelay},
                             {"LevelFailedDelay", d.AdsDelay.LevelFailedDelay}})},
        {"isBannerAdAvailable", d.isBannerAdAvailable},
        {"isMiniBannerAdAvailable", d.isMiniBannerAdAvailable},
        {"isAdaptiveBannerAdAvailable", d.isAdaptiveBannerAdAvailable},
        {"isalterAds", d.isalterAds},
        {"ExitGame", Object({{"gameLink", d.ExitGame.gameLink}, {"gamePackage", d.ExitGame.gamePackage}})},
        {"exitPageAdType", d.exitPageAdType},
    });
    // The present flag has no key of its own: it is carried by whether "version" is there at all.
    // Writing the object unconditionally would turn a document without a version into one that has
    // it.
    if (d.version.present) out.Set("version", Object({{"armv7", d.version.armv7}, {"x86", d.version.x86}}));
    return out.ToJson();
}
