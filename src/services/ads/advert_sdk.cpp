/*
 * Takes an advert object from request to closing as a state machine: Empty, Loading, Loaded,
 * Showing, and Used once a full-screen advert is closed. The state sits in a shared Life that the
 * object owns and the callbacks watch only weakly, so an answer that comes after the object's end
 * finds nothing and stops. LoadAd fills in the advert, Present hands it to the overlay, and what
 * the overlay reports back leaves as events through RaiseLater.
 */
#include "services/ads/advert_sdk.h"

#include <optional>

#include "platform/app/application.h"
#include "services/ads/advert_module.h"
#include "services/ads/advert_overlay.h"
#include "services/ads/advert_source.h"

namespace ads {

// What outlives a call: the object's state, reached by the completions and the overlay's
// answers only while the object is alive.
struct AdObject::Life {
    enum class State { Empty, Loading, Loaded, Showing, Used };
    AdObject* owner = nullptr;
    State state = State::Empty;
    // Kept after a successful load, so a hidden banner can show again and the leave button can
    // read its link.
    std::optional<LoadedAdvert> advert;
    uint64_t showing = 0;
};

namespace {

// Raises one of the object's events in the next frame, unless the object has gone by then.
template <class Raise>
void RaiseLater(const std::weak_ptr<AdObject::Life>& weak, Raise raise) {
    // The weak pointer is locked when the posted call runs, not when it is posted, so an object
    // destroyed in between raises nothing.
    PostLater([weak, raise] {
        if (auto life = weak.lock()) raise(life->owner->events);
    });
}

}  // namespace

AdObject::AdObject(AdKind kind, std::string unitId)
    : kind_(kind), unitId_(std::move(unitId)), life_(std::make_shared<Life>()) {
    life_->owner = this;
}

AdObject::~AdObject() {
    if (AdvertOverlay* overlay = ExistingOverlay()) {
        // A banner gets no showing number, so the state decides whether this object takes the
        // strip down.
        if (kind_ == AdKind::Banner && life_->state == Life::State::Showing) overlay->HideBanner();
        overlay->TakeDown(life_->showing);
    }
}

bool AdObject::IsLoading() const { return life_->state == Life::State::Loading; }
bool AdObject::IsLoaded() const { return life_->state == Life::State::Loaded; }
bool AdObject::IsShowing() const { return life_->state == Life::State::Showing; }

void AdObject::LoadAd(const AdRequest&) {
    // Only an Empty object loads: a failed load returns to Empty and may be tried again, while a
    // Used one ignores the call.
    if (life_->state != Life::State::Empty) return;
    life_->state = Life::State::Loading;
    std::weak_ptr<Life> weak = life_;
    FetchAdvert(kind_, unitId_, [weak](std::optional<LoadedAdvert> advert, const std::string& error) {
        auto life = weak.lock();
        if (!life) return;
        life->advert = std::move(advert);
        life->state = life->advert ? Life::State::Loaded : Life::State::Empty;
        // The arrival is already a later frame on the main thread.
        if (life->advert) life->owner->events.OnAdLoaded.Raise();
        else life->owner->events.OnAdFailedToLoad.Raise(error);
    });
}

void AdObject::Present() {
    std::weak_ptr<Life> weak = life_;
    AdvertOverlay* overlay = Overlay();
    if (kind_ == AdKind::Banner) {
        if (!overlay || !life_->advert) return;
        overlay->ShowBanner(*life_->advert, static_cast<BannerView*>(this)->Position());
        life_->state = Life::State::Showing;
        return;
    }
    // Full-screen adverts show once per load, since closing leaves the state at Used; Empty and
    // Loading share the last message.
    if (life_->state != Life::State::Loaded || !overlay) {
        const char* why = life_->state == Life::State::Showing ? "the advert is showing already"
                          : life_->state == Life::State::Used  ? "the advert was shown already"
                                                               : "no advert is loaded";
        return RaiseLater(weak, [why](AdEvents& e) { e.OnAdFailedToShow.Raise(why); });
    }
    Playback playback;
    playback.onEarned = [weak] { RaiseLater(weak, [](AdEvents& e) { e.OnUserEarnedReward.Raise(); }); };
    playback.onLeave = [weak] {
        auto life = weak.lock();
        if (life && !life->advert->link.empty()) engine::Application::OpenURL(life->advert->link);
        RaiseLater(weak, [](AdEvents& e) { e.OnAdLeavingApplication.Raise(); });
    };
    playback.onClosed = [weak] {
        if (auto life = weak.lock()) life->state = Life::State::Used;
        RaiseLater(weak, [](AdEvents& e) { e.OnAdClosed.Raise(); });
    };
    life_->showing = overlay->ShowFullScreen(*life_->advert, std::move(playback));
    // A refused showing leaves the state at Loaded, so the same advert can be presented again once
    // the other has closed.
    if (life_->showing == 0) return RaiseLater(weak, [](AdEvents& e) { e.OnAdFailedToShow.Raise("another advert is showing"); });
    life_->state = Life::State::Showing;
    RaiseLater(weak, [](AdEvents& e) { e.OnAdOpening.Raise(); });
}

void AdObject::Dismiss() {
    if (kind_ != AdKind::Banner || life_->state != Life::State::Showing) return;
    if (AdvertOverlay* overlay = ExistingOverlay()) overlay->HideBanner();
    life_->state = Life::State::Loaded;
}

BannerView::BannerView(std::string unitId, AdPosition position)
    : AdObject(AdKind::Banner, std::move(unitId)), position_(position) {}

}  // namespace ads
