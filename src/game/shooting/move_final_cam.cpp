#include "game/shooting/move_final_cam.h"

#include "platform/prefs/prefs.h"

void MoveFinalCam::Update() {
    engine::Transform& t = transform();
    if (LookingObject) t.LookAt(LookingObject->transform);
    // A steady drift of `drift` units per second.
    if (engine::PlayerPrefs::GetInt("CanMoveThis") == 1) {
        engine::Vector3 p = t.Position();
        t.SetPosition(engine::Vector3::Lerp(p, p + drift, engine::Time::DeltaTime()));
    }
}
