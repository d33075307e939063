#pragma once
// The SDK's adverts on screen, on a canvas of their own above the game's interface (below the
// companion's toasts) and kept across scene loads: the banner strip, and one full-screen advert
// at a time: an interstitial whose close button comes after its wait, or a rewarded video with
// its countdown, a skip button and, once played to its end, its close button. Times run on
// real time, so an advert plays out over a paused game.

#include <cstdint>
#include <functional>

#include "platform/ui/ui.h"
#include "services/ads/advert_source.h"

namespace ads {

// What a full-screen advert tells the object that showed it.
struct Playback {
    std::function<void()> onEarned;  // a video played to its end
    std::function<void()> onLeave;   // the poster's button: the player leaves for the advertised app
    std::function<void()> onClosed;  // closed, by its close button or a skip
};

class AdvertOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 900;

    static AdvertOverlay* Create(engine::Engine& engine);

    // Zero (nothing shown) when a full-screen advert shows already; else the showing's number.
    uint64_t ShowFullScreen(const LoadedAdvert& advert, Playback playback);
    // Takes a showing down without a word to anyone (its object went); another showing stays.
    void TakeDown(uint64_t showing);
    void ShowBanner(const LoadedAdvert& advert, AdPosition position);
    void HideBanner();

    bool FullScreenShown() const;
    bool BannerShown() const;
    bool CloseShown() const;
    // A video's seconds still to play; 0 for an interstitial or none.
    float SecondsLeft() const;

    // The buttons.
    void Close();
    void Skip();
    void Leave();

    void Update() override;
    static void Reflect(engine::TypeBuilder<AdvertOverlay>&) {}

private:
    void Build();
    void BuildFullScreen();
    void BuildBanner();
    void Dress(const LoadedAdvert& advert, bool video);
    // The countdown, progress and close button for the time shown so far.
    void Refresh();
    void Finish();

    engine::Ref<engine::GameObject> fullScreen_, banner_, close_, skip_, countdown_, earned_, progress_;
    engine::Ref<engine::Image> poster_, art_, icon_, ring_, progressFill_, bannerArt_;
    engine::Ref<engine::Text> title_, tagline_, seconds_, bannerTitle_;
    engine::Ref<engine::RectTransform> bannerRect_;

    uint64_t showing_ = 0, lastShowing_ = 0;
    Playback playback_;
    bool video_ = false, played_ = false;
    float length_ = 0, elapsed_ = 0;
};

}  // namespace ads
