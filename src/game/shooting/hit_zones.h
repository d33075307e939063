#pragma once
// The head, lungs and body zones of a target or an animal. Each applies damage to the health of
// its root object (when it has one) and then scores like any hit zone; they differ only in the
// damage, the death pose and the keys they write.

#include "game/shooting/as_bullet_hiter.h"

class gStatus;

// Damage equals "Gun1DamageWithNoOFUpgis0"; the pose is drawn from 0 and 1.
class Hit_Body : public AS_BulletHiter {
public:
    int32_t Damage = 0;  // designer value; the damage does not use it

    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;

    static void Reflect(engine::TypeBuilder<Hit_Body>& t) {
        AS_BulletHiter::Reflect(t);
        t.Field("Damage", &Hit_Body::Damage);
    }
};

// A head shot unlocks the damage key (it reads 1 from then on) and deals ten times it.
class Hit_Head : public AS_BulletHiter {
public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;
    static void Reflect(engine::TypeBuilder<Hit_Head>& t) { AS_BulletHiter::Reflect(t); }
};

// Ten times the damage key, so nothing until the first head shot.
class Hit_Lungs : public AS_BulletHiter {
public:
    void OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) override;
    static void Reflect(engine::TypeBuilder<Hit_Lungs>& t) { AS_BulletHiter::Reflect(t); }
};

// The object a zone belongs to: its RootObject, else its parent.
engine::GameObject* ZoneRoot(const AS_BulletHiter& zone);
