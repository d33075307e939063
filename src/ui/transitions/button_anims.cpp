/*
 * Plays or reverses the animations of a page's elements together, along with an optional backdrop.
 * The elements are gathered once, by whichever comes first of Start, CallAllAnims and ReverseAll,
 * and kept in _buttons.
 */
#include "ui/transitions/button_anims.h"

#include "platform/ui/ui.h"

void ButtonAnims::OnEnable() { firstTime = true; }

void ButtonAnims::Start() { CollectButtons(); }

// A page opened in the frame it first wakes plays before its first frame, so it collects then.
void ButtonAnims::CollectButtons() {
    if (collected_) return;
    collected_ = true;
    // Inactive children are included. Elements added after this point are not picked up, since
    // collected_ is not reset here.
    for (MoveUIBase* element : GetComponentsInChildren<MoveUIBase>(true)) _buttons.emplace_back(element);
}

void ButtonAnims::ShowBackdrop(bool shown) {
    if (!blackScreen || !_blackTexture) return;
    // Switches the image component rather than its object, so the object's active state is
    // unchanged.
    if (auto* image = _blackTexture->GetComponent<engine::Image>()) image->SetEnabled(shown);
}

void ButtonAnims::CallAllAnims() {
    CollectButtons();
    ShowBackdrop(true);
    for (const auto& element : _buttons)
        if (MoveUIBase* e = element.Get()) e->CallStart();
}

void ButtonAnims::ReverseAll() {
    CollectButtons();
    ShowBackdrop(false);
    for (const auto& element : _buttons)
        if (MoveUIBase* e = element.Get()) e->Reverse();
}

void ButtonAnims::Reflect(engine::TypeBuilder<ButtonAnims>& t) {
    t.Field("blackScreen", &ButtonAnims::blackScreen)
        .Field("_blackTexture", &ButtonAnims::_blackTexture)
        .Method("CallAllAnims", &ButtonAnims::CallAllAnims)
        .Method("ReverseAll", &ButtonAnims::ReverseAll);
}
