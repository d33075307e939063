#pragma once
// Tilts the gun model against the camera's turning speed, easing back to its own pose.

#include "platform/core/core.h"

class weaponSway : public engine::Component {
public:
    float maxrotate = 15.0f;  // degrees
    engine::Ref<engine::Transform> myCamera;
    engine::Vector3 originalLocalRot;  // local Euler angles on the first frame
    // Nothing sets it, so it reads false.
    static inline bool doaim = false;
    float speed = 2.0f;
    float smooth = 0.3f;
    float Ytilt = 0.0f;
    float Xtilt = 0.0f;
    float clamp = 0.0f;            // degrees
    engine::Vector3 prevRotation;  // camera Euler angles last frame

    void Start() override;
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<weaponSway>& t);
};
