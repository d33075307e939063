#pragma once
// A banner of the menu popups that hides itself 2.5 seconds after it shows, then closes the
// page it belongs to.

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class InvokeTimeObject : public engine::Component {
public:
    enum class WhichPage : int32_t { NONE = 0, SPINPAGE = 1, UNLOCKONEGUN = 2 };

    engine::Ref<engine::GameObject> ribbon;
    engine::Ref<engine::Image> transparentspin;
    WhichPage whichPage = WhichPage::NONE;

    void OnEnable() override;
    void SetActiveObjectFalse();
    void Pagefunc(WhichPage page);

    static void Reflect(engine::TypeBuilder<InvokeTimeObject>& t);
};
