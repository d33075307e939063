/*
 * Advances the players that add themselves on waking: clip players first, on frame time or on the
 * simulation step when animatePhysics is set, then animators on scaled or unscaled time. It holds
 * references without owning the players, so dead entries are skipped and then dropped at the end
 * of a frame pass. Of has to run first, because it sets the engine pointer OnUpdate reads.
 */
#include "platform/anim/detail/anim_module.h"

#include <algorithm>

namespace engine::detail {

AnimModule& AnimModule::Of(Engine& e) {
    AnimModule& m = e.GetOrAddModule<AnimModule>();
    m.engine_ = &e;
    return m;
}

void AnimModule::OnUpdate() {
    if (!engine_) return;
    const Clock& c = engine_->GetClock();
    // Players woken during this pass (by event handlers) start with the next frame.
    const size_t animations = animations_.size();
    // Entries are reached by index because a handler run by Tick can add players, and a growing
    // vector would invalidate iterators.
    for (size_t i = 0; i < animations; ++i) {
        Animation* a = animations_[i].Get();
        if (a && !a->animatePhysics && a->IsActiveAndEnabled()) a->Tick(c.deltaTime);
    }
    const size_t animators = animators_.size();
    for (size_t i = 0; i < animators; ++i) {
        Animator* a = animators_[i].Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? c.unscaledDeltaTime : c.deltaTime);
    }
    // Removal waits until both loops are over, as erasing earlier would shift the indices they
    // use.
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

void AnimModule::OnSimulate(float step) {
    const size_t animations = animations_.size();
    for (size_t i = 0; i < animations; ++i) {
        Animation* a = animations_[i].Get();
        if (a && a->animatePhysics && a->IsActiveAndEnabled()) a->Tick(step);
    }
}

}  // namespace engine::detail
