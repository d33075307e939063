/*
 * Runs a ready-or-counting cycle from two saved values, the claim's time of day and its date. With
 * no claim saved, a check goes straight to ready; otherwise it turns the button off, waits for the
 * time service, then compares days and seconds. Becoming ready pays the coin, while the claim
 * press only starts the next countdown. Between checks Update just drains the fill, and at zero it
 * asks the service again instead of paying.
 */
#include "game/progression/daily_reward.h"

#include <algorithm>

#include "game/progression/spin.h"
#include "game/progression/time_manager.h"
#include "platform/prefs/prefs.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Empty until the first claim, then kStandby, then the service's time of day when the countdown
// began; kDate holds the matching day.
constexpr const char* kTimer = "_timer";
constexpr const char* kDate = "_date";
constexpr const char* kStandby = "Standby";
// Set when the coin of the current ready spell was paid, so a menu reload does not pay again.
constexpr const char* kCoinPaid = "_dailyCoinPaid";

}  // namespace

void DailyReward::Awake() {
    if (!dailyReward) dailyReward = this;
}

void DailyReward::OnEnable() { Onstartcheck(); }

void DailyReward::OnDestroy() {
    if (dailyReward == this) dailyReward = nullptr;
}

void DailyReward::Onstartcheck() {
    if (PlayerPrefs::GetString(kTimer).empty()) {
        Debug::Log("==> Enableing button");
        MakeReady();
        return;
    }
    SetButton(false);
    StartCoroutine(TimeCheck());
}

void DailyReward::rewardClicked() {
    if (isduetowatchvideo) return;
    Debug::Log("==> Claim Button Clicked");
    Debug::Log("YOU EARN " + std::to_string(RewardToEarn) + " REWARDS");
    // The claim is saved before the service answers. If no time comes back, the mark stays and the
    // countdown begins at the next check that gets one.
    PlayerPrefs::SetString(kTimer, kStandby);
    // Makes the next ready spell payable; otherwise MakeReady would enable the button without a
    // coin.
    PlayerPrefs::SetInt(kCoinPaid, 0);
    StartCoroutine(TimeCheck());
}

engine::Routine DailyReward::TimeCheck() {
    SetButton(false);
    Debug::Log("==> Checking for new time");
    TimeManager* clock = TimeManager::sharedInstance;
    if (!clock) co_return;
    co_await clock->getTime();
    // No answer, or not the service's form: the check has no result and the button stays off.
    if (!clock->LastFetchGaveTime()) co_return;
    UpdateTimer();
    Debug::Log("==> Time check complete!");
}

void DailyReward::UpdateTimer() {
    const TimeManager* clock = TimeManager::sharedInstance;
    const std::string timer = PlayerPrefs::GetString(kTimer);
    if (timer == kStandby) {
        PlayerPrefs::SetString(kTimer, clock->getCurrentTimeNow());
        PlayerPrefs::SetInt(kDate, clock->getCurrentDateNow());
        Debug::Log("Day had passed - configuring now");
        Configure();
    } else if (!timer.empty()) {
        // Compared as days, not as the joined numbers, which would not order across a month or a year.
        ServiceDay today, stored;
        const bool known = DayOfDateNumber(clock->getCurrentDateNow(), today) &&
                           DayOfDateNumber(PlayerPrefs::GetInt(kDate), stored);
        if (known && today > stored) {
            Debug::Log("Day has passed");
            MakeReady();
        } else if (known && today == stored) {
            Debug::Log("Same Day - configuring now");
            Configure();
        } else {
            // An unreadable date, or a stored day later than today, ends here: nothing is saved
            // and the button stays off, as TimeCheck left it.
            Debug::Log("error with date");
        }
    } else {
        Debug::Log("Day had passed - configuring now");
        Configure();
    }
}

// Measures the countdown within one service day. For a length of 1 hour, started at second 36000
// and checked at 36900, elapsed is 900, _remainingTime 2700 and _value 0.75. With the default 24
// hours, elapsed stays below 86400 on the same day, so readiness then comes from the day
// comparison in UpdateTimer.
void DailyReward::Configure() {
    const TimeManager* clock = TimeManager::sharedInstance;
    _startTime = std::max(0, SecondsOfTimeOfDay(PlayerPrefs::GetString(kTimer)));
    _endTime = std::max(0, hours * 3600 + minutes * 60 + seconds);
    // A clock moved back counts as no time passed.
    const int elapsed = std::max(0, SecondsOfTimeOfDay(clock->getCurrentTimeNow()) - _startTime);
    _remainingTime = _endTime - elapsed;
    _value = _endTime > 0 ? std::clamp(static_cast<float>(_remainingTime) / static_cast<float>(_endTime), 0.0f, 1.0f)
                          : 0.0f;
    ShowFill();
    if (elapsed >= _endTime) {
        _timerComplete = true;
        MakeReady();
    } else {
        _timerComplete = false;
        SetButton(false);
        _timerIsReady = true;
    }
}

void DailyReward::Update() {
    if (!_timerIsReady || _timerComplete || PlayerPrefs::GetString(kTimer).empty() || _endTime <= 0) return;
    _value -= engine::Time::DeltaTime() / static_cast<float>(_endTime);
    ShowFill();
    if (_value <= 0.0f) {
        Debug::Log("==> Validating time to make sure no speed hack!");
        StartCoroutine(TimeCheck());
        // Keeps Update from asking again each frame; Configure clears it when the service says
        // time is left.
        _timerComplete = true;
    }
}

// The paid mark is set only together with a coin, so without a spin assigned the coin stays due
// for a later call.
void DailyReward::MakeReady() {
    if (PlayerPrefs::GetInt(kCoinPaid) == 0 && spin) {
        PlayerPrefs::SetInt(kCoinPaid, 1);
        spin->AddCoin();
    }
    SetButton(true);
}

void DailyReward::SetButton(bool interactable) {
    if (timerButton) timerButton->interactable = interactable;
}

void DailyReward::ShowFill() {
    if (_progress) _progress->SetFillAmount(_value);
}

void DailyReward::Reflect(engine::TypeBuilder<DailyReward>& t) {
    t.Field("timerButton", &DailyReward::timerButton)
        .Field("_progress", &DailyReward::_progress)
        .Field("hours", &DailyReward::hours)
        .Field("minutes", &DailyReward::minutes)
        .Field("seconds", &DailyReward::seconds)
        .Field("RewardToEarn", &DailyReward::RewardToEarn)
        .Field("spin", &DailyReward::spin)
        .Method("Onstartcheck", &DailyReward::Onstartcheck)
        .Method("rewardClicked", &DailyReward::rewardClicked);
}
