/*
 * Each frame pauses or plays both tweens, depending on the saved FinalBulletShot flag and
 * isstopped; either tween may be absent.
 */
#include "game/targets/bonuslevel_gameobject.h"

#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

void BonuslevelGameobject::Update() {
    if (finished_) return;
    auto* path = GetComponent<engine::PathTween>();
    auto* animation = GetComponent<engine::TweenAnimation>();
    const bool frozen = engine::PlayerPrefs::GetInt("FinalBulletShot") == 1 || isstopped;
    if (frozen) {
        if (path) path->Pause();
        if (animation) animation->Pause();
    } else {
        if (path) path->Play();
        if (animation) animation->Play();
    }
}

void BonuslevelGameobject::OnCompleteDestroy() {
    // Set before Destroy, so an Update that still runs afterwards returns early and does not call
    // Play on a completed path.
    finished_ = true;
    Destroy(&gameObject());
}

void BonuslevelGameobject::Reflect(engine::TypeBuilder<BonuslevelGameobject>& t) {
    t.Field("isstopped", &BonuslevelGameobject::isstopped).Method("OnCompleteDestroy", &BonuslevelGameobject::OnCompleteDestroy);
}
