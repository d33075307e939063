#pragma once
// The player rig's choice of gun model: which model of which family is shown in this level,
// and the zoom, fire and reload requests passed on to it.

#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/core.h"
#include "platform/render/render.h"

class Gun;

class GunHanddle : public engine::Component {
public:
    // The animated props of one level, frozen and resumed by the bullet.
    struct LevelAnim {
        std::vector<engine::Ref<engine::Animator>> levelanim;
        static void Reflect(engine::TypeBuilder<LevelAnim>& t) { t.Field("levelanim", &LevelAnim::levelanim); }
    };

    engine::Ref<engine::Camera> FPScamera;
    // The sniper models; filled from the rig when left empty.
    std::vector<engine::Ref<Gun>> Guns;
    // The second family: shotguns and pistols.
    std::vector<engine::Ref<Gun>> shotgun;
    int32_t GunIndex = 0;
    engine::Ref<Gun> CurrentGun;
    std::vector<engine::Ref<engine::Animator>> level2animator, level3animator, level4animator, level5animator;
    int32_t lifetimeofbullet = 20;  // seconds a sniper model's bullet lives
    std::vector<LevelAnim> levelAnims;

    void Start() override;

    // The model shown is chosen from the store, the level and the interface; index only gates.
    void SwitchGun(int index);
    void SwitchGun();
    void Zoom();
    void Shoot();
    void Reload();
    void ZoomAdjust(int delta);
    void HoldBreath(float noiseMult);
    void Hide(engine::GameObject* target, bool show) {
        (void)target;
        (void)show;
    }

    static void Reflect(engine::TypeBuilder<GunHanddle>& t);
};
