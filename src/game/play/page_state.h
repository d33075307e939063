#pragma once
// The front-end page that is current; chooses the menu music.

#include <cstdint>

// Value 2 is never used.
enum class PageState : int32_t {
    MENU = 0,
    GUN = 1,
    SPIN = 3,
    LEVEL = 4,
    SETTING = 5,
    LOADING = 6,
    GAMEPLAY = 7,
    LEVELCOMPLETE = 8,
    LEVELFAIL = 9,
};
