#pragma once
// The main menu's strip of service buttons: the maker's other games, the leaderboard and the
// achievements.

#include "platform/core/core.h"

class menu_Btns : public engine::Component {
public:
    void Mg();
    // The leaderboard and the achievements arrive with the sign-in service; until then they
    // only click.
    void lb();
    void ach();

    static void Reflect(engine::TypeBuilder<menu_Btns>& t);
};
