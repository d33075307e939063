#include "game/shooting/weapon_sway.h"

#include <cmath>

using engine::Mathf::Clamp;

void weaponSway::Start() {
    originalLocalRot = transform().LocalEulerAngles();
    // From the camera's pose at the start, so the first frame reads no turning.
    if (myCamera) prevRotation = myCamera->EulerAngles();
}

void weaponSway::LateUpdate() {
    clamp = doaim ? maxrotate / 6.0f : maxrotate;
    float dt = engine::Time::DeltaTime();
    // A paused frame has no turning rate.
    if (dt == 0.0f || !myCamera) return;
    engine::Vector3 now = myCamera->EulerAngles();
    // Angles read back in 0..360: the shortest way round, so crossing 0 is no sudden turn.
    engine::Vector3 rate{engine::Mathf::DeltaAngle(prevRotation.x, now.x) / dt,
                         engine::Mathf::DeltaAngle(prevRotation.y, now.y) / dt,
                         engine::Mathf::DeltaAngle(prevRotation.z, now.z) / dt};
    prevRotation = now;
    Ytilt = Clamp(std::floor(rate.y / 20.0f), -clamp, clamp);
    Xtilt = Clamp(std::floor(rate.x / 20.0f), -clamp, clamp);
    engine::Quaternion goal =
        engine::Quaternion::Euler(originalLocalRot.x - Xtilt, originalLocalRot.y - Ytilt, originalLocalRot.z);
    transform().SetLocalRotation(engine::Quaternion::Slerp(transform().LocalRotation(), goal, smooth * dt * speed));
}

void weaponSway::Reflect(engine::TypeBuilder<weaponSway>& t) {
    t.Field("maxrotate", &weaponSway::maxrotate)
        .Field("myCamera", &weaponSway::myCamera)
        .Field("speed", &weaponSway::speed)
        .Field("smooth", &weaponSway::smooth)
        .Field("Ytilt", &weaponSway::Ytilt)
        .Field("Xtilt", &weaponSway::Xtilt)
        .Field("clamp", &weaponSway::clamp);
}
