#pragma once
// A panel whose buttons play their entry moves forward when it opens and backward when it
// leaves. The tweened moves themselves come with the panel transitions.

#include "platform/core/core.h"

class ButtonAnims : public engine::Component {
public:
    bool blackScreen = false;
    engine::Ref<engine::GameObject> _blackTexture;
    bool firstTime = false;

    void CallAllAnims();
    void ReverseAll();

    static void Reflect(engine::TypeBuilder<ButtonAnims>& t);
};
