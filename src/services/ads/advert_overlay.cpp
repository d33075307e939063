/*
 * Draws the adverts on a canvas of its own that outlives scene loads. Create builds a hidden
 * banner strip and a hidden full-screen poster once; later adverts only change their colours,
 * pictures and texts. ShowFullScreen starts one showing at a time and returns its number, Update
 * advances its clock, and Refresh turns the time into the countdown, the reward and the close
 * button. A showing ends through Finish, which reports onClosed, or through TakeDown alone, which
 * reports nothing.
 */
#include "services/ads/advert_overlay.h"

#include <algorithm>
#include <cmath>

#include "services/text_lookup.h"

namespace ads {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

constexpr Color kNight{0.02f, 0.03f, 0.05f, 1.0f};
constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kGold{0.98f, 0.78f, 0.18f, 1.0f};
constexpr Color kGo{0.20f, 0.72f, 0.33f, 1.0f};
constexpr Color kSoft{0.85f, 0.89f, 0.94f, 1.0f};

// Where a rect sits: anchored (and pivoted) at `at`, offset by `pos`, of `size`; a zero size
// with `stretch` fills the parent inside `inset`.
struct Spot {
    Vector2 at{0.5f, 0.5f};
    Vector2 pos{0, 0};
    Vector2 size{0, 0};
    bool stretch = false;
    float inset = 0;
};

GameObject* Place(GameObject& parent, const char* name, const Spot& s) {
    GameObject* go = parent.GetEngine().CreateObject(name, &parent.transform);
    auto* rt = go->AddComponent<RectTransform>();
    if (s.stretch) {
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        // With the anchors on the parent's corners, sizeDelta is the difference from the parent's
        // size: an inset of 10 gives -20, which leaves 10 units free on each side.
        rt->sizeDelta = {-2 * s.inset, -2 * s.inset};
    } else {
        // Anchor and pivot are the same point, so offsets are measured from edge to edge: at {1,
        // 0.5} with pos {-24, 0}, the rect's right edge lies 24 units inside the parent's right
        // edge.
        rt->anchorMin = rt->anchorMax = rt->pivot = s.at;
        rt->anchoredPosition = s.pos;
        rt->sizeDelta = s.size;
    }
    return go;
}

Image* Paint(GameObject& go, const char* sprite, Color color, bool catchesTouches = false) {
    auto* image = go.AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    // Decorations let touches through by default; a button's image or a backdrop has to ask for
    // them.
    image->raycastTarget = catchesTouches;
    // string_view compares the characters, where == on the plain pointers would compare addresses.
    // These two sprites are drawn in slices, so their borders keep their shape at different sizes.
    if (std::string_view(sprite) == "panel" || std::string_view(sprite) == "button") image->type = engine::ImageType::Sliced;
    return image;
}

Text* Write(GameObject& parent, const char* name, const Spot& s, int size, bool bold, Color color,
            TextAnchor align = TextAnchor::MiddleCenter) {
    auto* t = Place(parent, name, s)->AddComponent<Text>();
    t->fontSize = size;
    t->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    t->color = color;
    t->alignment = align;
    // A label must not catch touches, or it would cover the button it is written on.
    t->raycastTarget = false;
    return t;
}

GameObject* Press(GameObject& parent, const char* name, const Spot& s, const char* sprite, Color color,
                  std::function<void()> onClick) {
    GameObject* go = Place(parent, name, s);
    Paint(*go, sprite, color, true);
    go->AddComponent<engine::Button>()->onClick.Add(std::move(onClick));
    return go;
}

void Show(const engine::Ref<GameObject>& go, bool shown) {
    // A ref that is unset or whose object is gone is skipped, so hiding something during teardown
    // does no harm.
    if (go) go->SetActive(shown);
}

}  // namespace

AdvertOverlay* AdvertOverlay::Create(engine::Engine& engine) {
    GameObject* root = engine.CreateObject("AdvertOverlay");
    engine.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 800};
    // Weighs width and height equally when the screen's shape differs from 1280 by 800.
    scaler->matchWidthOrHeight = 0.5f;
    auto* overlay = root->AddComponent<AdvertOverlay>();
    // Called here directly so that the refs are filled before Create returns: ShowFullScreen and
    // ShowBanner use several of them without a test.
    overlay->Build();
    return overlay;
}

void AdvertOverlay::Build() {
    BuildBanner();
    BuildFullScreen();
}

// A strip across one edge: the advertised app's icon, its name and the advert mark.
void AdvertOverlay::BuildBanner() {
    GameObject* strip = Place(gameObject(), "Banner", {{0.5f, 0.0f}, {0, 0}, {1280, 96}});
    bannerRect_ = engine::Ref<RectTransform>(strip->GetComponent<RectTransform>());
    Paint(*strip, "white", {0.08f, 0.11f, 0.17f, 0.96f}, true);
    GameObject* icon = Place(*strip, "Icon", {{0.0f, 0.5f}, {24, 0}, {72, 72}});
    Paint(*icon, "panel", {0.11f, 0.42f, 0.78f, 1.0f});
    bannerArt_ = engine::Ref<Image>(Paint(*Place(*icon, "Art", {{0.5f, 0.5f}, {0, 0}, {52, 52}}), "target", Color::White()));
    bannerTitle_ = engine::Ref<Text>(
        Write(*strip, "Title", {{0.0f, 0.5f}, {116, 0}, {900, 60}}, 30, true, Color::White(), TextAnchor::MiddleLeft));
    GameObject* badge = Place(*strip, "Badge", {{1.0f, 0.5f}, {-24, 0}, {64, 36}});
    Paint(*badge, "panel", kGold);
    Write(*badge, "Label", {.stretch = true}, 22, true, kNight)->text = "Ad";
    strip->SetActive(false);
    banner_ = engine::Ref<GameObject>(strip);
}

// The poster fills the screen: the advertised app's colour, its art in a glow, and along the
// bottom its icon, name, line and the button that leaves for it. Over it the advert mark, the
// countdown and skip of a video, and the close button.
void AdvertOverlay::BuildFullScreen() {
    GameObject* screen = Place(gameObject(), "FullScreen", {.stretch = true});
    // The backdrop catches touches, so a tap beside the buttons does not pass through the advert.
    Paint(*screen, "white", kNight, true);
    GameObject* poster = Place(*screen, "Poster", {.stretch = true});
    poster_ = engine::Ref<Image>(Paint(*poster, "white", Color::White()));
    Paint(*Place(*poster, "Glow", {{0.5f, 0.5f}, {0, 110}, {620, 620}}), "glow", {1, 1, 1, 0.35f});
    art_ = engine::Ref<Image>(Paint(*Place(*poster, "Art", {{0.5f, 0.5f}, {0, 110}, {330, 330}}), "target", Color::White()));
    art_->preserveAspect = true;

    GameObject* band = Place(*poster, "Band", {{0.5f, 0.0f}, {0, 0}, {1280, 210}});
    // Place pins the band to one point; the next lines stretch its anchors along the bottom edge,
    // where a sizeDelta of {0, 210} means the parent's full width and a height of 210. The
    // progress bar below is set up the same way with a height of 8.
    band->GetComponent<RectTransform>()->anchorMin = {0, 0};
    band->GetComponent<RectTransform>()->anchorMax = {1, 0};
    band->GetComponent<RectTransform>()->sizeDelta = {0, 210};
    Paint(*band, "white", kShade);
    GameObject* icon = Place(*band, "Icon", {{0.0f, 0.5f}, {56, 0}, {130, 130}});
    icon_ = engine::Ref<Image>(Paint(*icon, "panel", Color::White()));
    Paint(*Place(*icon, "Art", {{0.5f, 0.5f}, {0, 0}, {96, 96}}), "target", Color::White());
    title_ = engine::Ref<Text>(
        Write(*band, "Title", {{0.0f, 0.5f}, {216, 28}, {640, 64}}, 48, true, Color::White(), TextAnchor::MiddleLeft));
    tagline_ = engine::Ref<Text>(
        Write(*band, "Tagline", {{0.0f, 0.5f}, {216, -30}, {640, 44}}, 26, false, kSoft, TextAnchor::MiddleLeft));
    GameObject* install = Press(*band, "Install", {{1.0f, 0.5f}, {-56, 0}, {280, 88}}, "button", kGo, [this] { Leave(); });
    Write(*install, "Label", {.stretch = true}, 34, true, Color::White())->text = Localized("PLAY NOW");

    GameObject* progress = Place(*screen, "Progress", {{0.5f, 0.0f}, {0, 0}, {1280, 8}});
    progress->GetComponent<RectTransform>()->anchorMin = {0, 0};
    progress->GetComponent<RectTransform>()->anchorMax = {1, 0};
    progress->GetComponent<RectTransform>()->sizeDelta = {0, 8};
    Paint(*progress, "white", {1, 1, 1, 0.25f});
    progressFill_ = engine::Ref<Image>(Paint(*Place(*progress, "Fill", {.stretch = true}), "white", kGold));
    // Filled images are drawn in part, which lets Refresh move the bar and the ring by setting an
    // amount from 0 to 1.
    progressFill_->type = engine::ImageType::Filled;
    progressFill_->fillMethod = engine::FillMethod::Horizontal;
    progress_ = engine::Ref<GameObject>(progress);

    GameObject* badge = Place(*screen, "Badge", {{0.0f, 1.0f}, {28, -28}, {64, 36}});
    Paint(*badge, "panel", kGold);
    Write(*badge, "Label", {.stretch = true}, 22, true, kNight)->text = "Ad";

    GameObject* countdown = Place(*screen, "Countdown", {{1.0f, 1.0f}, {-28, -24}, {80, 80}});
    Paint(*countdown, "circle", {0, 0, 0, 0.6f});
    ring_ = engine::Ref<Image>(Paint(*Place(*countdown, "Ring", {.stretch = true}), "ring", kGold));
    ring_->type = engine::ImageType::Filled;
    ring_->fillMethod = engine::FillMethod::Radial360;
    ring_->fillOrigin = 2;
    seconds_ = engine::Ref<Text>(Write(*countdown, "Seconds", {.stretch = true}, 32, true, Color::White()));
    countdown_ = engine::Ref<GameObject>(countdown);

    // The countdown covers 28 to 108 units from the right edge, so an offset of 128 leaves a gap
    // of 20 between it and this button.
    GameObject* skip = Press(*screen, "Skip", {{1.0f, 1.0f}, {-128, -36}, {150, 56}}, "panel", {0, 0, 0, 0.6f}, [this] { Skip(); });
    Write(*skip, "Label", {.stretch = true}, 26, true, Color::White())->text = Localized("Skip");
    skip_ = engine::Ref<GameObject>(skip);

    GameObject* earned = Place(*screen, "Earned", {{0.5f, 1.0f}, {0, -30}, {360, 56}});
    Paint(*earned, "panel", kGo);
    Write(*earned, "Label", {.stretch = true}, 28, true, Color::White())->text = Localized("Reward earned!");
    earned_ = engine::Ref<GameObject>(earned);

    // Takes the same spot and size as the countdown, so the two must not show together: Refresh
    // hides one as it shows the other.
    GameObject* close = Press(*screen, "Close", {{1.0f, 1.0f}, {-28, -24}, {80, 80}}, "circle", {0, 0, 0, 0.7f}, [this] { Close(); });
    Paint(*Place(*close, "Cross", {{0.5f, 0.5f}, {0, 0}, {44, 44}}), "close", Color::White());
    close_ = engine::Ref<GameObject>(close);

    screen->SetActive(false);
    fullScreen_ = engine::Ref<GameObject>(screen);
}

// The objects are reused, so this must also undo what the last showing left behind, such as the
// reward label and the close button.
void AdvertOverlay::Dress(const LoadedAdvert& advert, bool video) {
    poster_->color = advert.color;
    // A quarter of the way to white, so the icon stands out from the poster: a channel of 0.2
    // becomes 0.2 + 0.8 * 0.25 = 0.4.
    icon_->color = Color::Lerp(advert.color, Color::White(), 0.25f);
    art_->sprite = advert.art;
    art_->picture = advert.image;
    // Relies on "Art" being the icon's first child, as BuildFullScreen makes it.
    icon_->gameObject().transform.GetChild(0)->gameObject().GetComponent<Image>()->sprite = advert.art;
    title_->text = advert.title;
    tagline_->text = advert.tagline;
    Show(countdown_, video);
    Show(skip_, video);
    Show(progress_, video);
    Show(earned_, false);
    Show(close_, false);
}

uint64_t AdvertOverlay::ShowFullScreen(const LoadedAdvert& advert, Playback playback) {
    // A second advert is refused with 0, which TakeDown ignores, and the running one keeps its
    // playback.
    if (FullScreenShown()) return 0;
    video_ = advert.kind == AdKind::Rewarded;
    played_ = false;
    // Refresh divides by length_, so the minimum has to stay above zero.
    length_ = std::max(advert.seconds, kMinAdvertSeconds);
    elapsed_ = 0;
    playback_ = std::move(playback);
    Dress(advert, video_);
    // Sets the countdown and bar before the screen appears, so no frame shows the last advert's
    // values. showing_ is still 0 here, so this call cannot report a reward.
    Refresh();
    fullScreen_->SetActive(true);
    showing_ = ++lastShowing_;
    return showing_;
}

void AdvertOverlay::TakeDown(uint64_t showing) {
    // The number guards against late calls: a holder of showing 3 cannot take down showing 4.
    if (showing == 0 || showing != showing_) return;
    showing_ = 0;
    playback_ = {};
    Show(fullScreen_, false);
}

void AdvertOverlay::ShowBanner(const LoadedAdvert& advert, AdPosition position) {
    const float y = position == AdPosition::Top ? 1.0f : 0.0f;
    // Moving anchor and pivot together puts the strip flush with the chosen edge, as its offset
    // stays zero: y is 1 at the top and 0 at the bottom.
    bannerRect_->anchorMin = bannerRect_->anchorMax = bannerRect_->pivot = {0.5f, y};
    bannerArt_->sprite = advert.art;
    // The art's parent is the icon panel, which takes the advert's colour.
    bannerArt_->transform().Parent()->gameObject().GetComponent<Image>()->color = advert.color;
    bannerTitle_->text = advert.title;
    Show(banner_, true);
}

void AdvertOverlay::HideBanner() { Show(banner_, false); }

bool AdvertOverlay::FullScreenShown() const { return showing_ != 0; }
bool AdvertOverlay::BannerShown() const { return banner_ && banner_->ActiveSelf(); }
// TakeDown hides only the parent, so the close button's own flag can stay set after a showing;
// hence the first test.
bool AdvertOverlay::CloseShown() const { return FullScreenShown() && close_ && close_->ActiveSelf(); }
// Zero for an advert that is not a video, even while its close button is still held back.
float AdvertOverlay::SecondsLeft() const { return FullScreenShown() && video_ ? std::max(0.0f, length_ - elapsed_) : 0.0f; }

// Closing before the close button shows is a skip; only a video may be skipped.
void AdvertOverlay::Close() {
    if (CloseShown()) Finish();
}

void AdvertOverlay::Skip() {
    // Ends the video without onEarned, so only onClosed is heard. Once it has played through,
    // Close takes over.
    if (FullScreenShown() && video_ && !played_) Finish();
}

void AdvertOverlay::Leave() {
    // The showing and its clock go on after leaving, and the player still has to close it.
    if (FullScreenShown() && playback_.onLeave) playback_.onLeave();
}

// The showing is over before anyone hears of it, so a handler may show the next advert.
void AdvertOverlay::Finish() {
    // Moved out first because TakeDown clears playback_. The local copy also keeps the running
    // handler alive if it starts another showing.
    Playback done = std::move(playback_);
    TakeDown(showing_);
    if (done.onClosed) done.onClosed();
}

void AdvertOverlay::Update() {
    // The overlay lives for the whole run; with no advert up there is nothing to time or draw.
    if (!FullScreenShown()) return;
    // Unscaled time keeps the advert running while the game's time scale is zero.
    elapsed_ += engine::Time::UnscaledDeltaTime();
    Refresh();
}

void AdvertOverlay::Refresh() {
    // For a 20 second video after 5 seconds, left is 15, the ring is 0.75 full and the bar 0.25.
    const float left = std::max(0.0f, length_ - elapsed_);
    if (!video_) {
        // An advert without a reward has no countdown; its close button simply appears when the
        // time is up.
        Show(close_, left <= 0);
        return;
    }
    ring_->SetFillAmount(left / length_);
    progressFill_->SetFillAmount(1.0f - left / length_);
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only at the end.
    seconds_->text = std::to_string(static_cast<int>(std::ceil(left)));
    if (played_ || left > 0 || !FullScreenShown()) return;
    // Latched before the callback, so later frames return above and the reward is reported once
    // per showing.
    played_ = true;
    Show(countdown_, false);
    Show(skip_, false);
    Show(earned_, true);
    Show(close_, true);
    // Comes last, with the close button already up, so a handler that closes the advert finds it
    // ready to close.
    if (playback_.onEarned) playback_.onEarned();
}

}  // namespace ads
