/*
 * Runs the rating card from opening to answer. When the card is enabled, its stars go out and the
 * later button is set from the loaded configuration. Each answer closes the object it is given,
 * reports an event and raises OnCompleteAdLevelDone, so the level flow moves on whichever button
 * was pressed. Only the rate and thank-you answers also call SetRated.
 */
#include "services/rate_pop_up.h"

#include "services/plugin_manager.h"
#include "services/server_data_handler.h"

namespace {

// A reference left unset in the scene is skipped, so a card may lack any of these parts.
void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void Close(engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
}

void Report(const char* event) {
    if (PluginManager::Instance) PluginManager::Instance->SetReachedPage(event);
}

// The level-complete panel in place of the popup, as after the level's advert.
void ContinueLevelComplete() { PluginManager::OnCompleteAdLevelDone.Raise(); }

}  // namespace

void RatePopUp_Vantry::EnableRate() {
    Show(ThankYouButton, false);
    Show(RateButton, true);
}

void RatePopUp_Vantry::EnableThankYou() {
    Show(RateButton, false);
    Show(ThankYouButton, true);
}

// With selectedStars at 3, indexes 0 to 2 are lit and 3 and 4 go dark. An unset star or a missing
// mark is passed over.
void RatePopUp_Vantry::ShowStars() {
    for (size_t i = 0; i < Stars.size(); ++i) {
        engine::GameObject* star = Stars[i].Get();
        engine::Transform* mark = star ? star->transform.GetChild(0) : nullptr;
        if (mark) mark->gameObject().SetActive(static_cast<int>(i) < selectedStars);
    }
}

void RatePopUp_Vantry::RateButtonClicked(engine::GameObject* obj) {
    Close(obj);
    PluginManager::SetRated();
    Report("New_RatePop_Rate_Button_Clicked");
    if (PluginManager::Instance) PluginManager::Instance->RateUS();
    ContinueLevelComplete();
    Report("New_RatePop_Thankyou_Button_Clicked");
}

void RatePopUp_Vantry::ThankYouButtonClicked(engine::GameObject* obj) {
    Close(obj);
    PluginManager::SetRated();
    if (PluginManager::Instance) PluginManager::Instance->ShowToast("Thank You for Your Feedback");
    ContinueLevelComplete();
    Report("New_RatePop_Thankyou_Button_Clicked");
}

// Not rated: the offer comes again at the next level the configuration names. The level goes
// on to its panel all the same, or the player would be left with no page at all.
void RatePopUp_Vantry::CloseButton(engine::GameObject* obj) {
    Close(obj);
    Report("New_RatePop_later_Button_Clicked");
    ContinueLevelComplete();
}

void RatePopUp_Vantry::OnEnable() {
    const ServerDataHandler* documents = ServerDataHandler::Loaded();
    // Until the documents are loaded the later button stays hidden.
    Show(LaterButton, documents && documents->BaseData.RatePopUp.isNotNowButton);
    // Cleared before ShowStars, which reads it; otherwise the previous choice would still be lit.
    selectedStars = 0;
    ShowStars();
}

// The three click methods are overloaded, so the casts pick the form without arguments, which
// closes the card's own object.
void RatePopUp_Vantry::Reflect(engine::TypeBuilder<RatePopUp_Vantry>& t) {
    using Self = RatePopUp_Vantry;
    t.Field("selectedStars", &Self::selectedStars)
        .Field("Stars", &Self::Stars)
        .Field("RateButton", &Self::RateButton)
        .Field("ThankYouButton", &Self::ThankYouButton)
        .Field("LaterButton", &Self::LaterButton)
        .Method("EnableRate", &Self::EnableRate)
        .Method("EnableThankYou", &Self::EnableThankYou)
        .Method("RateButtonClicked", static_cast<void (Self::*)()>(&Self::RateButtonClicked))
        .Method("ThankYouButtonClicked", static_cast<void (Self::*)()>(&Self::ThankYouButtonClicked))
        .Method("CloseButton", static_cast<void (Self::*)()>(&Self::CloseButton));
}
