#pragma once
// The animation module: advances every animator and clip player of one engine. Internal to
// the animation module; components register themselves when they wake.

#include <vector>

#include "platform/anim/anim.h"
#include "platform/core/engine.h"

namespace engine::detail {

class AnimModule final : public EngineModule {
public:
    static AnimModule& Of(Engine& e);
    void Add(Animator& a) { animators_.emplace_back(&a); }
    void Add(Animation& a) { animations_.emplace_back(&a); }
    void OnUpdate() override;
    void OnSimulate(float step) override;

private:
    Engine* engine_ = nullptr;
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine::detail
