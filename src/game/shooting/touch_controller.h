#pragma once
// Touch aiming on the view camera: a finger down starts a shot, a drag aims, lifting fires.
// Here: the flag the gun reads; the touch handling comes with touch aiming.

#include "platform/core/core.h"

class TouchController : public engine::Component {
public:
    // A finger holds a shot.
    bool clicking = false;

    static void Reflect(engine::TypeBuilder<TouchController>& t) { t.Field("clicking", &TouchController::clicking); }
};
