// The legacy clip player.

#include <algorithm>
#include <cmath>

#include "platform/anim/anim.h"
#include "platform/anim/detail/anim_module.h"
#include "platform/anim/detail/pose_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

// Slots are held through unique_ptr, so reordering the list moves neither the data the rig points
// to nor the state that GetState hands out. Both addresses last until the clip leaves the list.
struct Animation::Slot {
    AnimationClipData data;  // a private copy: the rig points into it
    AnimationState state;
    float fadeTarget = 0;
    // Weight change per second, set so that the fade ends after the requested time whatever weight
    // it starts from.
    float fadeSpeed = 0;
    bool fading = false;
    // Set when the clip starts and cleared by the Tick that first advances it, so CollectEvents
    // can tell a start from a continued run.
    bool fresh = false;
};

namespace {
void StopSlot(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
}
}  // namespace

Animation::Animation() = default;
// Defined here because destroying the slots and the rig needs their complete types.
Animation::~Animation() = default;

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("animatePhysics", &Animation::animatePhysics)
        .Field("cullingType", &Animation::cullingType)
        .Field("animateWhenOffscreen", &Animation::animateWhenOffscreen)
        .Field("wrapMode", &Animation::wrapMode);
}

void Animation::Awake() { detail::AnimModule::Of(gameObject().GetEngine()).Add(*this); }

// Auto-play waits for the module's next pass, so fields set right after AddComponent count.
void Animation::OnEnable() { autoPlayPending_ = true; }

// Brings the slots in line with the public clips list, which game code may change directly. Lists
// count as equal when their names match in order; the data under an unchanged name is not
// compared.
void Animation::Sync() {
    bool same = slots_.size() == clips.size();
    for (size_t i = 0; same && i < clips.size(); ++i) same = slots_[i]->data.name == clips[i].name;
    if (same) return;
    // Clips kept across the change keep their playing state.
    std::vector<std::unique_ptr<Slot>> next;
    for (const auto& c : clips) {
        std::unique_ptr<Slot> slot;
        // A slot already moved to the new list leaves a null behind, hence the test of old before
        // its name is read.
        for (auto& old : slots_)
            if (old && old->data.name == c.name) slot = std::move(old);
        if (!slot) slot = std::make_unique<Slot>();
        // The data, length and wrap mode are taken anew even for a kept slot; its time, weight,
        // speed and fade carry on.
        slot->data = c;
        slot->state.name = c.name;
        slot->state.length = c.length;
        slot->state.wrapMode = c.wrapMode;
        next.push_back(std::move(slot));
    }
    slots_ = std::move(next);
    // The rig points at clip data that was just replaced or freed, so it must go now. The next
    // Tick builds another.
    rig_.reset();
}

Animation::Slot* Animation::Find(std::string_view name) const {
    for (const auto& s : slots_)
        if (s->data.name == name) return s.get();
    return nullptr;
}

// With no default clip set this returns false without logging, unlike a name that is not found.
bool Animation::Play() {
    if (clip.empty()) return false;
    return Play(clip);
}

bool Animation::Play(std::string_view name) {
    Sync();
    Slot* s = Find(name);
    if (!s) {
        Debug::LogError("Animation on '" + gameObject().Path() + "': no clip '" + std::string(name) + "'");
        return false;
    }
    // Play is exclusive: the other clips stop at once, and a fade under way is dropped so that it
    // cannot go on changing weights.
    for (auto& other : slots_)
        if (other.get() != s) {
            StopSlot(other->state);
            other->fading = false;
        }
    // A clip that is already running keeps its time, so calling Play every frame does not restart
    // it.
    if (!s->state.enabled) {
        s->state.enabled = true;
        s->state.time = 0;
        s->fresh = true;
    }
    s->state.weight = 1;
    s->fading = false;
    return true;
}

void Animation::Stop() {
    for (auto& s : slots_) {
        StopSlot(s->state);
        s->fading = false;
    }
}

void Animation::Stop(std::string_view name) {
    Sync();
    if (Slot* s = Find(name)) {
        StopSlot(s->state);
        s->fading = false;
    }
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    Sync();
    Slot* s = Find(name);
    if (!s) {
        Debug::LogError("Animation on '" + gameObject().Path() + "': no clip '" + std::string(name) + "'");
        return;
    }
    // A zero length would divide by zero below, so the switch is made at once.
    if (fadeLength <= 0.0f) {
        Play(name);
        return;
    }
    if (!s->state.enabled) {
        s->state.enabled = true;
        s->state.time = 0;
        s->state.weight = 0;
        s->fresh = true;
    }
    // Every running clip fades together, the named one to 1 and the rest to 0. From weight 0.25 to
    // 1 over 0.3 seconds the speed is 0.75 / 0.3 = 2.5 per second, so all of them arrive at the
    // same moment. Tick stops those that reach 0.
    for (auto& slot : slots_) {
        if (!slot->state.enabled) continue;
        slot->fadeTarget = slot.get() == s ? 1.0f : 0.0f;
        slot->fadeSpeed = std::fabs(slot->fadeTarget - slot->state.weight) / fadeLength;
        slot->fading = true;
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& s) { return s->state.enabled; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const Slot* s = Find(name);
    return s && s->state.enabled;
}

// The pointer leads to the live state, so a caller can change speed or time in place. It must not
// be kept past the removal of the clip.
AnimationState* Animation::GetState(std::string_view name) {
    Sync();
    Slot* s = Find(name);
    return s ? &s->state : nullptr;
}

void Animation::AddClip(const AnimationClipData& data) {
    clips.push_back(data);
    Sync();
}

void Animation::Tick(float dt) {
    Sync();
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // A clip started by game code before this first pass wins over the automatic one. The
        // pending flag is cleared either way.
        if (playAutomatically && !IsPlaying()) Play();
    }
    if (!rig_) {
        std::vector<const AnimationClipData*> data;
        for (const auto& s : slots_) data.push_back(&s->data);
        rig_ = std::make_unique<detail::PoseRig>(transform(), data, "Animation on '" + gameObject().Path() + "'");
    }
    std::vector<detail::ClipLayer> layers;
    std::vector<detail::PassedEvent> events;
    std::vector<Slot*> finished;
    for (auto& slot : slots_) {
        AnimationState& st = slot->state;
        if (!st.enabled) continue;
        if (slot->fading) {
            st.weight = Mathf::MoveTowards(st.weight, slot->fadeTarget, slot->fadeSpeed * dt);
            if (st.weight == slot->fadeTarget) {
                slot->fading = false;
                // A clip that has faded out is stopped and skipped, so it adds no layer and raises
                // no events in this pass.
                if (st.weight <= 0.0f) {
                    StopSlot(st);
                    continue;
                }
            }
        }
        const float before = st.time;
        st.time += dt * st.speed;
        const WrapMode mode = detail::ResolveWrap(st.wrapMode, wrapMode);
        // Events are gathered over the unclamped step from before to st.time, and the fresh flag
        // is cleared only after it has been passed on.
        detail::CollectEvents(slot->data, mode, before, st.time, slot->fresh, events);
        slot->fresh = false;
        // Either end finishes the clip, since a negative speed runs it backwards. With length 2,
        // time 1.95 and a step of 0.1 the time becomes 2.05, so the layer is sampled at 2.0 and
        // the slot is stopped after the pose is applied.
        const bool done = mode == WrapMode::Once && (st.time >= st.length || st.time < 0.0f);
        layers.push_back({&slot->data, done ? std::clamp(st.time, 0.0f, st.length) : st.time, st.weight, mode});
        if (done) finished.push_back(slot.get());
    }
    rig_->Apply(layers, false);
    // A clip played once stops on its last frame and rewinds; the pose stays where it ended.
    for (Slot* s : finished) StopSlot(s->state);
    // Handlers run last because they may call Play or AddClip, which change the slots the loops
    // above walk through.
    detail::DispatchEvents(gameObject(), events);
}

}  // namespace engine
