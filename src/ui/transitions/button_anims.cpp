#include "ui/transitions/button_anims.h"

void ButtonAnims::CallAllAnims() {
    if (_blackTexture && blackScreen) _blackTexture->SetActive(true);
}

void ButtonAnims::ReverseAll() {
    if (_blackTexture) _blackTexture->SetActive(false);
}

void ButtonAnims::Reflect(engine::TypeBuilder<ButtonAnims>& t) {
    t.Field("blackScreen", &ButtonAnims::blackScreen)
        .Field("_blackTexture", &ButtonAnims::_blackTexture)
        .Method("CallAllAnims", &ButtonAnims::CallAllAnims)
        .Method("ReverseAll", &ButtonAnims::ReverseAll);
}
