#pragma once
// The holder that carries a target across a bonus level. Here: the flag the bullet sets when
// it hits the holder's target; the travel comes with the bonus level.

#include "platform/core/core.h"

class BonuslevelGameobject : public engine::Component {
public:
    bool isstopped = false;

    static void Reflect(engine::TypeBuilder<BonuslevelGameobject>& t) {
        t.Field("isstopped", &BonuslevelGameobject::isstopped);
    }
};
