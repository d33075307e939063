#pragma once
// What the panel controller asks of the menu's pages. The menu sits above level play (it
// switches pages through the panel controller), so it registers itself here rather than play
// reaching up to it.

#include <cstdint>

class FrontEndMenu {
public:
    // The menu of the kept interface; null while none is loaded.
    static inline FrontEndMenu* instance = nullptr;
    static constexpr int32_t kDefaultLevelsCount = 5;

    // Hides the loading panel and makes the gun page the current one.
    virtual void GunSelectionIn() = 0;
    // Shows the loading panel, hides the gun page and enters the level page 0.5 s later.
    virtual void GunSelectionOut() = 0;
    // The highest unlocked-level count that completing levels can reach.
    virtual int32_t LevelsCount() const = 0;

    // The highest unlocked count, or the default without a menu.
    static int32_t ReachableLevels() { return instance ? instance->LevelsCount() : kDefaultLevelsCount; }

protected:
    FrontEndMenu() = default;
    FrontEndMenu(const FrontEndMenu&) = default;
    FrontEndMenu& operator=(const FrontEndMenu&) = default;
    ~FrontEndMenu() = default;
};
