#pragma once
// A reward popup's close button comes 3 seconds after each showing of the popup, so the reward
// is seen before it can be waved away; hiding the popup hides the button again.

#include "platform/core/core.h"

class Rewardbutton : public engine::Component {
public:
    static constexpr float kCloseDelay = 3.0f;
    engine::Ref<engine::GameObject> rewardclose;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<Rewardbutton>& t);

private:
    // A routine, not a delayed call: it ends with the popup, so a quick hide and show starts
    // the wait again instead of keeping the first one's.
    engine::Routine ShowCloseLater();
};
