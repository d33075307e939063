#pragma once
// The scope's animator holder; its hooks (creation, enable, disable and the end-of-animation
// event) do nothing.

#include "platform/anim/anim.h"
#include "platform/core/core.h"

class ScopeAnimation : public engine::Component {
public:
    engine::Ref<engine::Animator> _scopeAnimator;

    void OncompleteAnimation() {}

    static void Reflect(engine::TypeBuilder<ScopeAnimation>& t) {
        t.Field("_scopeAnimator", &ScopeAnimation::_scopeAnimator)
            .Method("OncompleteAnimation", &ScopeAnimation::OncompleteAnimation);
    }
};
