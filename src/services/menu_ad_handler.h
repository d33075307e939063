#pragma once
// The handler of "BaseScene", the scene between the start-up and the game's own scenes where
// the maker's menu advert will show. Here: it loads the local save and hands over to the next
// scene (`PluginManager.NextScene`).

#include "platform/core/core.h"

class MenuAdHandler_Vantry : public engine::Component {
public:
    void Start() override;
    void LoadGameScene();

    static void Reflect(engine::TypeBuilder<MenuAdHandler_Vantry>& t);
};
