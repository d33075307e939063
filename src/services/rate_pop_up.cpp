#include "services/rate_pop_up.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace

void RatePopUp_Vantry::EnableRate() {
    Show(ThankYouButton, false);
    Show(RateButton, true);
}

void RatePopUp_Vantry::EnableThankYou() {
    Show(RateButton, false);
    Show(ThankYouButton, true);
}

void RatePopUp_Vantry::ShowStars() {
    for (size_t i = 0; i < Stars.size(); ++i) {
        engine::GameObject* star = Stars[i].Get();
        engine::Transform* mark = star ? star->transform.GetChild(0) : nullptr;
        if (mark) mark->gameObject().SetActive(static_cast<int>(i) < selectedStars);
    }
}

void RatePopUp_Vantry::OnEnable() {
    selectedStars = 0;
    ShowStars();
}

void RatePopUp_Vantry::Reflect(engine::TypeBuilder<RatePopUp_Vantry>& t) {
    t.Field("selectedStars", &RatePopUp_Vantry::selectedStars)
        .Field("Stars", &RatePopUp_Vantry::Stars)
        .Field("RateButton", &RatePopUp_Vantry::RateButton)
        .Field("ThankYouButton", &RatePopUp_Vantry::ThankYouButton)
        .Method("EnableRate", &RatePopUp_Vantry::EnableRate)
        .Method("EnableThankYou", &RatePopUp_Vantry::EnableThankYou);
}
