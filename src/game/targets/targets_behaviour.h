#pragma once
// Something the player scores on: a board, a bottle, a champagne bottle or a flower pot. A hit
// writes its points into the level's last-hit score. Breaking into pieces comes with the
// breakable targets.

#include "platform/core/core.h"

class TargetsBehaviour : public engine::Component {
public:
    // Stored in scenes as numbers.
    enum class TargetType : int32_t {
        None = 0,
        WoodTarget = 1,
        BreakableWoodtarget = 2,
        BreakableBottle = 3,
        BreakableWoodSingle = 4,
        breakableAnimatedBottle = 5,
        Bottle = 6,
        FLOWERPOTS = 7,
    };

    engine::Ref<engine::GameObject> woodbreak;
    TargetType targetType = TargetType::None;
    engine::Ref<engine::GameObject> parentobj;
    engine::Ref<engine::GameObject> _breakedTarget;
    int32_t scoreOnThisObject = 0;
    int32_t whichlevel = 0;

    void OnWoodenTarget(engine::Vector3 hitPoint, engine::Vector3 normal, engine::GameObject* _bulletHole);
    void OnBulletchampagneBottleHit(engine::GameObject* bottle);
    void OnBulletBottleHit();

    static void Reflect(engine::TypeBuilder<TargetsBehaviour>& t);
};
