#pragma once
// The spawner of a bonus level: while the level runs it copies travelling target holders from
// its templates under its parent: a random one of the first two every `maxdelaytime` seconds,
// the third template four seconds after each of those, and one more random holder two seconds
// after the first spawn that follows each `maxincreasetime` seconds of build-up. The level's
// countdown, not the spawner, ends the level.

#include <vector>

#include "platform/core/core.h"

class BonusLevel : public engine::Component {
public:
    static constexpr float kExtraSpawnDelay = 4.0f;
    static constexpr float kBuildUpSpawnDelay = 2.0f;

    std::vector<engine::Ref<engine::GameObject>> targets;
    int32_t maxdelaytime = 0;  // seconds between two regular spawns
    float currenttime = 0.0f;
    bool caninstantiate = false;
    engine::Ref<engine::GameObject> parent;
    float increasetargettime = 0.0f;
    int32_t maxincreasetime = 8;
    bool rightins = false;

    void Update() override;
    void SetInvokeTargetRight();
    void SetInvokeTargetLeft();

    // Holders spawned so far; each copy is numbered so every holder has its own path.
    int Spawned() const { return spawned_; }

    static void Reflect(engine::TypeBuilder<BonusLevel>& t);

private:
    // The templates and the parent are there; the first time they are not, says so once.
    bool CanSpawn();
    void Spawn(size_t entry);
    void SpawnRandom();

    int spawned_ = 0;
    bool reported_ = false;
};
