#include "game/shooting/move_final_cam.h"

#include "platform/prefs/prefs.h"

void MoveFinalCam::Update() {
    engine::Transform& t = transform();
    if (LookingObject) t.LookAt(LookingObject->transform);
    // A steady drift of (-1.5, 0.5, -3) units per second.
    if (engine::PlayerPrefs::GetInt("CanMoveThis") == 1) {
        engine::Vector3 p = t.Position();
        t.SetPosition(engine::Vector3::Lerp(p, p + engine::Vector3{-1.5f, 0.5f, -3.0f}, engine::Time::DeltaTime()));
    }
}
