/*
 * Runs one banner, one interstitial and one rewarded video through the same cycle: a guarded
 * request, a load watched for success or failure, a timed retry, and a fresh request once an
 * interstitial or a video has closed. Start picks the units before it requests anything, since
 * MayRequest tests them. Update frees replaced adverts and starts the retries that are due. For a
 * rewarded video, ShowRewardedVideo stores two callbacks which the earned, closed and
 * failed-to-show handlers consume, so at most one of the two runs per video.
 */
#include "services/ad_manager.h"

#include "services/ads/advert_source.h"
#include "services/plugin_manager.h"
#include "services/text_lookup.h"

using engine::Debug;

namespace {

// Failed loads are tried again only while the game is online.
float Now() { return engine::Time::UnscaledTime(); }

}  // namespace

ADManager* ADManager::Instance() {
    // A scene's manager may be asked for before its Awake has run; once registered here, it finds
    // itself in _instance and its Awake does nothing more. Without an engine or a manager in the
    // scenes the result is null, and the next call searches again.
    if (!_instance) {
        engine::Engine* e = engine::Engine::TryCurrent();
        if (ADManager* found = e ? e->FindObjectOfType<ADManager>() : nullptr) {
            _instance = found;
            DontDestroyOnLoad(&found->gameObject());
        }
    }
    return _instance;
}

void ADManager::Awake() {
    if (!_instance) {
        _instance = this;
        DontDestroyOnLoad(&gameObject());
    } else if (_instance != this) {
        // A second manager goes with its whole game object, not just the component. OnDestroy
        // compares before clearing, so the first one stays registered.
        Destroy(&gameObject());
    }
}

// The advert objects go with the component itself, by which time the overlay they would take
// down is gone with the scene objects.
void ADManager::OnDestroy() {
    if (_instance == this) _instance = nullptr;
    Reward = nullptr;
    closedUnpaid_ = nullptr;
}

void ADManager::Start() {
    ChooseUnits();
    RequestBanner();
    RequestInterstitial();
    RequestRewardBasedVideo();
}

void ADManager::ChooseUnits() {
    bannerID = TestADS ? testBannerID : productionBannerID;
    interstitialID = TestADS ? testInterstitialID : productionInterstitialID;
    rewardedVideoID = TestADS ? testRewardedVideoID : productionRewardedVideoID;
    // A malformed unit is only logged here; MayRequest refuses it later, so the other kinds still
    // load.
    for (const auto& [kind, unit] : {std::pair{"banner", &bannerID}, std::pair{"interstitial", &interstitialID},
                                     std::pair{"rewarded video", &rewardedVideoID}})
        if (unit->empty()) Debug::Log("ADManager: no " + std::string(kind) + " unit is set; none is requested");
        else if (!ads::IsAdvertUnitId(*unit))
            Debug::LogError("ADManager: the " + std::string(kind) + " unit \"" + *unit +
                            "\" is not an advert unit id; none is requested");
}

void ADManager::Update() {
    // Cleared before the retries run, so an advert that one of them replaces in this frame is kept
    // until the next update.
    retired_.clear();
    RetryWhenDue(bannerRetry_, &ADManager::RequestBanner);
    RetryWhenDue(interstitialRetry_, &ADManager::RequestInterstitial);
    RetryWhenDue(rewardedRetry_, &ADManager::RequestRewardBasedVideo);
}

void ADManager::RetryWhenDue(ads::RetryBackoff& retry, void (ADManager::*request)()) {
    // A retry that falls due while offline is left untaken, so a later update can still start it.
    if (!retry.Due(Now()) || !PluginManager::IsOnline()) return;
    // Marked as taken before the request, because MayRequest refuses a kind whose retry is still
    // pending.
    retry.Taken();
    (this->*request)();
}

// A load's outcome: the handler's line, then a success resets the kind's waits and a failure
// starts the next one.
void ADManager::WatchLoad(ads::AdEvents& events, ads::RetryBackoff& retry, void (ADManager::*loaded)(),
                          void (ADManager::*failed)(const std::string&), engine::Event<>* ready) {
    // The lambdas hold retry by reference, so it must be a member of this manager: the load can
    // finish long after this call has returned.
    events.OnAdLoaded.Add([this, &retry, loaded, ready] {
        retry.Succeeded();
        (this->*loaded)();
        // Raised after the kind's own handler, so a listener to OnRewardedVideoReady already finds
        // rewardedAdLoaded set and can show the video at once.
        if (ready) ready->Raise();
    });
    events.OnAdFailedToLoad.Add([this, &retry, failed](const std::string& message) {
        (this->*failed)(message);
        // The wait counts from the present time. The cast in the log drops the fraction, so 7.9 is
        // printed as 7.
        const float wait = retry.Failed(Now());
        Debug::Log("next advert request in " + std::to_string(static_cast<int>(wait)) + " s");
    });
}

bool ADManager::MayRequest(const ads::AdObject* current, const ads::RetryBackoff& retry, const std::string& unit) const {
    // A pending retry blocks direct calls as well, so asking repeatedly cannot shorten the wait.
    if (!ads::IsAdvertUnitId(unit) || retry.Pending()) return false;
    return !current || (!current->IsLoaded() && !current->IsShowing() && !current->IsLoading());
}

template <class Ad>
void ADManager::Renew(std::unique_ptr<Ad>& slot, std::unique_ptr<Ad> fresh) {
    // shared_ptr<void> remembers the deleter of the real type, so one list can hold different
    // kinds of advert and still destroy each correctly. An empty slot, as on the first request,
    // leaves nothing to retire.
    if (slot) retired_.push_back(std::shared_ptr<Ad>(std::move(slot)));
    slot = std::move(fresh);
}

// ---------------------------------------------------------------- banner

void ADManager::RequestBanner() {
    // A value other than Top or Bottom, possible in a reflected enum field, turns banner requests
    // off.
    if (BannerPosition != AdPosition::Top && BannerPosition != AdPosition::Bottom) return;
    if (!MayRequest(bannerView.get(), bannerRetry_, bannerID)) return;
    const auto edge = BannerPosition == AdPosition::Top ? ads::AdPosition::Top : ads::AdPosition::Bottom;
    Renew(bannerView, std::make_unique<ads::BannerView>(bannerID, edge));
    ads::AdEvents& e = bannerView->events;
    // Handlers are attached before LoadAd, so an outcome reported early is not missed. The banner
    // has no ready event, hence the null.
    WatchLoad(e, bannerRetry_, &ADManager::HandleAdLoaded, &ADManager::HandleFailedToReceiveAd, nullptr);
    e.OnAdOpening.Add(this, &ADManager::HandleAdOpened);
    e.OnAdClosed.Add(this, &ADManager::HandleAdClosed);
    e.OnAdLeavingApplication.Add(this, &ADManager::HandleAdLeavingApplication);
    bannerView->LoadAd(CreateAdRequest());
    // Hidden as soon as it is requested, so the banner waits for ShowBanner.
    bannerView->Hide();
}

void ADManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void ADManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// ---------------------------------------------------------------- interstitial

void ADManager::RequestInterstitial() {
    if (!MayRequest(interstitial.get(), interstitialRetry_, interstitialID)) return;
    Renew(interstitial, std::make_unique<ads::InterstitialAd>(interstitialID));
    ads::AdEvents& e = interstitial->events;
    WatchLoad(e, interstitialRetry_, &ADManager::HandleAdLoaded, &ADManager::HandleFailedToReceiveAd,
              &OnInterstitialReady);
    e.OnAdOpening.Add(this, &ADManager::HandleAdOpened);
    e.OnAdClosed.Add([this] {
        HandleAdClosed();
        // This replaces the advert whose own event is still running; Renew parks the old one in
        // retired_, so the handler does not destroy its caller.
        RequestInterstitial();
    });
    e.OnAdLeavingApplication.Add(this, &ADManager::HandleAdLeavingApplication);
    interstitial->LoadAd(CreateAdRequest());
}

// The caller's flow goes on at once; the advert shows over it.
void ADManager::ShowInterstitial() {
    Debug::Log("ShowInterstitial");
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    // Does nothing while an advert is showing or loading; the close handler asks for the next one.
    // If none was ready, this starts a load, unless a retry is waiting.
    RequestInterstitial();
}

// ---------------------------------------------------------------- rewarded video

void ADManager::RequestRewardBasedVideo() {
    Debug::Log("RequestRewardBasedVideo");
    if (!MayRequest(rewardedAd.get(), rewardedRetry_, rewardedVideoID)) return;
    // Comes after the MayRequest test, so a refused request leaves the flag of an already loaded
    // video as it was.
    rewardedAdLoaded = false;
    Renew(rewardedAd, std::make_unique<ads::RewardedAd>(rewardedVideoID));
    ads::AdEvents& e = rewardedAd->events;
    WatchLoad(e, rewardedRetry_, &ADManager::HandleRewardedAdLoaded, &ADManager::HandleRewardedAdFailedToLoad,
              &OnRewardedVideoReady);
    e.OnAdOpening.Add(this, &ADManager::HandleRewardedAdOpening);
    e.OnAdFailedToShow.Add(this, &ADManager::HandleRewardedAdFailedToShow);
    e.OnAdClosed.Add(this, &ADManager::HandleRewardedAdClosed);
    e.OnUserEarnedReward.Add(this, &ADManager::HandleUserEarnedReward);
    e.OnAdLeavingApplication.Add(this, &ADManager::HandleAdLeavingApplication);
    rewardedAd->LoadAd(CreateAdRequest());
}

void ADManager::ShowRewardedVideo(CompleteMethod completeMethod, CompleteMethod closedUnpaid) {
    if (rewardedAd && rewardedAd->IsShowing()) {
        // The video on screen keeps its own caller's reward.
        Debug::Log("a rewarded video is showing already");
        return;
    }
    if (!rewardedAdLoaded) {
        // Nothing is kept for later: a video loaded afterwards pays only whoever shows it. The
        // player is told, so a video button never seems dead.
        if (PluginManager::Instance) PluginManager::Instance->ShowToast(Localized("Please Wait Ad Loading"));
        RequestRewardBasedVideo();
        return;
    }
    // Callbacks and flags are set before Show(), so an event raised from inside it meets this
    // caller's state and not the last video's.
    Reward = std::move(completeMethod);
    closedUnpaid_ = std::move(closedUnpaid);
    earned_ = false;
    rewardedAdLoaded = false;
    if (rewardedAd) rewardedAd->Show();
}

void ADManager::HandleRewardedAdLoaded() {
    Debug::Log("HandleRewardedAdLoaded event received");
    rewardedAdLoaded = true;
}

void ADManager::HandleRewardedAdFailedToLoad(const std::string& message) {
    Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + message);
    rewardedAdLoaded = false;
}

void ADManager::HandleRewardedAdOpening() { Debug::Log("HandleRewardedAdOpening event received"); }

// One reward per video shown: the callback is spent before it runs.
void ADManager::HandleUserEarnedReward() {
    CompleteMethod earned = std::move(Reward);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a second
    // earned event then stops at the test below.
    Reward = nullptr;
    if (!earned) return;
    // Set before the callback runs, so a close arriving during it does not also run the unpaid
    // callback.
    earned_ = true;
    earned();
}

void ADManager::HandleRewardedAdFailedToShow(const std::string& message) {
    Debug::Log("HandleRewardedAdFailedToShow event received with message: " + message);
    // A video that could not be shown drops both callbacks without running either.
    Reward = nullptr;
    closedUnpaid_ = nullptr;
    RequestRewardBasedVideo();
}

// Whatever was not earned by now is never paid.
void ADManager::HandleRewardedAdClosed() {
    Debug::Log("HandleRewardedAdClosed event received");
    Reward = nullptr;
    CompleteMethod unpaid = std::move(closedUnpaid_);
    closedUnpaid_ = nullptr;
    // A skipped video leaves earned_ false, so the unpaid callback runs; one whose reward was paid
    // closes without it.
    if (unpaid && !earned_) unpaid();
    RequestRewardBasedVideo();
}

// ---------------------------------------------------------------- banner and interstitial events

void ADManager::HandleAdLoaded() { Debug::Log("HandleAdLoaded event received"); }
// Only logs: the next try is scheduled by the WatchLoad lambda that calls this.
void ADManager::HandleFailedToReceiveAd(const std::string& message) {
    Debug::Log("HandleFailedToReceiveAd event received with message: " + message);
}
void ADManager::HandleAdOpened() { Debug::Log("HandleAdOpened event received"); }
void ADManager::HandleAdClosed() { Debug::Log("HandleAdClosed event received"); }
void ADManager::HandleAdLeavingApplication() { Debug::Log("HandleAdLeavingApplication event received"); }

// The units in use, such as bannerID, are not registered, because ChooseUnits derives them from
// the listed fields when Start runs.
void ADManager::Reflect(engine::TypeBuilder<ADManager>& t) {
    t.Field("BannerPosition", &ADManager::BannerPosition)
        .Field("TestADS", &ADManager::TestADS)
        .Field("productionBannerID", &ADManager::productionBannerID)
        .Field("productionInterstitialID", &ADManager::productionInterstitialID)
        .Field("productionRewardedVideoID", &ADManager::productionRewardedVideoID)
        .Field("testBannerID", &ADManager::testBannerID)
        .Field("testInterstitialID", &ADManager::testInterstitialID)
        .Field("testRewardedVideoID", &ADManager::testRewardedVideoID)
        .Method("ShowInterstitial", &ADManager::ShowInterstitial)
        .Method("ShowBanner", &ADManager::ShowBanner)
        .Method("HideBanner", &ADManager::HideBanner)
        .Method("RequestBanner", &ADManager::RequestBanner)
        .Method("RequestInterstitial", &ADManager::RequestInterstitial)
        .Method("RequestRewardBasedVideo", &ADManager::RequestRewardBasedVideo)
        .Method("HandleRewardedAdLoaded", &ADManager::HandleRewardedAdLoaded)
        .Method("HandleUserEarnedReward", &ADManager::HandleUserEarnedReward)
        .Method("HandleRewardedAdClosed", &ADManager::HandleRewardedAdClosed);
}
