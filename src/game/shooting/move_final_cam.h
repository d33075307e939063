#pragma once
// On a bullet's close-up camera: turns to the object the shot is deciding on (or ended on) and,
// once it has struck ("CanMoveThis" = 1), drifts back and up from it.

#include "platform/core/core.h"

class MoveFinalCam : public engine::Component {
public:
    static inline engine::Ref<engine::GameObject> LookingObject;
    // World units a second; a scene tunes it to what its camera has to keep in view.
    engine::Vector3 drift{-1.5f, 0.5f, -3.0f};

    void Update() override;

    static void Reflect(engine::TypeBuilder<MoveFinalCam>& t) { t.Field("drift", &MoveFinalCam::drift); }
};
