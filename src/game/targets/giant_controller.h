#pragma once
// The giant that patrols some levels: it walks the legs between the current level's giant
// positions (offsets from where it stands), looping or back and forth, and when a bullet hits
// it, it stands for two seconds with its head turned to the player. The level runtime shows or
// hides its object; the bullet starts and stops the walk through `play`.

#include <vector>

#include "platform/anim/anim.h"
#include "platform/audio/audio.h"
#include "platform/core/core.h"

class GiantController : public engine::Component {
public:
    static constexpr float kHitPauseSeconds = 2.0f;

    int32_t fromwaypoint = 0;
    int32_t towaypoint = 0;
    float speed = 3.0f;  // units per second
    std::vector<engine::Vector3> localpos;
    std::vector<engine::Vector3> globapos;
    bool play = false;
    bool cyclic = true;  // false: back and forth
    engine::Ref<engine::Animator> anim;
    bool ishittedbybullet = false;
    engine::Ref<engine::GameObject> headobj;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::AudioSource> audioSource;
    float percentreached = 0.0f;  // along the current leg, 0 to 1

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnAnimatorIK(int layerIndex) override;

    // For animation events: turns the head to face the world's right.
    void OnHitByBullet();

    // The path has a leg of some length; otherwise the giant stands where it is.
    bool CanWalk() const { return canWalk_; }

    static void Reflect(engine::TypeBuilder<GiantController>& t);

private:
    void ReadPath();
    void Step(float dt);
    void FaceLeg();
    void SetWalking(bool walking);
    void BeginHitPause();
    engine::Routine HitPause();

    bool canWalk_ = false;
    bool legFaced_ = false;  // the current leg has been logged, so a turn logs once
    engine::RoutineHandle pause_;
};
