/*
 * Rotates by degreesPerSecond times the unscaled frame time, so 30 gives a full turn every 12
 * seconds.
 */
#include "game/progression/model_turntable.h"

void ModelTurntable::Update() {
    transform().Rotate(engine::Vector3{0.0f, degreesPerSecond * engine::Time::UnscaledDeltaTime(), 0.0f});
}

void ModelTurntable::Reflect(engine::TypeBuilder<ModelTurntable>& t) {
    t.Field("degreesPerSecond", &ModelTurntable::degreesPerSecond);
}
