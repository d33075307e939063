#pragma once
// The spin wheel over the gun page. Here: closing its reward popup; the wheel itself comes
// with the spin wheel's own work.

#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class Spin : public engine::Component {
public:
    static inline Spin* instance = nullptr;

    int32_t CurrentCoinsAmount = 1000;  // the wheel coin balance
    engine::Ref<engine::Button> TurnButton;
    engine::Ref<engine::GameObject> spinrewardpopup;
    engine::Ref<engine::ParticleSystem> ribbon;

    // Bound to the reward popup's close button.
    void OnClickCloseSpinOpoup();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Spin>& t);
};
