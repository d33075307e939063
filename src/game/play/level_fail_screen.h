#pragma once
// The "LevelFail" scene's one component: a level that lands there ends as a lost level, in
// the level-fail panel of the kept interface (or in the menu scene when there is none).

#include "platform/core/core.h"

class LevelFailScreen : public engine::Component {
public:
    void Start() override;
    static void Reflect(engine::TypeBuilder<LevelFailScreen>& t);
};
