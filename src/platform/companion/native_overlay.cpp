/*
 * Builds the toast, loading mark, dialog and web view once, as hidden children of a single canvas
 * object, and afterwards only fills in their texts and switches them on and off. Whether a part is
 * shown is read from its object's active flag, so there is no second flag to keep in step. Toasts
 * pass through a queue that Update advances, one at a time. Button presses return to the game
 * through SendNativeCallback, addressed to the object name stored when the dialog or web view was
 * last shown.
 */
#include "platform/companion/detail/native_overlay.h"

#include <cmath>
#include <tuple>

#include "platform/app/application.h"
#include "platform/companion/detail/overlay_widgets.h"

namespace engine::companion {

namespace {

// Keeps the engine's overlay, so every native call of one run draws on the same canvas.
class OverlayModule : public EngineModule {
public:
    Ref<NativeOverlay> overlay;
};

// A reference that is not set is ignored, so hiding a part that does not exist is harmless.
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

bool IsShown(const Ref<GameObject>& go) { return go && go->ActiveSelf(); }

}  // namespace

NativeOverlay& NativeOverlay::For(Engine& engine) {
    OverlayModule& m = engine.GetOrAddModule<OverlayModule>();
    // An empty reference, on first use or after the overlay was destroyed, leads to a fresh
    // overlay with an empty queue and toast history.
    if (!m.overlay) {
        GameObject* root = engine.CreateObject("NativeOverlay");
        engine.DontDestroyOnLoad(root);
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = kSortingOrder;
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1280, 800};
        scaler->matchWidthOrHeight = 0.5f;
        NativeOverlay* overlay = root->AddComponent<NativeOverlay>();
        // Has to follow AddComponent, because the parts are attached to this component's own
        // object.
        overlay->Build();
        m.overlay = Ref<NativeOverlay>(overlay);
    }
    return *m.overlay;
}

// Later siblings draw over earlier ones: the toast must stay readable over a dialog.
void NativeOverlay::Build() {
    BuildLoading();
    BuildWebView();
    BuildDialog();
    BuildToast();
}

void NativeOverlay::BuildToast() {
    GameObject* toast = MakeRect(gameObject(), "Toast", {0.5f, 0.0f}, {0, 40}, {720, 72});
    auto* pill = toast->AddComponent<Image>();
    pill->sprite = "panel";
    pill->type = ImageType::Sliced;
    pill->color = {kInk.r, kInk.g, kInk.b, 0.88f};
    pill->raycastTarget = false;
    toastFade_ = Ref<CanvasGroup>(toast->AddComponent<CanvasGroup>());
    // The toast lies over the dialog and web view, so neither its image nor its group may catch
    // touches meant for the buttons beneath.
    toastFade_->blocksRaycasts = false;
    toastText_ = Ref<Text>(MakeLabel(*toast, "Text", {0.5f, 0.5f}, {0, 0}, {680, 64}, 26, true, Color::White()));
    // Must start hidden: ShowToast takes an active toast object to mean that one is already
    // running and would only queue the first text.
    toast->SetActive(false);
    toast_ = Ref<GameObject>(toast);
}

void NativeOverlay::BuildLoading() {
    GameObject* loading = MakeBackdrop(gameObject(), "Loading");
    GameObject* card = MakeCard(*loading, "Card", {440, 320});
    GameObject* spinner = MakeRect(*card, "Spinner", {0.5f, 1.0f}, {0, -90}, {96, 96});
    // It turns about its own middle.
    spinner->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    auto* ring = spinner->AddComponent<Image>();
    ring->sprite = "ring";
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    // The missing quarter is what makes the turning visible; a closed ring of one colour would
    // seem to stand still.
    ring->SetFillAmount(0.75f);
    ring->color = kBlue;
    ring->raycastTarget = false;
    spinner_ = Ref<RectTransform>(spinner->GetComponent<RectTransform>());
    loadingTitle_ = Ref<Text>(MakeLabel(*card, "Title", {0.5f, 0.0f}, {0, 100}, {400, 48}, 32, true, Color::White()));
    loadingMessage_ = Ref<Text>(MakeLabel(*card, "Message", {0.5f, 0.0f}, {0, 44}, {400, 40}, 24, false, kMuted));
    loading->SetActive(false);
    loading_ = Ref<GameObject>(loading);
}

void NativeOverlay::BuildDialog() {
    GameObject* dialog = MakeBackdrop(gameObject(), "Dialog");
    GameObject* card = MakeCard(*dialog, "Card", {640, 360});
    dialogTitle_ = Ref<Text>(MakeLabel(*card, "Title", {0.5f, 1.0f}, {0, -50}, {580, 56}, 36, true, Color::White()));
    dialogMessage_ = Ref<Text>(MakeLabel(*card, "Message", {0.5f, 0.5f}, {0, 20}, {560, 130}, 26, false, kMuted));
    // The dialog closes before the answer goes out, so a handler may open the next one.
    auto answer = [this](const char* reply) {
        SetShown(dialog_, false);
        SendNativeCallback(dialogCallbackObject_, "AlertCallback", reply);
    };
    // These positions suit a dialog with two buttons; ShowDialog sets the captions and the x
    // positions anew each time.
    positive_ = Ref<Button>(
        MakeButton(*card, "Positive", {0.5f, 0.0f}, {135, 60}, {240, 70}, kBlue, [answer] { answer("yes"); }));
    negative_ = Ref<Button>(
        MakeButton(*card, "Negative", {0.5f, 0.0f}, {-135, 60}, {240, 70}, kGrey, [answer] { answer("no"); }));
    dialog->SetActive(false);
    dialog_ = Ref<GameObject>(dialog);
}

void NativeOverlay::BuildWebView() {
    GameObject* view = MakeBackdrop(gameObject(), "WebView");
    GameObject* card = MakeCard(*view, "Card", {800, 440});
    MakeLabel(*card, "Title", {0.5f, 1.0f}, {0, -50}, {740, 56}, 36, true, Color::White())->text = "More from us";
    webViewAddress_ = Ref<Text>(MakeLabel(*card, "Address", {0.5f, 1.0f}, {0, -130}, {740, 60}, 22, false, kMuted));
    // The address is read when the button is pressed, so one button serves each later ShowWebView.
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test; it is case-sensitive, so an upper-case scheme is refused too.
    Button* open = MakeButton(*card, "Open", {0.5f, 0.5f}, {0, -20}, {360, 70}, kBlue, [this] {
        // Only a secure page goes to the browser; the engine's opener never runs a shell.
        if (address_.rfind("https://", 0) != 0) {
            Debug::LogError("web view: \"" + address_ + "\" is not an https address; not opened");
            return;
        }
        Application::OpenURL(address_);
    });
    ButtonLabel(open->gameObject())->text = "Open in browser";
    struct Choice {
        const char* name;
        const char* caption;
        const char* action;
        float x;
        Color color;
    };
    for (const Choice& c : {Choice{"Close", "Close", "close", -250, kGrey}, Choice{"No", "No", "no", 0, kGrey},
                            Choice{"RateIt", "Rate it", "rateit", 250, kGreen}}) {
        // The button outlives the loop, so its handler captures a copy of the action and not the
        // loop variable.
        std::string action = c.action;
        // Unlike the dialog's buttons, these only report the choice; the view stays up until
        // HideWebView is called.
        Button* b = MakeButton(*card, c.name, {0.5f, 0.0f}, {c.x, 60}, {220, 70}, c.color, [this, action] {
            SendNativeCallback(webViewCallbackObject_, "WebViewCallback", action);
        });
        ButtonLabel(b->gameObject())->text = c.caption;
    }
    view->SetActive(false);
    webView_ = Ref<GameObject>(view);
}

void NativeOverlay::ShowToast(const std::string& text) {
    // The history is separate from the queue and is not trimmed here, so it also lists toasts
    // still waiting their turn.
    toastsShown_.push_back(text);
    toastQueue_.push_back(text);
    // Starts at once only when no toast is up; otherwise Update reaches this text after those
    // ahead of it.
    if (!IsShown(toast_)) NextToast();
}

void NativeOverlay::NextToast() {
    if (!toast_) return;
    // Hiding the object when the queue runs dry also lets the next ShowToast start immediately.
    if (toastQueue_.empty()) {
        toast_->SetActive(false);
        return;
    }
    toastText_->text = toastQueue_.front();
    toastQueue_.pop_front();
    toastAge_ = 0.0f;
    // The previous toast faded to 0, so without this reset the next would begin invisible.
    toastFade_->alpha = 1.0f;
    toast_->SetActive(true);
}

void NativeOverlay::ShowLoading(const std::string& title, const std::string& message) {
    if (!loading_) return;
    loadingTitle_->text = title;
    loadingMessage_->text = message;
    loading_->SetActive(true);
}

void NativeOverlay::DismissLoading() { SetShown(loading_, false); }

void NativeOverlay::ShowDialog(const std::string& title, const std::string& message, const std::string& positive,
                               const std::string& negative, const std::string& callbackObject) {
    if (!dialog_) return;
    // There is one dialog object: a call while it is open replaces its texts and callback object,
    // and the earlier question gets no answer of its own.
    dialogTitle_->text = title;
    dialogMessage_->text = message;
    dialogCallbackObject_ = callbackObject;
    // A single button sits in the middle of the card.
    const bool both = !positive.empty() && !negative.empty();
    // With captions "OK" and "", the negative button is hidden and the positive one moves to x 0;
    // with both set they stand at 135 and -135. Position and visibility are written on each call
    // because the previous dialog may have changed them.
    for (auto [button, caption, x] : {std::tuple{positive_, positive, 135.0f}, std::tuple{negative_, negative, -135.0f}}) {
        if (!button) continue;
        button->gameObject().SetActive(!caption.empty());
        ButtonLabel(button->gameObject())->text = caption;
        button->gameObject().GetComponent<RectTransform>()->anchoredPosition.x = both ? x : 0.0f;
    }
    dialog_->SetActive(true);
}

void NativeOverlay::ShowWebView(const std::string& address, const std::string& callbackObject) {
    if (!webView_) return;
    address_ = address;
    webViewCallbackObject_ = callbackObject;
    webViewAddress_->text = address;
    webView_->SetActive(true);
}

void NativeOverlay::HideWebView() { SetShown(webView_, false); }

bool NativeOverlay::LoadingShown() const { return IsShown(loading_); }
bool NativeOverlay::WebViewShown() const { return IsShown(webView_); }

std::optional<NativeDialogView> NativeOverlay::Dialog() const {
    // The labels keep their last texts after closing, so the active flag decides whether there is
    // a dialog to describe.
    if (!IsShown(dialog_)) return std::nullopt;
    NativeDialogView view{dialogTitle_->text, dialogMessage_->text, {}};
    // Negative comes first because it stands on the left, at x -135, and the list runs left to
    // right.
    for (const Ref<Button>& b : {negative_, positive_})
        if (b && b->gameObject().ActiveSelf()) view.buttons.push_back(ButtonLabel(b->gameObject())->text);
    return view;
}

// Real time: a paused game (time scale 0) still shows its toasts out and its mark turning.
void NativeOverlay::Update() {
    const float dt = Time::UnscaledDeltaTime();
    if (IsShown(loading_) && spinner_) {
        // At 300 degrees a second a full turn takes 1.2 seconds. The remainder keeps the angle
        // below 360, so it does not grow and lose precision: 350 plus a 0.1 second step gives 380,
        // stored as 20.
        spin_ = std::fmod(spin_ + 300.0f * dt, 360.0f);
        spinner_->transform().SetLocalEulerAngles({0, 0, -spin_});
    }
    if (IsShown(toast_)) {
        toastAge_ += dt;
        // A toast lasts 3 seconds, the last half second fading: at age 2 the quotient is 2 and is
        // clamped to 1, at 2.75 it is 0.5, and at 3 it reaches 0.
        toastFade_->alpha = Mathf::Clamp01((kToastSeconds + kToastFadeSeconds - toastAge_) / kToastFadeSeconds);
        // NextToast restarts the age at 0 and does not carry over the excess, so even after one
        // very long frame the toasts still advance one by one.
        if (toastAge_ >= kToastSeconds + kToastFadeSeconds) NextToast();
    }
}

}  // namespace engine::companion
