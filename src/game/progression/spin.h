#pragma once
// The spin wheel over the gun page: a turn costs wheel coins, turns the wheel for five seconds
// to one of five stops and pays that stop's cash prize into the wallet. With no coins left the
// turn button offers a rewarded video for one more coin.

#include <array>
#include <cstdint>

#include "platform/audio/audio.h"
#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class Spin : public engine::Component {
public:
    static inline Spin* instance = nullptr;

    static constexpr float kTurnSeconds = 5.0f;
    static constexpr float kFullTurns = 1800.0f;

    bool _isStarted = false;
    std::array<float, 5> _sectorsAngles{10, 60, 120, 180, 240};
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
    int32_t TurnCost = 300;
    // Lives as long as the interface, which outlives every level: it is not refilled by the
    // menu's reloads, or each level would bring free turns.
    int32_t CurrentCoinsAmount = 1000;
    int32_t PreviousCoinsAmount = 0;

    engine::Ref<engine::Button> TurnButton;
    engine::Ref<engine::GameObject> Circle;
    engine::Ref<engine::Text> CoinsDeltaText, CurrentCoinsText, cashearned;
    engine::Ref<engine::GameObject> spinrewardpopup, congrts, spinparent;
    engine::Ref<engine::ParticleSystem> ribbon;
    engine::Ref<engine::Button> nothanks, watchvideo;
    engine::Ref<engine::GameObject> closeobject;
    engine::Ref<engine::Text> remaingspintext, numberofreamingwords;
    engine::Ref<engine::Image> watchimage;
    engine::Ref<engine::Text> freespintext;
    engine::Ref<engine::AudioSource> audioSource;

    // The stop angle reduced to −360 … 360, keeping its sign (−1810 gives −10).
    static float ReducedAngle(float angle);
    // The cash the wheel's face pays at a reduced stop angle, by its whole degrees.
    static int32_t PrizeAt(float reducedAngle);

    // Bound to the turn button.
    void TurnWheel();
    void OnClickWatchVideo();
    // A watched video's reward: one more coin.
    void spinwatchvideo();
    // One more coin, as a watched video or the daily reward gives.
    void AddCoin();
    // Bound to the reward popup's close button.
    void OnClickCloseSpinOpoup();
    void Checknumberofspins();
    void Closebuttonactive();
    void Closebuttonfalse();
    void RewardCoins(int32_t prize);
    void Spinfinishedinvoke();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Spin>& t);

private:
    void FinishTurn();
    void ShowBalanceMarkers();
    void ShowTurnButton();
    void LockPopupButtons(bool locked);
    void StartCountUp();
    engine::Routine CountUp();
    engine::Routine HideCoinsDeltaAfter(float seconds);
    engine::RoutineHandle countUp_;
};
