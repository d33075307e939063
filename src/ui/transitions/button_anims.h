#pragma once
// A panel whose animated elements play their entry moves forward when it opens and backward
// when it leaves, with an optional dark backdrop switched with it.

#include <vector>

#include "platform/core/core.h"
#include "ui/transitions/move_ui_base.h"

class ButtonAnims : public engine::Component {
public:
    // Every element in the panel's hierarchy, in hierarchy order, collected on its first frame.
    std::vector<engine::Ref<MoveUIBase>> _buttons;
    bool blackScreen = false;
    engine::Ref<engine::GameObject> _blackTexture;
    bool firstTime = false;

    void CallAllAnims();
    void ReverseAll();

    void Start() override;
    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<ButtonAnims>& t);

private:
    void CollectButtons();
    void ShowBackdrop(bool shown);
    bool collected_ = false;
};
