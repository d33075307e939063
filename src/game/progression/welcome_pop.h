#pragma once
// The one-time welcome popup: it grows in, its continue button a second later, and
// continuing grants the starting bonus once.

#include "platform/core/core.h"

class welcome_Pop : public engine::Component {
public:
    static constexpr int kWelcomeBonus = 1000;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> continue_Btn;

    void Start() override;
    void continueBtn();
    void ShowContinue();

    static void Reflect(engine::TypeBuilder<welcome_Pop>& t);
};
