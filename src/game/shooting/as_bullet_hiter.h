#pragma once
// A hit zone on a target or an actor (the base of the head, lungs and body zones). A hit
// writes the target's points into the level's last-hit score and raises the shoot event the
// level play controller turns into a score update.

#include <string>
#include <vector>

#include "game/targets/enemy.h"
#include "platform/core/core.h"
#include "platform/physics/physics.h"

class AS_Bullet;

class AS_BulletHiter : public engine::Component {
public:
    using AS_GamePlayDelegate = engine::Event<bool>::Handler;

    // Static for the whole run: subscribers remove themselves when they are disabled.
    static inline engine::Event<bool> OnShootEvent;
    static inline engine::Event<bool> OnBulletMissEvent;

    engine::Ref<engine::GameObject> ParticleHit;   // hit effect for single wooden boards
    engine::Ref<engine::GameObject> ParticleHit1;  // effect the bullet shows on first contact
    engine::Ref<engine::GameObject> BloodPng;
    // The actor or target the zone belongs to; the zone's parent when left empty.
    engine::Ref<engine::GameObject> RootObject;
    std::vector<std::string> Sounds;
    bool TheBulletIsGoingToHitTheAnimal = false;
    bool TheBulletHitTheAnimal = false;
    engine::Ref<Enemy> enemyinst;
    bool HeadShotHit = false;
    bool BodyShotHit = false;

    ~AS_BulletHiter() override = default;
    void Awake() override;
    void Start() override;

    virtual void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet);
    void AddAudio(engine::Vector3 point) { (void)point; }

    // Also gives the head, lungs and body zones their base fields.
    template <class T>
    static void Reflect(engine::TypeBuilder<T>& t) {
        t.Field("ParticleHit", &AS_BulletHiter::ParticleHit)
            .Field("ParticleHit1", &AS_BulletHiter::ParticleHit1)
            .Field("BloodPng", &AS_BulletHiter::BloodPng)
            .Field("RootObject", &AS_BulletHiter::RootObject)
            .Field("Sounds", &AS_BulletHiter::Sounds)
            .Field("enemyinst", &AS_BulletHiter::enemyinst);
    }
};
