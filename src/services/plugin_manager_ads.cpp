// The facade's advert scheduler: which network each request goes to, the request states, the
// rewarded video by placement and the native layer's answers about it.

#include <algorithm>

#include "services/ad_manager.h"
#include "services/bridge/bridge_manager.h"
#include "services/bridge/vantry_lib_handler.h"
#include "services/main_thread.h"
#include "services/plugin_manager.h"
#include "services/server_data_handler.h"
#include "services/text_lookup.h"

using engine::Debug;

namespace {

// Null until a `ServerDataHandler` exists. Callers look the documents up again on each call and do
// nothing, or fall back to a default, when there are none.
const BaseData* Documents() { return ServerDataHandler::Instance ? &ServerDataHandler::Instance->BaseData : nullptr; }

// An advert network of the lists; VANTRY and the request states are not.
bool IsNetwork(ADS a) { return a >= ADS::ENGINEADS && a <= ADS::MOPUB; }
// A value that may stand for a ready advert.
bool IsReadyState(ADS a) { return a >= ADS::VANTRY && a <= ADS::MOPUB; }

// What the documents say of one kind: its networks in order and how they are taken.
struct Plan {
    // A reference into the documents, not a copy, so a `Plan` must not outlive the `BaseData` it
    // was built from. Here each one lasts for a single expression.
    const std::vector<ADS>& list;
    ADSHOWINGTYPE mode;
    int backup;  // the rotation's length in backup mode
};
Plan Interstitials(const BaseData& d) {
    return {d.InterstitialAds, d.InterstitialAdsShowingType, d.BackupRotationalInterstitialAdsCount};
}
Plan RewardedVideos(const BaseData& d) {
    return {d.RewardVideoAds, d.RewardedAdsShowingType, d.BackupRotationalRewardedAdsCount};
}

// One step of a rotation cursor.
int Rotate(int& cursor, const Plan& plan) {
    // The cursors start at -1, so the first step lands on index 0. With three networks and a
    // backup length of 2, backup mode gives 0, 1, 0, 1, while any other mode gives 0, 1, 2, 0.
    ++cursor;
    if (plan.mode == ADSHOWINGTYPE::BACKUP_ROTATIONAL && cursor >= plan.backup) cursor = 0;
    // This also holds when the backup length exceeds the list. An empty list yields 0, which
    // `InList` then refuses.
    if (cursor >= static_cast<int>(plan.list.size())) cursor = 0;
    return cursor;
}

// Has to come before each cast of an index to `size_t`, where a negative index would turn into a
// huge one.
bool InList(int index, const std::vector<ADS>& list) { return index >= 0 && index < static_cast<int>(list.size()); }

}  // namespace

// ---------------------------------------------------------------- interstitials

void PluginManager::RequestInterstitial() {
    const BaseData* d = Documents();
    // Normal mode starts from the top of the list each time and leaves the rotation cursor where
    // it is. The other modes take the next entry.
    if (d && Interstitials(*d).mode == ADSHOWINGTYPE::NORMAL) RequestInterstitial(0);
    else if (d) RequestRotationInterstitialAd();
}

void PluginManager::RequestRotationInterstitialAd() {
    // The cursor moves before the request state is looked at, so a call that is then turned away
    // still uses up a turn.
    if (const BaseData* d = Documents()) RequestInterstitial(Rotate(RotationInterstitialAdsPreference, Interstitials(*d)));
}

void PluginManager::RequestInterstitial(int index) {
    const BaseData* d = Documents();
    // One request at a time: a pending request or a ready advert turns this call away.
    // `NEWREQUEST` passes because the restart further down calls this method again in that state.
    if (!d || (LoadedAd != ADS::NONE && LoadedAd != ADS::NEWREQUEST)) return;
    // Set before the advert manager is asked, because `OnInterstitialReady` ignores an answer in
    // any other state and may be called from within this method.
    LoadedAd = ADS::LOADING;
    if (!InList(index, d->InterstitialAds)) {
        LoadedAd = ADS::NONE;
        return;
    }
    // Kept for `OnInterstitialReady`, which looks up the network by this index once the advert is
    // there.
    RequestInterstitialIndex = index;
    if (IsNetwork(d->InterstitialAds[static_cast<size_t>(index)])) {
        if (ADManager* ads = ADManager::Instance()) {
            // An advert the manager already holds is taken at once instead of asking for another.
            // The manager isn't told which network was chosen; the list entry only decides the
            // state recorded when the advert is ready.
            if (ads->interstitial && ads->interstitial->IsLoaded()) OnInterstitialReady();
            else ads->RequestInterstitial();
        }
        return;
    }
    // The restart at the top of the list happens once: a list whose first entry is no network
    // ends the request instead of starting it again forever.
    if (index == 0) {
        Debug::LogError("InterstitialAds holds no advert network at index 0; no interstitial is requested");
        LoadedAd = ADS::NONE;
        return;
    }
    // Without this the call below would find `LOADING` and return at once. For example, with a
    // network at index 0 and VANTRY at index 1, a request for index 1 comes through here and ends
    // up asking for index 0.
    LoadedAd = ADS::NEWREQUEST;
    RequestInterstitialIndex = 0;
    RequestInterstitial(0);
}

void PluginManager::OnInterstitialReady() {
    const BaseData* d = Documents();
    // Only a pending request can become ready, so a repeated answer changes nothing. The index is
    // checked against the list as it stands now, not as it was when the request began.
    if (LoadedAd != ADS::LOADING || !d || !InList(RequestInterstitialIndex, d->InterstitialAds)) return;
    LoadedAd = d->InterstitialAds[static_cast<size_t>(RequestInterstitialIndex)];
}

void PluginManager::ShowInterstialAd() {
    // A pending request keeps its state, so its answer can still be recorded when it comes.
    if (!Documents() || !isInternetAvailable || LoadedAd == ADS::LOADING) return;
    // Read before the state is cleared on the next line, which lets a ready advert be shown once
    // and opens the way for the next request.
    const bool ready = IsReadyState(LoadedAd);
    LoadedAd = ADS::NONE;
    if (ADManager* ads = ADManager::Instance(); ads && ready) ads->ShowInterstitial();
}

// ---------------------------------------------------------------- rewarded videos

void PluginManager::RequestRewardedVideoAd() {
    const BaseData* d = Documents();
    if (d && RewardedVideos(*d).mode == ADSHOWINGTYPE::NORMAL) RequestRewardedVideoAd(0);
    else if (d) RequestRotationRewardedAd();
}

void PluginManager::RequestRotationRewardedAd() {
    // Rewarded videos have a cursor of their own, so interstitial requests don't disturb their
    // turn.
    if (const BaseData* d = Documents()) RequestRewardedVideoAd(Rotate(RotationRewardedAdsPreference, RewardedVideos(*d)));
}

void PluginManager::RequestRewardedVideoAd(int index) {
    const BaseData* d = Documents();
    // Unlike the interstitial request, this one is also refused while offline, and the state then
    // stays as it was.
    if (!d || !isInternetAvailable || (LoadedRewardedAd != ADS::NONE && LoadedRewardedAd != ADS::NEWREQUEST)) return;
    LoadedRewardedAd = ADS::LOADING;
    if (!InList(index, d->RewardVideoAds)) {
        LoadedRewardedAd = ADS::NONE;
        return;
    }
    RewardedVideoAdIndex = index;
    if (ADManager* ads = ADManager::Instance()) {
        // `LOADING` is already set here, as `OnRewardedVideoReady` requires, so a video the
        // manager already holds counts as the answer to this request.
        if (ads->rewardedAdLoaded) OnRewardedVideoReady();
        else ads->RequestRewardBasedVideo();
    }
}

void PluginManager::OnRewardedVideoReady() {
    const BaseData* d = Documents();
    if (LoadedRewardedAd != ADS::LOADING || !d || !InList(RewardedVideoAdIndex, d->RewardVideoAds)) return;
    const ADS network = d->RewardVideoAds[static_cast<size_t>(RewardedVideoAdIndex)];
    // The request doesn't test the entry with `IsNetwork`, so VANTRY can end up as the ready
    // state. An entry outside the ready range ends the request with `NONE`.
    LoadedRewardedAd = IsReadyState(network) ? network : ADS::NONE;
}

void PluginManager::ShowRewardedVideoAd(RewardType_Vantry placement) {
    if (!isInternetAvailable) {
        ShowToast(Localized("Network Not Available"));
        return;
    }
    // Each of these states means no video is ready. The bridge is told as well as the player, and
    // `RewardPlacement` keeps its earlier value.
    if (LoadedRewardedAd == ADS::NONE || LoadedRewardedAd == ADS::LOADING || LoadedRewardedAd == ADS::NEWREQUEST) {
        ShowToast(Localized("Please Wait Ad Loading"));
        if (BridgeManager_Vantry::Instance) BridgeManager_Vantry::Instance->OnNoRewardedVideoAdsFound();
        return;
    }
    // The two answers below carry no placement, so it is recorded before the video starts.
    RewardPlacement = placement;
    const BaseData* d = Documents();
    RewardedVideoAdsCount = d ? static_cast<int>(d->RewardVideoAds.size()) : 0;
    // Cleared before the video is shown, so one ready state leads to one showing and a new request
    // can be made meanwhile.
    if (d && InList(RewardedVideoAdIndex, d->RewardVideoAds)) LoadedRewardedAd = ADS::NONE;
    // The video answers the way the native layer does: finished, or closed in the middle.
    engine::Ref<PluginManager> self(this);
    if (ADManager* ads = ADManager::Instance())
        ads->ShowRewardedVideo([self] { if (self) self->OnRewardedVideoFinished(); },
                               [self] { if (self) self->OnRewardVideoMiddleClosed(); });
}

void PluginManager::OnRewardedVideoFinished() {
    // The bridge is looked up when the queued call runs, not when the video ends, so a bridge that
    // has gone by then is passed over.
    MainThread::Call([] {
        if (BridgeManager_Vantry::Instance) BridgeManager_Vantry::Instance->MainThreadOnRewardedFinished();
    });
}

void PluginManager::OnRewardVideoMiddleClosed() {
    if (BridgeManager_Vantry::Instance) BridgeManager_Vantry::Instance->OnRewardVideoMiddleClosed();
}

void PluginManager::OnNoAdsFound() { DismissLoading(); }

// ---------------------------------------------------------------- delayed result steps

engine::Routine PluginManager::ShowLevelCompletedInterstitialAd(int) {
    if (!isInternetAvailable) co_return;
    const BaseData* d = Documents();
    // The documents' delay is held between 0 and 5 seconds: 12 becomes 5 and -1 becomes 0. Without
    // documents the wait is 0.
    co_await engine::WaitForSeconds{d ? std::clamp(d->AdsDelay.LevelCompletedDelay, 0.0f, kMaxResultAdDelay) : 0.0f};
    Debug::Log("Loaded ad  success");
    // Comes before the interstitial, so the flow goes on even when `ShowInterstialAd` finds
    // nothing ready and returns.
    OnCompleteAdLevel();
    ShowInterstialAd();
}

engine::Routine PluginManager::ShowLevelFailedInterstitialAd(int) {
    if (!isInternetAvailable) co_return;
    const BaseData* d = Documents();
    // Same limits as the completed step, with the failed level's own delay. No hand-over is made
    // from here; only the interstitial follows.
    co_await engine::WaitForSeconds{d ? std::clamp(d->AdsDelay.LevelFailedDelay, 0.0f, kMaxResultAdDelay) : 0.0f};
    Debug::Log("Loaded adfail");
    ShowInterstialAd();
}
