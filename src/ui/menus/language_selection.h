#pragma once
// The language page: one button per language under `Board`, in the translation table's order,
// the current one highlighted. It answers the back key itself while it shows.

#include <string>

#include "platform/core/core.h"
#include "services/bridge/stack_manager.h"

class LanguageSelection : public engine::Component {
public:
    engine::Ref<engine::GameObject> Board;
    std::string normaltx, hilighttx;  // the buttons' sprites: normal and highlighted
    // The page's record on the back key's page stack.
    ::CallMethod callMethod;

    // Bound to the language buttons.
    void OnLanguageSelect(int indx);
    // Bound to the close button, and what the back key does while the page shows.
    void OnCloseClick();

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<LanguageSelection>& t);

private:
    void Highlight();
};
