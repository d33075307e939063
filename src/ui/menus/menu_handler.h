#pragma once
// The menu scene's button handlers and page entry and exit steps. It sits on the kept
// interface's canvas, so its bindings and lookups outlive every reload of the menu scene.
// Here: the highest unlocked count that completing levels can reach, and entering and leaving
// the gun page; the rest of the menu comes with the menu pages.

#include "game/play/front_end_menu.h"
#include "platform/core/core.h"

class UI_Handler;

class Menu_Handler : public engine::Component, public FrontEndMenu {
public:
    static inline Menu_Handler* _instance = nullptr;

    // The highest unlocked-level count that completing levels can reach.
    int32_t levelsCount = kDefaultLevelsCount;
    engine::Ref<UI_Handler> _uiHandler;

    void GunSelectionIn() override;
    void GunSelectionOut() override;
    void LevelIn();
    int32_t LevelsCount() const override { return levelsCount; }

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Menu_Handler>& t);

private:
    UI_Handler* Panels() const;
};
