// The facade's advert scheduler: the network rotation over the documents' lists, the request
// states, and a rewarded video asked for by placement, answered the way the native layer does.

#include <gtest/gtest.h>

#include "advert_fixture.h"
#include "game/progression/spin.h"

namespace services_test {
namespace {

using Scheduler = AdvertTest;

// The one entry in these tests' lists that the scheduler can request. ADS::VANTRY and ADS::NONE
// serve below as entries that hold no network to ask.
constexpr ADS I = ADS::IRONSOURCE;

// Starting from a cursor of -1, each rotation moves on by one before it requests. ROTATIONAL wraps
// at the list's length, so three entries give 0, 1, 2, 0, 1. BACKUP_ROTATIONAL wraps at the backup
// count, so a count of 2 gives 0, 1, 0, 1 although the list still has three entries.
TEST_F(Scheduler, TheRotationCursorsWrapAtTheListOrAtTheBackupCount) {
    struct Case {
        const char* what;
        ADSHOWINGTYPE mode;
        int backup;
        std::vector<int> cursors;
    };
    const Case cases[] = {
        {"rotational over three", ADSHOWINGTYPE::ROTATIONAL, 0, {0, 1, 2, 0, 1}},
        {"backup rotation of two", ADSHOWINGTYPE::BACKUP_ROTATIONAL, 2, {0, 1, 0, 1}},
    };
    BaseData& d = serverData->BaseData;
    d.InterstitialAds = d.RewardVideoAds = {I, I, I};
    // Each kind's rotation, its cursor and its request state.
    auto check = [&](const char* kind, const Case& c, auto rotate, int& cursor, ADS& state) {
        SCOPED_TRACE(std::string(kind) + ": " + c.what);
        // The cursors are static members of PluginManager and keep their value from case to case,
        // so each run puts its own back to just before the first entry.
        cursor = -1;
        std::vector<int> seen;
        for (size_t i = 0; i < c.cursors.size(); ++i) {
            // Without this the second turn would find the state still LOADING from the first, and
            // the check for LOADING below would prove nothing.
            state = ADS::NONE;
            rotate();
            seen.push_back(cursor);
            EXPECT_EQ(state, ADS::LOADING);
        }
        EXPECT_EQ(seen, c.cursors);
    };
    for (const Case& c : cases) {
        // Both kinds get the same mode and count, so the interstitial and rewarded rotations must
        // produce the same cursors from separate state.
        d.InterstitialAdsShowingType = d.RewardedAdsShowingType = c.mode;
        d.BackupRotationalInterstitialAdsCount = d.BackupRotationalRewardedAdsCount = c.backup;
        check("interstitial", c, [&] { plugin->RequestRotationInterstitialAd(); },
              PluginManager::RotationInterstitialAdsPreference, plugin->LoadedAd);
        check("rewarded", c, [&] { plugin->RequestRotationRewardedAd(); }, PluginManager::RotationRewardedAdsPreference,
              plugin->LoadedRewardedAd);
    }
}

// An entry without a network sends the request back to the top once. For {I, VANTRY} asked at 1,
// entry 1 fails and entry 0 is requested, leaving index 0 and LOADING. For {VANTRY, NONE} the top
// fails too, so the state goes back to NONE with one error instead of circling. An index past the
// end stops without an error.
TEST_F(Scheduler, AnInterstitialRequestEndsWhateverTheListHolds) {
    struct Case {
        const char* what;
        std::vector<ADS> list;
        ADS before;
        int index;
        ADS after;
        int requestIndex;
        size_t errors;
    };
    const Case cases[] = {
        {"a network is requested", {I, I}, ADS::NONE, 1, ADS::LOADING, 1, 0},
        {"past the list: nothing", {I, I}, ADS::NONE, 2, ADS::NONE, 0, 0},
        {"no network at the entry: again from the top", {I, ADS::VANTRY}, ADS::NONE, 1, ADS::LOADING, 0, 0},
        {"no network at the top either: the request ends", {ADS::VANTRY, ADS::NONE}, ADS::NONE, 1, ADS::NONE, 0, 1},
        {"no network at the top, asked at once", {ADS::VANTRY}, ADS::NONE, 0, ADS::NONE, 0, 1},
        {"a request while one loads changes nothing", {I, I}, ADS::LOADING, 1, ADS::LOADING, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        serverData->BaseData.InterstitialAds = c.list;
        plugin->LoadedAd = c.before;
        // Put to 0 so that the last case can show a refused request: it asks for index 1 while one
        // loads, and the index must stay 0.
        plugin->RequestInterstitialIndex = 0;
        const size_t errorsBefore = errors.size();
        plugin->RequestInterstitial(c.index);
        EXPECT_EQ(plugin->LoadedAd, c.after);
        EXPECT_EQ(plugin->RequestInterstitialIndex, c.requestIndex);
        EXPECT_EQ(errors.size() - errorsBefore, c.errors);
    }
    // The sum of the errors column: one from each of the two cases whose top entry has no network.
    expectedErrors = 2;
}

// Neither case requests a video, so the offline case has none loaded either and still gets the
// network toast. The connection is therefore judged before the loaded state.
TEST_F(Scheduler, AVideoThatCannotShowSaysWhyInAToast) {
    struct Case {
        const char* what;
        bool online;
        const char* toast;
    };
    for (const Case& c : {Case{"offline", false, "Network Not Available"}, Case{"none loaded", true, "Please Wait Ad Loading"}}) {
        SCOPED_TRACE(c.what);
        plugin->isInternetAvailable = c.online;
        // The toasts pile up over the cases, so each case counts from here and must add exactly
        // one.
        const size_t before = Twin()->ToastsShown().size();
        plugin->ShowRewardedVideoAd(RewardType_Vantry::SPINREWARD);
        ASSERT_EQ(Twin()->ToastsShown().size(), before + 1);
        EXPECT_EQ(Twin()->ToastsShown().back(), c.toast);
        EXPECT_FALSE(Overlay().FullScreenShown());
    }
}

// Finishing and placement are judged apart. Any finished video sets the time scale back to 1, but
// only SPINREWARD adds a coin to the wheel. A skipped video does neither and leaves the game
// paused at 0.
TEST_F(Scheduler, AVideoForTheWheelPaysItsSpinWhenFinishedAndResumesAPausedGame) {
    struct Case {
        const char* what;
        RewardType_Vantry placement;
        bool skip;
        int coins;
        float timeScale;
    };
    const Case cases[] = {
        {"the wheel's video played out", RewardType_Vantry::SPINREWARD, false, 1, 1.0f},
        {"another placement's video played out", RewardType_Vantry::Revive, false, 0, 1.0f},
        {"the wheel's video skipped", RewardType_Vantry::SPINREWARD, true, 0, 0.0f},
    };
    SetStock(R"({"seconds": 1})");
    serverData->BaseData.RewardVideoAds = {I};
    serverData->BaseData.RewardedAdsShowingType = ADSHOWINGTYPE::NORMAL;
    // A bare wheel of its own: the test interface's spin panel never wakes.
    app->CreateObject("Wheel")->AddComponent<Spin>();
    ASSERT_NE(Spin::instance, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plugin->RequestRewardedVideoAd();
        ASSERT_TRUE(StepUntil([&] { return plugin->LoadedRewardedAd == I; }));
        Spin::instance->CurrentCoinsAmount = 0;
        // The game is paused before the show, yet the one-second video must still end within the
        // 1.5 seconds stepped below, so its clock cannot depend on the time scale.
        engine::Time::SetTimeScale(0.0f);
        plugin->ShowRewardedVideoAd(c.placement);
        EXPECT_EQ(plugin->RewardPlacement, c.placement);
        EXPECT_EQ(plugin->LoadedRewardedAd, ADS::NONE) << "a show spends the ready state";
        Step();
        ASSERT_TRUE(Overlay().FullScreenShown());
        // The skip has to come before the time is stepped, while the video is still playing. Close
        // is pressed only afterwards, once the video has run out.
        if (c.skip) {
            EXPECT_TRUE(Press("Skip"));
        }
        StepSeconds(1.5f);
        if (!c.skip) {
            EXPECT_TRUE(Press("Close"));
        }
        Step(3);
        EXPECT_EQ(Spin::instance->CurrentCoinsAmount, c.coins);
        EXPECT_EQ(engine::Time::TimeScale(), c.timeScale);
        EXPECT_EQ(CountLogged("spin yes") > 0, c.coins > 0);
        // Either way the next video is asked for.
        EXPECT_TRUE(StepUntil([&] { return plugin->LoadedRewardedAd == I; }));
        // The follow-up video is already loaded here. Clearing the state makes the next case go
        // through its own request rather than start with this one.
        plugin->LoadedRewardedAd = ADS::NONE;
        engine::Time::SetTimeScale(1.0f);
        logs.clear();
    }
}

}  // namespace
}  // namespace services_test
