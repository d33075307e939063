#pragma once
// The holder that carries a target across a bonus level along its path tween (and an optional
// second tween animation): it travels while no decisive bullet flies and it has not been hit,
// freezes while the bullet flies, stays frozen once the bullet has hit its target, and is
// destroyed when its path completes.

#include "platform/core/core.h"

class BonuslevelGameobject : public engine::Component {
public:
    bool isstopped = false;  // set by the bullet that hits the holder's target

    void Update() override;
    // Bound in the scene to the path's completion.
    void OnCompleteDestroy();

    static void Reflect(engine::TypeBuilder<BonuslevelGameobject>& t);

private:
    bool finished_ = false;  // the path completed: never played again
};
