#pragma once
// Something the player scores on: a board, a bottle, a champagne bottle or a flower pot. A hit
// writes its points into the level's last-hit score (the shoot event adds them to the total)
// and swaps its intact look for its broken one, each kind in its own way.

#include <string>

#include "platform/anim/anim.h"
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

    // Fetched on the first frame, for animated bottles only.
    engine::Ref<engine::Animator> _ANIM;
    // The intact board a breakable board hides.
    engine::Ref<engine::GameObject> woodbreak;
    TargetType targetType = TargetType::None;
    // The holder; in a bonus level the target's parent when the designer left it empty.
    engine::Ref<engine::GameObject> parentobj;
    // The broken look: shown, moved or copied when the target breaks.
    engine::Ref<engine::GameObject> _breakedTarget;
    int32_t scoreOnThisObject = 0;
    // The level being played, copied on the first frame from the interface.
    int32_t whichlevel = 0;
    std::string audioClip;  // hit sound, played by the bullet
    // A flower pot whose animated carrier is hidden after the hit.
    bool isdesertobj = false;

    void Awake() override;
    void Start() override;

    void OnWoodenTarget(engine::Vector3 hitPoint, engine::Vector3 normal, engine::GameObject* _bulletHole);
    void OnBulletchampagneBottleHit(engine::GameObject* bottle);
    void OnBulletBottleHit();
    void WoodBreak();
    void BottleBreak();
    void FlowerBreak();
    void InstantiateBreakableObject();
    void ForWoodSingle();

    static void Reflect(engine::TypeBuilder<TargetsBehaviour>& t);

private:
    void TakeHolderInBonusLevel();
};
