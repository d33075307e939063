#pragma once
// On a bullet's close-up camera: turns to the object the shot ended on and, once a finishing
// shot has completed ("CanMoveThis" = 1), drifts back and up from it.

#include "platform/core/core.h"

class MoveFinalCam : public engine::Component {
public:
    static inline engine::Ref<engine::GameObject> LookingObject;

    void Update() override;

    static void Reflect(engine::TypeBuilder<MoveFinalCam>&) {}
};
