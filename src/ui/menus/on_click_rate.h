#pragma once
// One star button of the rate dialog: its object's name is its star number from 0 ("0" … "4"),
// and pressing it chooses that many stars plus one, lights them and shows the dialog's thank-you
// answer below four stars, its rate answer from four.

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class OnClickRate : public engine::Component {
public:
    engine::Ref<engine::Button> button;

    void OnStarClicked();

    void Awake() override;
    static void Reflect(engine::TypeBuilder<OnClickRate>& t);
};
