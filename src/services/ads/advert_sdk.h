#pragma once
// The advertising SDK the advert wrapper is written against: a banner view, an interstitial and
// a rewarded video per advert unit, each loaded with a request and answering through events.
// Ours fetches its adverts from the services server and shows them as full-screen overlays of
// the game's interface. Every event arrives on the main thread in the frame after its cause,
// never from inside the call that caused it.

#include <memory>
#include <string>

#include "platform/core/core.h"

namespace ads {

enum class AdPosition { Top, Bottom };
enum class AdKind { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded": the kind as the server names it.
const char* KindName(AdKind kind);

// A request of the SDK; ours carries no targeting options.
struct AdRequest {};

// The developer's "adverts off" switch (the game's --no-ads option): every load fails as no fill.
struct AdvertSettings {
    static inline bool advertsOff = false;
};

// The events of one advert object. The failure events carry the SDK's message.
struct AdEvents {
    engine::Event<> OnAdLoaded;
    engine::Event<const std::string&> OnAdFailedToLoad;
    engine::Event<> OnAdOpening;
    engine::Event<> OnAdClosed;
    engine::Event<> OnAdLeavingApplication;
    // Rewarded videos only.
    engine::Event<const std::string&> OnAdFailedToShow;
    engine::Event<> OnUserEarnedReward;
};

struct LoadedAdvert;

// One advert unit's object, made afresh for every request. Destroying it silences its events
// and takes down whatever it shows.
class AdObject {
public:
    AdObject(AdKind kind, std::string unitId);
    virtual ~AdObject();
    AdObject(const AdObject&) = delete;
    AdObject& operator=(const AdObject&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoading() const;
    bool IsLoaded() const;
    bool IsShowing() const;

    AdEvents events;

    // The state the object's completions and its showing reach while it lives.
    struct Life;

protected:
    void Present();
    void Dismiss();

private:
    AdKind kind_;
    std::string unitId_;
    std::shared_ptr<Life> life_;
};

class BannerView : public AdObject {
public:
    BannerView(std::string unitId, AdPosition position);
    void Show() { Present(); }
    void Hide() { Dismiss(); }
    AdPosition Position() const { return position_; }

private:
    AdPosition position_;
};

class InterstitialAd : public AdObject {
public:
    explicit InterstitialAd(std::string unitId) : AdObject(AdKind::Interstitial, std::move(unitId)) {}
    void Show() { Present(); }
};

class RewardedAd : public AdObject {
public:
    explicit RewardedAd(std::string unitId) : AdObject(AdKind::Rewarded, std::move(unitId)) {}
    void Show() { Present(); }
};

}  // namespace ads
