#pragma once
// Keeps its object turned toward another one, each frame.

#include "platform/core/core.h"

class LookAtObject : public engine::Component {
public:
    engine::Ref<engine::Transform> _lookAtTransform;

    void Update() override {
        if (_lookAtTransform) transform().LookAt(*_lookAtTransform);
    }

    static void Reflect(engine::TypeBuilder<LookAtObject>& t) {
        t.Field("_lookAtTransform", &LookAtObject::_lookAtTransform);
    }
};
