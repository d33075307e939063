// The scoring part's rating offer after a won level.

#include <algorithm>

#include "audio/sound_control.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "services/plugin_manager.h"
#include "services/rate_pop_handler.h"

using engine::GameObject;

bool UIManager::OfferRating() {
    const int level = SelectedLevel();
    RatePopHandler* rating = RatePopHandler::Instance;
    if (!rating) {
        if (PluginManager::Instance) PluginManager::Instance->ShowRatePopUp(level);
        return false;
    }
    if (!rating->ShowRatePopUp(level)) return false;
    GameObject* card = rating->RatePopObj.Get();
    // The card's answers close the current popup on their way to the panel: it must be this one.
    const auto at = std::find_if(unlockpopups.begin(), unlockpopups.end(),
                                 [card](const engine::Ref<GameObject>& p) { return p.Get() == card; });
    if (at != unlockpopups.end()) whichpopup = static_cast<int32_t>(at - unlockpopups.begin());
    else engine::Debug::LogError("UIManager: the rating card is not one of the after-level popups");
    HideWellDonePage();
    if (UI_Handler::_instance) UI_Handler::_instance->currentPanel.Reset(card);
    if (SoundControl::_instance) SoundControl::_instance->PlayLevelPopupSound();
    return true;
}
