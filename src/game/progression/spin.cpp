/*
 * Runs the prize wheel: coins buy turns, the angle where a turn stops decides the prize, and the
 * prize is added to the stored cash. TurnWheel picks the stop, takes the coins and sets
 * _isStarted; Update then moves the wheel until FinishTurn pays through RewardCoins, and the popup
 * follows after a delay. _isStarted holds off a second turn and keeps the popup's buttons locked
 * meanwhile. With no coins left, TurnWheel offers a video instead, and its reward adds a coin
 * without starting a turn.
 */
#include "game/progression/spin.h"

#include <cmath>
#include <string>

#include "audio/sound_control.h"
#include "game/progression/daily_reward.h"
#include "game/play/session_events.h"
#include "game/play/ui_handler.h"
#include "game/play/visibility.h"
#include "platform/prefs/prefs.h"
#include "services/ad_manager.h"
#include "services/bridge/bridge_manager.h"
#include "services/text_lookup.h"
#include "ui/transitions/grow_in.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
const char* const kCash = "Cashadded";
constexpr float kCoinsDeltaSeconds = 1.0f;
constexpr float kFinishDelay = 1.0f;
constexpr float kCloseButtonDelay = 3.0f;
constexpr float kCountUpSeconds = 0.5f;
constexpr float kCongratsDelay = 0.4f;
constexpr float kCongratsSeconds = 2.0f;

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->text = value;
}
void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}
void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}
}  // namespace

// ---------------------------------------------------------------- prizes

float Spin::ReducedAngle(float angle) { return std::fmod(angle, 360.0f); }

// fmod keeps the sign of its input, so the negative stop angles meet negative cases here; the cast
// drops any fraction. If kFullTurns is a multiple of 360, the stops 10, 60, 120, 180 and 240 that
// TurnWheel picks from pay 100, 300, 100, 900 and 300. A change to either list needs a look at the
// other.
int32_t Spin::PrizeAt(float reducedAngle) {
    switch (static_cast<int>(reducedAngle)) {
        case 0: return 1000;
        case -10: return 100;
        case -60: return 300;
        case -90: return 700;
        case -120: return 100;
        case -150: return 200;
        case -180: return 900;
        case -210: return 100;
        case -240: return 300;
        case -270: return 500;
        case -300: return 100;
        case -330: return 200;
        default: return 300;
    }
}

// ---------------------------------------------------------------- life of the instance

void Spin::Awake() {
    // Only the first wheel subscribes, so a second one in the scene can't add another coin for the
    // same video.
    if (!instance) {
        instance = this;
        // A video the scheduler showed for the wheel pays its spin here.
        BridgeManager_Vantry::OnSpinVideoRewarded.Add(this, &Spin::spinwatchvideo);
    }
    PreviousCoinsAmount = CurrentCoinsAmount;
    SetText(CurrentCoinsText, std::to_string(CurrentCoinsAmount));
    if (!audioSource) audioSource.Reset(GetComponent<engine::AudioSource>());
}

void Spin::OnDestroy() {
    // A second wheel going away must leave the registered one and its subscription alone.
    if (instance != this) return;
    instance = nullptr;
    BridgeManager_Vantry::OnSpinVideoRewarded.Remove(this, &Spin::spinwatchvideo);
}

// The close button comes up three seconds after the wheel is shown.
void Spin::OnEnable() { Invoke("Closebuttonactive", kCloseButtonDelay); }

void Spin::OnDisable() {
    // Without the cancel, a pending call could bring the button up after the wheel is hidden.
    // Hiding it as well makes the next opening wait its full time again.
    CancelInvoke("Closebuttonactive");
    Closebuttonfalse();
}

void Spin::Closebuttonactive() {
    if (!closeobject) return;
    closeobject->SetActive(true);
    if (auto* button = closeobject->GetComponent<engine::Button>()) button->interactable = true;
}

void Spin::Closebuttonfalse() { SetVisible(closeobject, false); }

// ---------------------------------------------------------------- a turn

void Spin::TurnWheel() {
    // A press during a turn would charge again and change the stop under the moving wheel.
    if (_isStarted) return;
    // The press is used up by the video; the coin it brings needs another press to turn the wheel.
    if (CurrentCoinsAmount <= 0) {
        OnClickWatchVideo();
        return;
    }
    _currentLerpRotationTime = 0;
    _sectorsAngles = {10, 60, 120, 180, 240};
    // The 5 is the number of stops in the list above and has to change with it.
    float picked = _sectorsAngles[static_cast<size_t>(engine::Random::Range(0, 5))];
    _isStarted = true;
    // Kept before the charge so that the count-up runs from the old balance to the new one.
    PreviousCoinsAmount = CurrentCoinsAmount;
    // A last coin short of the cost still buys a turn and leaves nothing owed, so every coin a
    // video or the daily reward brings is worth one turn.
    CurrentCoinsAmount = std::max(0, CurrentCoinsAmount - TurnCost);
    // Negative, so the angle falls during the turn. The full turns add distance before the picked
    // stop is reached.
    _finalAngle = -(picked + kFullTurns);
    if (CoinsDeltaText) {
        SetShown(CoinsDeltaText.Get(), true);
        CoinsDeltaText->text = "-" + std::to_string(TurnCost);
    }
    StartCoroutine(HideCoinsDeltaAfter(kCoinsDeltaSeconds));
    StartCountUp();
}

// The markers, the turn button and the count are refreshed every frame, turning or not; the rest
// runs only during a turn.
void Spin::Update() {
    ShowBalanceMarkers();
    ShowTurnButton();
    Checknumberofspins();
    if (!_isStarted) return;
    LockPopupButtons(true);
    _currentLerpRotationTime += engine::Time::DeltaTime();
    // FinishTurn sets the time back to exactly kTurnSeconds, so the easing below ends at 1 and the
    // wheel lands on _finalAngle. At 1 the start angle no longer matters, which is why FinishTurn
    // may already have replaced it.
    if (_currentLerpRotationTime > kTurnSeconds) FinishTurn();
    // The wheel slows into its stop rather than halting at full speed.
    float eased = engine::Ease(engine::EaseType::EaseOutQuart, engine::Mathf::Clamp01(_currentLerpRotationTime / kTurnSeconds));
    // At half the time the easing stands at 1 - 0.5^4, so about 94% of the way is done.
    if (Circle) Circle->transform.SetLocalEulerAngles({0, 0, engine::Mathf::LerpUnclamped(_startAngle, _finalAngle, eased)});
}

void Spin::FinishTurn() {
    _currentLerpRotationTime = kTurnSeconds;
    _isStarted = false;
    // The next turn starts from where this one stopped, the full turns dropped.
    _startAngle = ReducedAngle(_finalAngle);
    // The prize is looked up from the reduced angle, so the line above has to run first.
    RewardCoins(PrizeAt(_startAngle));
    StartCoroutine(HideCoinsDeltaAfter(kCoinsDeltaSeconds));
}

void Spin::ShowBalanceMarkers() {
    // One of the two markers shows at a time: the video picture at zero coins, the free spin text
    // otherwise.
    bool spent = CurrentCoinsAmount <= 0;
    SetShown(watchimage.Get(), spent);
    SetShown(freespintext.Get(), !spent);
}

void Spin::ShowTurnButton() {
    if (!TurnButton) return;
    auto* image = TurnButton->GetComponent<engine::Image>();
    if (_isStarted) {
        TurnButton->gameObject().SetActive(false);
        if (image) image->color.a = 0.5f;
        if (SoundControl::_instance) SoundControl::_instance->PlaySpinSound(audioSource.Get(), SoundControl::_instance->spinsound);
        return;
    }
    // Keeps the turn button hidden for as long as the popup is up, so no turn starts behind it.
    bool popupShown = spinrewardpopup && spinrewardpopup->ActiveSelf();
    TurnButton->gameObject().SetActive(!popupShown);
    if (image) image->color.a = 1.0f;
}

// Update locks these on every frame of a turn; the popup's opening and its closing both unlock
// them.
void Spin::LockPopupButtons(bool locked) {
    SetInteractable(watchvideo, !locked);
    SetInteractable(nothanks, !locked);
}

void Spin::Checknumberofspins() {
    if (CurrentCoinsAmount <= 0 || _isStarted) {
        SetShown(remaingspintext.Get(), false);
        SetText(numberofreamingwords, Localized("Free Spin Over"));
        return;
    }
    // With a cost of 2, 5 coins give (5 + 1) / 2 = 3 turns, just as TurnWheel takes them: 5, 3, 1,
    // 0. A cost of zero or less skips the division and shows the coins themselves.
    SetShown(remaingspintext.Get(), true);
    // Each started cost's worth of coins is one turn, the last one short of the cost included.
    int32_t turns = TurnCost > 0 ? (CurrentCoinsAmount + TurnCost - 1) / TurnCost : CurrentCoinsAmount;
    SetText(remaingspintext, std::to_string(turns));
    SetText(numberofreamingwords, Localized("No of Spins remaining :"));
}

// ---------------------------------------------------------------- the prize

void Spin::RewardCoins(int32_t prize) {
    SetText(cashearned, std::to_string(prize));
    int32_t wallet = PlayerPrefs::GetInt(kCash, 0) + prize;
    // Paid here and not when the popup opens, so the prize doesn't depend on the popup being
    // reached.
    PlayerPrefs::SetInt(kCash, wallet);
    if (UI_Handler* ui = UI_Handler::_instance) {
        // The interface's copy and its labels get the same new total, or they would show the old
        // cash.
        ui->mi_TotalGainCash = wallet;
        for (const auto& t : ui->_TotalGainCash) SetText(t, std::to_string(wallet));
    }
    Invoke("Spinfinishedinvoke", kFinishDelay);
    StartCountUp();
}

void Spin::Spinfinishedinvoke() {
    if (SoundControl::_instance) SoundControl::_instance->PlaySpinSoundFinish(audioSource.Get(), SoundControl::_instance->spinfinish);
    SetVisible(spinrewardpopup, true);
    // Locked while the wheel turned; the popup's own buttons are the way out of it.
    LockPopupButtons(false);
    if (ribbon) {
        ribbon->gameObject().SetActive(true);
        ribbon->Play();
    }
    // Hides the button at once; from the next Update on, ShowTurnButton keeps it hidden because
    // the popup is active.
    SetShown(TurnButton.Get(), false);
    if (congrts) GrowIn(*congrts, kCongratsDelay, kCongratsSeconds);
}

void Spin::OnClickCloseSpinOpoup() {
    // Clears the mark that spinwatchvideo sets. The prize is already in the wallet, so closing
    // pays nothing.
    if (DailyReward::dailyReward) DailyReward::dailyReward->isduetowatchvideo = false;
    if (ribbon) ribbon->gameObject().SetActive(false);
    LockPopupButtons(false);
    if (SoundControl::_instance) SoundControl::_instance->PlayButtonClickSound();
    if (Circle) Circle->transform.SetLocalRotation(engine::Quaternion::Identity());
    // The face is back at its rest, so the next turn starts from there.
    _startAngle = 0;
    SetVisible(spinrewardpopup, false);
    SetVisible(spinparent, true);
}

// ---------------------------------------------------------------- coins

void Spin::OnClickWatchVideo() {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    // The video may end after the wheel is gone, so the callback holds a Ref and tests it before
    // use. The watched event is recorded either way.
    engine::Ref<Spin> self(this);
    ads->ShowRewardedVideo([self] {
        SessionEvents::RewardedVideoWatched(SessionEvents::kVideoSpinWheel, false);
        if (Spin* wheel = self.Get()) wheel->spinwatchvideo();
    });
}

// Reached from this wheel's own video callback and from the bridge's event; each call is worth one
// coin.
void Spin::spinwatchvideo() {
    if (DailyReward::dailyReward) DailyReward::dailyReward->isduetowatchvideo = true;
    AddCoin();
}

void Spin::AddCoin() {
    // Set before the increment so the text counts up from the old balance; a count still running
    // is cut short by StartCountUp.
    PreviousCoinsAmount = CurrentCoinsAmount;
    ++CurrentCoinsAmount;
    StartCountUp();
}

void Spin::StartCountUp() {
    // Two counts at once would write different numbers into the same text.
    StopCoroutine(countUp_);
    countUp_ = StartCoroutine(CountUp());
}

engine::Routine Spin::CountUp() {
    for (float elapsed = 0; elapsed < kCountUpSeconds; elapsed += engine::Time::DeltaTime()) {
        // The factor 2 is 1 / kCountUpSeconds, so the two change together. Going from 4 to 8
        // coins, the text shows 6 after 0.25 seconds.
        float shown = engine::Mathf::Lerp(static_cast<float>(PreviousCoinsAmount), static_cast<float>(CurrentCoinsAmount),
                                          2 * elapsed);
        SetText(CurrentCoinsText, std::to_string(engine::Mathf::FloorToInt(shown)));
        co_await engine::WaitForEndOfFrame{};
    }
    // The last frame of the loop can fall short of the end, so the exact balance is written once
    // more.
    PreviousCoinsAmount = CurrentCoinsAmount;
    SetText(CurrentCoinsText, std::to_string(CurrentCoinsAmount));
}

engine::Routine Spin::HideCoinsDeltaAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    SetShown(CoinsDeltaText.Get(), false);
}

// Closebuttonactive and Spinfinishedinvoke are also started by name through Invoke, so a rename
// has to reach those strings too.
void Spin::Reflect(engine::TypeBuilder<Spin>& t) {
    t.Field("TurnCost", &Spin::TurnCost)
        .Field("CurrentCoinsAmount", &Spin::CurrentCoinsAmount)
        .Field("TurnButton", &Spin::TurnButton)
        .Field("Circle", &Spin::Circle)
        .Field("CoinsDeltaText", &Spin::CoinsDeltaText)
        .Field("CurrentCoinsText", &Spin::CurrentCoinsText)
        .Field("cashearned", &Spin::cashearned)
        .Field("spinrewardpopup", &Spin::spinrewardpopup)
        .Field("congrts", &Spin::congrts)
        .Field("ribbon", &Spin::ribbon)
        .Field("spinparent", &Spin::spinparent)
        .Field("nothanks", &Spin::nothanks)
        .Field("watchvideo", &Spin::watchvideo)
        .Field("closeobject", &Spin::closeobject)
        .Field("remaingspintext", &Spin::remaingspintext)
        .Field("numberofreamingwords", &Spin::numberofreamingwords)
        .Field("watchimage", &Spin::watchimage)
        .Field("freespintext", &Spin::freespintext)
        .Field("audioSource", &Spin::audioSource)
        .Method("TurnWheel", &Spin::TurnWheel)
        .Method("OnClickWatchVideo", &Spin::OnClickWatchVideo)
        .Method("spinwatchvideo", &Spin::spinwatchvideo)
        .Method("OnClickCloseSpinOpoup", &Spin::OnClickCloseSpinOpoup)
        .Method("Checknumberofspins", &Spin::Checknumberofspins)
        .Method("Closebuttonactive", &Spin::Closebuttonactive)
        .Method("Closebuttonfalse", &Spin::Closebuttonfalse)
        .Method("Spinfinishedinvoke", &Spin::Spinfinishedinvoke);
}
