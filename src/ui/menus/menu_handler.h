#pragma once
// The menu scene's button handlers and page entry and exit steps. It sits on the kept
// interface's canvas, so its bindings and lookups outlive every reload of the menu scene.
// Here: the highest unlocked count that completing levels can reach, and entering and leaving
// the gun page; the rest of the menu comes with the menu pages.

#include "platform/core/core.h"

class UI_Handler;

class Menu_Handler : public engine::Component {
public:
    static inline Menu_Handler* _instance = nullptr;

    static constexpr int32_t kDefaultLevelsCount = 5;
    // The highest unlocked-level count that completing levels can reach.
    int32_t levelsCount = kDefaultLevelsCount;
    engine::Ref<UI_Handler> _uiHandler;

    // Hides the loading panel and makes the gun page the current one.
    void GunSelectionIn();
    // Shows the loading panel, hides the gun page and enters the level page 0.5 s later.
    void GunSelectionOut();
    void LevelIn();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Menu_Handler>& t);

private:
    UI_Handler* Panels() const;
};
