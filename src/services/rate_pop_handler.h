#pragma once
// Offers the five-star rating card after the levels the configuration names, until the player
// has rated.

#include "platform/core/core.h"

class RatePopHandler : public engine::Component {
public:
    static inline RatePopHandler* Instance = nullptr;

    // The card, inside its backdrop.
    engine::Ref<engine::GameObject> RatePopObj;

    // Shows the card and its backdrop when the level qualifies; true when it did.
    bool ShowRatePopUp(int levelNumber);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<RatePopHandler>& t);
};
