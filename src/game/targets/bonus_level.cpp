/*
 * Update runs two clocks, one for the wait between regular spawns and one for the build-up to an
 * additional holder. When a wait ends it spawns at once and schedules the delayed spawns through
 * Invoke. All of them go through Spawn, which copies a template under the parent and numbers the
 * copy.
 */
#include "game/targets/bonus_level.h"

#include <algorithm>
#include <string>

using engine::Debug;
using engine::GameObject;

void BonusLevel::Update() {
    const float dt = engine::Time::DeltaTime();
    // Held at the maximum until a regular spawn uses it. With a wait of 5 s and a build-up of 8 s,
    // the spawn at about 5 s finds 5 and adds nothing; the one at 10 s finds 8, resets it and adds
    // a holder at 12 s.
    increasetargettime = std::min(increasetargettime + dt, static_cast<float>(maxincreasetime));
    if (!caninstantiate) {
        currenttime += dt;
        // The wait is logged once, when it begins: a line a frame would drown the log.
        if (currenttime < static_cast<float>(maxdelaytime)) return;
        caninstantiate = true;
        // Arms one spawn of the third template; SetInvokeTargetRight uses it up.
        rightins = true;
        currenttime = 0.0f;
    }
    caninstantiate = false;
    SpawnRandom();
    if (increasetargettime >= static_cast<float>(maxincreasetime)) {
        increasetargettime = 0.0f;
        Invoke("SetInvokeTargetLeft", kBuildUpSpawnDelay);
    }
    Invoke("SetInvokeTargetRight", kExtraSpawnDelay);
    Debug::Log("Wait for bullet");
}

void BonusLevel::SetInvokeTargetRight() {
    if (!rightins) return;
    rightins = false;
    if (targets.size() > 2) Spawn(2);
}

void BonusLevel::SetInvokeTargetLeft() { SpawnRandom(); }

bool BonusLevel::CanSpawn() {
    const bool ready = targets.size() >= 2 && targets[0] && targets[1] && parent;
    if (!ready && !reported_) {
        reported_ = true;
        Debug::LogError("BonusLevel on '" + gameObject().Path() + "' " +
                        (parent ? "needs two target templates to spawn from" : "has no parent to spawn under") +
                        "; it spawns nothing");
    }
    return ready;
}

void BonusLevel::SpawnRandom() {
    // The upper bound is exclusive, so the entry is 0 or 1.
    if (CanSpawn()) Spawn(static_cast<size_t>(engine::Random::Range(0, 2)));
}

void BonusLevel::Spawn(size_t entry) {
    // Checked here too because SetInvokeTargetRight comes straight to Spawn, and CanSpawn does not
    // look at the third template.
    if (!CanSpawn() || entry >= targets.size() || !targets[entry]) return;
    const GameObject& original = *targets[entry];
    GameObject* copy = GameObject::Instantiate(original, &parent->transform);
    if (!copy) return;
    copy->SetName(original.Name() + "(" + std::to_string(++spawned_) + ")");
}

void BonusLevel::Reflect(engine::TypeBuilder<BonusLevel>& t) {
    t.Field("targets", &BonusLevel::targets)
        .Field("maxdelaytime", &BonusLevel::maxdelaytime)
        .Field("currenttime", &BonusLevel::currenttime)
        .Field("caninstantiate", &BonusLevel::caninstantiate)
        .Field("parent", &BonusLevel::parent)
        .Field("increasetargettime", &BonusLevel::increasetargettime)
        .Field("maxincreasetime", &BonusLevel::maxincreasetime)
        .Field("rightins", &BonusLevel::rightins)
        .Method("SetInvokeTargetRight", &BonusLevel::SetInvokeTargetRight)
        .Method("SetInvokeTargetLeft", &BonusLevel::SetInvokeTargetLeft);
}
