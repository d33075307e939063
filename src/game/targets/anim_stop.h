#pragma once
// An animated level prop that carries a target (a flower pot's carrier and the like). When its
// pot is hit the bullet sets a flag: the prop freezes, disappears, or disappears 3 s later.

#include "platform/anim/anim.h"
#include "platform/core/core.h"

class AnimStop : public engine::Component {
public:
    // Freeze in place.
    bool alreadyhitted = false;
    // Hide at once.
    bool ishitteddestroy = false;
    // Hide 3 seconds after the flag was set.
    bool desertdroneflase = false;
    engine::Ref<engine::Animator> anim;

    void Start() override;
    void Update() override;
    void Deactivate();

    static void Reflect(engine::TypeBuilder<AnimStop>& t);
};
