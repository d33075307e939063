#pragma once
// The rate dialog's five stars and its two answers: fewer than four stars chosen shows the
// thank-you button, four or five the rate button. Opening it clears the stars. (The store page
// and the thanks toast behind the buttons are the dialog's own handlers, bound in the scene.)

#include <vector>

#include "platform/core/core.h"

class RatePopUp_Vantry : public engine::Component {
public:
    // 0 when the dialog opens, else the stars chosen (1-5).
    int32_t selectedStars = 0;
    // The five stars in order; each one's first child is its lit mark.
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::GameObject> RateButton;
    engine::Ref<engine::GameObject> ThankYouButton;

    void EnableRate();
    void EnableThankYou();
    // Lights the marks of the first selectedStars stars and puts out the others.
    void ShowStars();

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<RatePopUp_Vantry>& t);
};
