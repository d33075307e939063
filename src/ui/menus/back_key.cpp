#include "ui/menus/back_key.h"

#include "platform/input/input.h"

bool BackKey::GoBack() {
    for (const Route& r : routes) {
        if (!r.page || !r.page->ActiveInHierarchy()) continue;
        // A page whose back button is switched off keeps the player where they are.
        if (!r.button || !r.button->gameObject().ActiveInHierarchy() || !r.button->IsInteractable()) return false;
        r.button->InvokeOnClick();
        return true;
    }
    return false;
}

void BackKey::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) GoBack();
}

void BackKey::Reflect(engine::TypeBuilder<BackKey>& t) {
    t.Field("routes", &BackKey::routes);
}
