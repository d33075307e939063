#pragma once
// The menu's popups: sharing the game, the rate popup, the free-gun reward and its video. The
// handlers are bound to the popups' buttons in the menu scene.
//
// A gun a popup hands out is granted the way the gun page owns a bought gun (its Guninfo), so
// it shows as owned and can be chosen; with no gun page to grant it through, the popup says
// nothing was given.

#include <string>

#include "platform/core/core.h"

class Guninfo;

class PopsManager : public engine::Component {
public:
    static inline PopsManager* inst = nullptr;
    // The share message: the game's title and its store page (this app's, when left empty).
    static inline std::string subject = "Steady Aim";
    static inline std::string body;
    // The rifle list's place of the gun each popup gives ("UnlckGuns_Sniper2", "UnlckGuns_Sniper3").
    static constexpr int kUnlockPopGun = 1, kRateCloseGun = 2;
    static constexpr int kRateCloseLevel = 3;

    engine::Ref<engine::GameObject> rewardPop, SharePop, CompPop, RatePop, Effectz;

    void ShareBtn();
    void sharenormal();
    void ShareClose();
    void watchvid();
    void Rate_Btn();
    void RateClose();
    void yesbtn();
    void nothanks();
    void Unlockedgunpop();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<PopsManager>& t);

private:
    // Owns rifle `index` through the gun page and stores its "UnlckGuns_Sniper" key; false
    // when there is no such gun to own.
    static bool GrantRifle(int index);
    static void Share(const std::string& packageName);
    static void RateClosing();
};
