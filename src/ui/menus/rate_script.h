#pragma once
// The in-game rating popup: a star button per rating lights that many stars and shows the
// confirm button, which then leaves the popup for the level page through the panel
// controller's rate-closing routine.

#include <vector>

#include "platform/core/core.h"

class rateScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Ratestars;
    engine::Ref<engine::GameObject> ratebtn;
    // Stars chosen.
    int32_t count = 0;

    // Star j (1-based) pressed: the first j stars light.
    void Rate1(int j);
    void Ratebtnz();
    static void Reflect(engine::TypeBuilder<rateScript>& t);
};
