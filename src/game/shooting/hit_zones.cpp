#include "game/shooting/hit_zones.h"

#include <algorithm>

#include "game/progression/player_records.h"
#include "game/shooting/as_bullet.h"
#include "game/targets/g_status.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

namespace {

constexpr const char* kDamageKey = "Gun1DamageWithNoOFUpgis0";

gStatus* RootStatus(const AS_BulletHiter& zone) {
    engine::GameObject* root = ZoneRoot(zone);
    return root ? root->GetComponent<gStatus>() : nullptr;
}

// Along the bullet, as hard as the bullet hits.
engine::Vector3 Push(const AS_Bullet* bullet) {
    if (!bullet) return {};
    return bullet->transform().Forward() * static_cast<float>(bullet->HitForce);
}

}  // namespace

engine::GameObject* ZoneRoot(const AS_BulletHiter& zone) {
    if (zone.RootObject) return zone.RootObject.Get();
    engine::Transform* parent = zone.transform().Parent();
    return parent ? &parent->gameObject() : nullptr;
}

void Hit_Body::OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) {
    if (gStatus* status = RootStatus(*this))
        status->ApplyDamage(PlayerPrefs::GetInt(kDamageKey), Push(bullet), engine::Random::Range(0, 2));
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Head::OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) {
    if (gStatus* status = RootStatus(*this)) {
        engine::Debug::Log("HeadShot");
        PlayerRecords::ReportHeadShot();
        PlayerPrefs::SetInt("CanMoveRight", 1);
        PlayerPrefs::SetInt(kDamageKey, 1);
        status->ApplyDamage(10 * PlayerPrefs::GetInt(kDamageKey), Push(bullet), 2);
    }
    AS_BulletHiter::OnHit(hit, bullet);
}

void Hit_Lungs::OnHit(const engine::RaycastHit& hit, AS_Bullet* bullet) {
    if (gStatus* status = RootStatus(*this)) {
        engine::Debug::Log("LungShot");
        // At least one unit: the key reads 0 until the first head shot, and a lungs shot is always
        // a finishing shot, which then harmed nothing and left the animal standing.
        status->ApplyDamage(10 * std::max(1, PlayerPrefs::GetInt(kDamageKey)), Push(bullet), 2);
        if (PlayerPrefs::GetInt("ForTheFinalLungShot") == 1) PlayerPrefs::SetInt("ForTheFinalLungShot", 2);
    }
    AS_BulletHiter::OnHit(hit, bullet);
}
