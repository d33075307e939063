#pragma once
// The wheel's free coin a day: ready at once the first time; claimed, it counts down a
// designer-set time measured against the time service, and is ready again when the
// countdown has run out (confirmed with the service) or on a later service day. Each time it
// becomes ready it pays the wheel one coin, once.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Spin;

class DailyReward : public engine::Component {
public:
    static inline DailyReward* dailyReward = nullptr;
    // Set while the coin was just paid for a watched video; marked so a claim waits.
    bool isduetowatchvideo = false;

    engine::Ref<engine::Button> timerButton;
    engine::Ref<engine::Image> _progress;
    int32_t hours = 24;
    int32_t minutes = 0;
    int32_t seconds = 0;
    bool _timerComplete = false;
    bool _timerIsReady = false;
    int _startTime = 0;      // seconds of the day the countdown began
    int _endTime = 0;        // the countdown's length in seconds
    int _remainingTime = 0;  // seconds left at the last check
    float _value = 1.0f;
    int32_t RewardToEarn = 1;
    engine::Ref<Spin> spin;

    void Awake() override;
    // The interface outlives the menu's loads: each opening of the wheel checks the coin.
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    void Onstartcheck();
    void rewardClicked();

    static void Reflect(engine::TypeBuilder<DailyReward>& t);

private:
    engine::Routine TimeCheck();
    void UpdateTimer();
    void Configure();
    void MakeReady();
    void SetButton(bool interactable);
    void ShowFill();
};
