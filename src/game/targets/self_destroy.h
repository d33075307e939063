#pragma once
// Hides its object a set time after the object first shows (it is not destroyed).

#include "platform/core/core.h"

class SelfDestroy : public engine::Component {
public:
    float lifeTime = 0.0f;  // seconds

    void Start() override { Invoke("OffObject", lifeTime); }
    void OffObject() { gameObject().SetActive(false); }

    static void Reflect(engine::TypeBuilder<SelfDestroy>& t) {
        t.Field("lifeTime", &SelfDestroy::lifeTime).Method("OffObject", &SelfDestroy::OffObject);
    }
};
