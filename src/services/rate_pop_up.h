#pragma once
// The five-star rating card: fewer than four stars chosen shows the thank-you button, four or
// five the rate button. Opening it clears the stars and shows the later button only where the
// configuration asks for one. Either answer marks the player as rated; after a won level the
// answers go on to the level-complete panel, the rate button by way of the store.

#include <vector>

#include "platform/core/core.h"

class RatePopUp_Vantry : public engine::Component {
public:
    // The fewest stars that lead on to the store; fewer get the thank-you.
    static constexpr int kGoodRating = 4;
    // 0 when the card opens, else the stars chosen (1-5).
    int32_t selectedStars = 0;
    // The five stars in order; each one's first child is its lit mark.
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::GameObject> RateButton;
    engine::Ref<engine::GameObject> ThankYouButton;
    engine::Ref<engine::GameObject> LaterButton;

    void EnableRate();
    void EnableThankYou();
    // Lights the marks of the first selectedStars stars and puts out the others.
    void ShowStars();

    // `obj` is the popup the button closes; the scene's buttons close this card's object.
    void RateButtonClicked(engine::GameObject* obj);
    void ThankYouButtonClicked(engine::GameObject* obj);
    void CloseButton(engine::GameObject* obj);
    void RateButtonClicked() { RateButtonClicked(&gameObject()); }
    void ThankYouButtonClicked() { ThankYouButtonClicked(&gameObject()); }
    void CloseButton() { CloseButton(&gameObject()); }

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<RatePopUp_Vantry>& t);
};
