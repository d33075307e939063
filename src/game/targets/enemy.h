#pragma once
// An animal of a level. Its walking, alerting and dying come with the animals.

#include "platform/core/core.h"

class Enemy : public engine::Component {
public:
    static void Reflect(engine::TypeBuilder<Enemy>&) {}
};
