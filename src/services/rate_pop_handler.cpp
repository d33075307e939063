/*
 * Switches the rating card on after a level, if PluginManager says an offer is due, and reports
 * whether it did.
 */
#include "services/rate_pop_handler.h"

#include "services/plugin_manager.h"

void RatePopHandler::Awake() {
    if (!Instance) Instance = this;
}

void RatePopHandler::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool RatePopHandler::ShowRatePopUp(int levelNumber) {
    if (!RatePopObj || !PluginManager::RateOfferDue(levelNumber)) return false;
    // A card without a parent is shown on its own.
    if (engine::Transform* backdrop = RatePopObj->transform.Parent()) backdrop->gameObject().SetActive(true);
    RatePopObj->SetActive(true);
    return true;
}

void RatePopHandler::Reflect(engine::TypeBuilder<RatePopHandler>& t) { t.Field("RatePopObj", &RatePopHandler::RatePopObj); }
