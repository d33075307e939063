/*
 * Hides the close button on enable and on disable, and starts a fresh kCloseDelay wait at each
 * enable before showing it.
 */
#include "ui/menus/reward_button.h"

#include "game/play/visibility.h"

void Rewardbutton::OnEnable() {
    SetVisible(rewardclose, false);
    StartCoroutine(ShowCloseLater());
}

void Rewardbutton::OnDisable() { SetVisible(rewardclose, false); }

engine::Routine Rewardbutton::ShowCloseLater() {
    co_await engine::WaitForSeconds{kCloseDelay};
    SetVisible(rewardclose, true);
}

void Rewardbutton::Reflect(engine::TypeBuilder<Rewardbutton>& t) { t.Field("rewardclose", &Rewardbutton::rewardclose); }
