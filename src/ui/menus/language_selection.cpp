/*
 * Enabling the page marks the current language's button and pushes a back-key record; a pick goes
 * to LanguageHandler and the marks are redrawn, and closing takes the record off the stack before
 * the page is switched off.
 */
#include "ui/menus/language_selection.h"

#include "platform/ui/ui.h"
#include "services/bridge/stack_manager.h"
#include "ui/localization/language_handler.h"

void LanguageSelection::OnEnable() {
    Highlight();
    // The callback tests its Ref before the call, so the back key does nothing if the page is
    // gone.
    callMethod = CallMethod::Closing("LanguageSelection", [self = engine::Ref<LanguageSelection>(this)] {
        if (self) self->OnCloseClick();
    });
    // Push leaves the stack as it is when this page's record is already on top.
    if (StackManager* stack = StackManager::Current()) stack->Push(callMethod);
}

void LanguageSelection::OnLanguageSelect(int indx) {
    if (LanguageHandler* handler = LanguageHandler::Instance()) handler->SetLanguageIndex(indx);
    Highlight();
}

void LanguageSelection::OnCloseClick() {
    // Only this page's own record: another page may have put one above it.
    if (StackManager* stack = StackManager::Current()) stack->Remove(callMethod.parameter);
    gameObject().SetActive(false);
}

void LanguageSelection::Highlight() {
    if (!Board) return;
    const int current = LanguageHandler::CurrentIndex();
    engine::Transform& board = Board->transform;
    // A child's place under Board is its language index: with a current index of 2 the third child
    // gets hilighttx and the others normaltx. A child without an Image is skipped but still takes
    // up an index.
    for (int i = 0; i < board.ChildCount(); ++i)
        if (auto* image = board.GetChild(i)->gameObject().GetComponent<engine::Image>())
            image->sprite = i == current ? hilighttx : normaltx;
}

void LanguageSelection::Reflect(engine::TypeBuilder<LanguageSelection>& t) {
    t.Field("Board", &LanguageSelection::Board)
        .Field("normaltx", &LanguageSelection::normaltx)
        .Field("hilighttx", &LanguageSelection::hilighttx)
        .Method("OnLanguageSelect", &LanguageSelection::OnLanguageSelect)
        .Method("OnCloseClick", &LanguageSelection::OnCloseClick);
}
