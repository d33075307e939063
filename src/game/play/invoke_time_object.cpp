/*
 * Runs a banner's short life: enabling it shows the ribbon and sets a timer, and the timer hides
 * both and passes whichPage to Pagefunc.
 */
#include "game/play/invoke_time_object.h"

#include "game/progression/spin.h"

void InvokeTimeObject::OnEnable() {
    if (ribbon) ribbon->SetActive(true);
    // The method is named by string, so the name must stay equal to the one registered in Reflect.
    Invoke("SetActiveObjectFalse", 2.5f);
}

void InvokeTimeObject::SetActiveObjectFalse() {
    gameObject().SetActive(false);
    if (ribbon) ribbon->SetActive(false);
    Pagefunc(whichPage);
}

// Only SPINPAGE closes anything, and only while a Spin exists; UNLOCKONEGUN just writes a log
// line.
void InvokeTimeObject::Pagefunc(WhichPage page) {
    switch (page) {
        case WhichPage::SPINPAGE:
            if (Spin::instance) Spin::instance->OnClickCloseSpinOpoup();
            break;
        case WhichPage::UNLOCKONEGUN:
            engine::Debug::Log("nothing");
            break;
        case WhichPage::NONE:
            break;
    }
}

void InvokeTimeObject::Reflect(engine::TypeBuilder<InvokeTimeObject>& t) {
    t.Field("ribbon", &InvokeTimeObject::ribbon)
        .Field("transparentspin", &InvokeTimeObject::transparentspin)
        .Field("whichPage", &InvokeTimeObject::whichPage)
        .Method("SetActiveObjectFalse", &InvokeTimeObject::SetActiveObjectFalse)
        .Method("Pagefunc", &InvokeTimeObject::Pagefunc);
}
