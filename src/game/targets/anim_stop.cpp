/*
 * Update polls three flags and freezes the prop's animator, hides the prop at once, or schedules
 * Deactivate to hide it later.
 */
#include "game/targets/anim_stop.h"

// Replaces whatever the field held; without an animator on this object, the freeze flag has no
// effect.
void AnimStop::Start() { anim.Reset(GetComponent<engine::Animator>()); }

void AnimStop::Update() {
    if (alreadyhitted && anim) anim->SetEnabled(false);
    if (ishitteddestroy) gameObject().SetActive(false);
    // Scheduled again each frame; the first one to come due hides the prop.
    if (desertdroneflase) Invoke("Deactivate", 3.0f);
}

void AnimStop::Deactivate() { gameObject().SetActive(false); }

void AnimStop::Reflect(engine::TypeBuilder<AnimStop>& t) {
    t.Field("alreadyhitted", &AnimStop::alreadyhitted)
        .Field("ishitteddestroy", &AnimStop::ishitteddestroy)
        .Field("desertdroneflase", &AnimStop::desertdroneflase)
        .Field("anim", &AnimStop::anim)
        .Method("Deactivate", &AnimStop::Deactivate);
}
