#include "game/progression/spin.h"

void Spin::Awake() {
    if (!instance) instance = this;
}

void Spin::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Spin::OnClickCloseSpinOpoup() {
    if (ribbon) ribbon->gameObject().SetActive(false);
    if (spinrewardpopup) spinrewardpopup->SetActive(false);
}

void Spin::Reflect(engine::TypeBuilder<Spin>& t) {
    t.Field("TurnButton", &Spin::TurnButton)
        .Field("spinrewardpopup", &Spin::spinrewardpopup)
        .Field("ribbon", &Spin::ribbon)
        .Method("OnClickCloseSpinOpoup", &Spin::OnClickCloseSpinOpoup);
}
