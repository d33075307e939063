#include "ui/menus/back_key.h"

#include <algorithm>

#include "services/bridge/stack_manager.h"

namespace {

bool Shows(const BackKey::Route& r) { return r.page && r.page->ActiveInHierarchy(); }

// The page's path names its record, so a page is on the stack at most once.
std::string RecordName(const BackKey::Route& r) { return "BackKey:" + r.page->Path(); }

CallMethod PressBack(const BackKey::Route& r) {
    return CallMethod::Closing(RecordName(r), [button = r.button] {
        // A page whose back button is switched off keeps the player where they are.
        if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable()) return;
        button->InvokeOnClick();
    });
}

}  // namespace

void BackKey::SyncPages() {
    StackManager* stack = StackManager::Current();
    if (!stack) return;
    const auto top = std::find_if(routes.begin(), routes.end(), Shows);
    const std::string current = top != routes.end() ? RecordName(*top) : std::string();
    if (!pushed_.empty() && pushed_ != current) stack->Remove(pushed_);
    pushed_ = current;
    // Pushed once: a page another part opened over this one stays above it.
    if (!current.empty() && !stack->Contains(current)) stack->Push(PressBack(*top));
}

void BackKey::Update() { SyncPages(); }

void BackKey::Reflect(engine::TypeBuilder<BackKey>& t) {
    t.Field("routes", &BackKey::routes);
}
