/*
 * Holds the chosen star count between two presses: Rate1 stores it and reveals the confirm button,
 * then Ratebtnz reads it. Confirming runs the rate-closing routine for any count, but only a good
 * rating also deactivates this object.
 */
#include "ui/menus/rate_script.h"

#include <algorithm>

#include "game/play/ui_handler.h"
#include "game/play/visibility.h"
#include "services/rate_pop_up.h"

void rateScript::Rate1(int j) {
    SetVisible(ratebtn, true);
    // Keeps the count within the list: with five stars, 7 lights all five and 0 lights none.
    j = std::clamp(j, 0, static_cast<int>(Ratestars.size()));
    for (size_t i = 0; i < Ratestars.size(); ++i) SetVisible(Ratestars[i], static_cast<int>(i) < j);
    count = j;
}

void rateScript::Ratebtnz() {
    const bool good = count >= RatePopUp_Vantry::kGoodRating;
    engine::Debug::Log(good ? "rating" : "rating closed");
    if (UI_Handler::_instance) UI_Handler::_instance->rateclosingFun();
    if (good) gameObject().SetActive(false);
}

void rateScript::Reflect(engine::TypeBuilder<rateScript>& t) {
    t.Field("Ratestars", &rateScript::Ratestars)
        .Field("ratebtn", &rateScript::ratebtn)
        .Field("count", &rateScript::count)
        .Method("Rate1", &rateScript::Rate1)
        .Method("Ratebtnz", &rateScript::Ratebtnz);
}
