// The state-graph animator.

#include <algorithm>

#include "platform/anim/anim.h"
#include "platform/anim/detail/anim_module.h"
#include "platform/anim/detail/pose_rig.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

namespace detail {
// The graph in use: a private copy, so the rig's clip pointers stay put.
struct AnimatorGraph {
    AnimatorController data;
    std::vector<int> stateClip;  // index into data.clips, or -1
    // Stays -1 only when the graph has no states; otherwise EnsureGraph makes it a valid index.
    int defaultState = -1;
};
}  // namespace detail

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("controllerFile", &Animator::controllerFile)
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("headPath", &Animator::headPath);
}

void Animator::Awake() { detail::AnimModule::Of(gameObject().GetEngine()).Add(*this); }

// ---------------------------------------------------------------- parameters

Animator::Param& Animator::Touch(std::string_view name, AnimatorParameterType type) {
    auto it = params_.find(std::string(name));
    if (it == params_.end()) it = params_.emplace(std::string(name), Param{type}).first;
    return it->second;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
    auto it = params_.find(std::string(name));
    return it == params_.end() ? nullptr : &it->second;
}

bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name);
    return p && p->b;
}
void Animator::SetBool(std::string_view name, bool value) { Touch(name, AnimatorParameterType::Bool).b = value; }
// A trigger is a bool that stays set until a transition testing it fires or ResetTrigger clears
// it, so it can wait over many frames.
void Animator::SetTrigger(std::string_view name) { Touch(name, AnimatorParameterType::Trigger).b = true; }
void Animator::ResetTrigger(std::string_view name) { Touch(name, AnimatorParameterType::Trigger).b = false; }

float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) { Touch(name, AnimatorParameterType::Float).f = value; }
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param& p = Touch(name, AnimatorParameterType::Float);
    const float span = dampTime + deltaTime;
    // Moves part of the way to the target. From 0 to 10 with dampTime 0.1 and deltaTime 0.02 the
    // share is 0.02 / 0.12, giving about 1.67. A dampTime of 0 makes the share 1 and jumps to the
    // target, and the test on span avoids dividing zero by zero.
    p.f = span > 0.0f ? p.f + (value - p.f) * (deltaTime / span) : value;
}

int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name);
    return p ? p->i : 0;
}
void Animator::SetInteger(std::string_view name, int value) { Touch(name, AnimatorParameterType::Int).i = value; }
bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// ---------------------------------------------------------------- graph

void Animator::SetController(const AnimatorController& c) {
    // EnsureGraph prefers a file over the controller field, so a path left here would hide the new
    // controller.
    controllerFile.clear();
    controller = c;
    Rebind();
}

// Starts the graph over from its default state. Parameters are kept, so values set earlier survive
// and the new controller's defaults fill in only names not yet present.
void Animator::Rebind() {
    graph_.reset();
    rig_.reset();
    current_ = {};
    next_ = {};
    EnsureGraph();
}

// Builds the graph, the clip indices and the rig on first use, and returns at once afterwards.
// Later changes to the controller fields take effect only through Rebind.
void Animator::EnsureGraph() {
    if (graph_) return;
    auto g = std::make_unique<detail::AnimatorGraph>();
    const std::string owner = "Animator on '" + gameObject().Path() + "'";
    if (!controllerFile.empty()) {
        const std::string& dir = gameObject().GetEngine().AssetsDir();
        // A path starting with a slash, or any path when no assets directory is set, is used as it
        // stands; others are joined to that directory.
        const std::string file = controllerFile.front() == '/' || dir.empty() ? controllerFile : dir + "/" + controllerFile;
        // A failed load has logged its error and left the data empty. The graph is still kept,
        // without states, so the load is not tried again every frame.
        LoadAnimatorController(file, g->data);
    } else {
        g->data = controller;
    }
    const AnimatorController& d = g->data;
    for (const auto& s : d.states) {
        int clip = -1;
        // The search does not stop at a match, so the last of several clips with one name is
        // taken, whereas FindState takes the first state.
        for (size_t i = 0; i < d.clips.size(); ++i)
            if (d.clips[i].name == s.clip) clip = static_cast<int>(i);
        if (clip < 0 && !s.clip.empty()) Debug::LogError(owner + ": state '" + s.name + "' names no clip '" + s.clip + "'");
        g->stateClip.push_back(clip);
    }
    // Declared parameters take their defaults unless game code set them already.
    for (const auto& p : d.parameters) {
        auto [it, added] = params_.emplace(p.name, Param{p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
        // The declared type replaces the one guessed from the setter. If SetBool("jump", true) ran
        // first and the controller declares a trigger, the value stays true and the type becomes
        // Trigger, so Fire will use it up.
        if (!added) it->second.type = p.type;
    }
    // These checks only log. Holds returns false for a missing parameter and for a transition with
    // neither condition nor exit time, so such transitions simply stay idle.
    const auto check = [&](const AnimatorTransition& t, const std::string& from) {
        for (const auto& c : t.conditions)
            if (!params_.count(c.parameter))
                Debug::LogError(owner + ": a transition from '" + from + "' tests an undeclared parameter '" +
                                c.parameter + "'");
        if (t.conditions.empty() && !t.hasExitTime)
            Debug::LogError(owner + ": a transition from '" + from + "' has no condition and no exit time; it never fires");
    };
    for (const auto& s : d.states)
        for (const auto& t : s.transitions) check(t, s.name);
    for (const auto& t : d.anyStateTransitions) check(t, "any state");

    // FindState searches graph_, so the graph has to be in place before the default state is
    // looked up. The reference d stays valid, as the move passes on the pointer and not the
    // object.
    graph_ = std::move(g);
    if (!d.states.empty()) {
        graph_->defaultState = d.defaultState.empty() ? 0 : FindState(d.defaultState);
        if (graph_->defaultState < 0) {
            Debug::LogError(owner + ": no default state '" + d.defaultState + "'; using the first");
            graph_->defaultState = 0;
        }
    }
    std::vector<const AnimationClipData*> clips;
    // The rig keeps these addresses, so the clip list must not change while the graph lives.
    for (const auto& c : graph_->data.clips) clips.push_back(&c);
    rig_ = std::make_unique<detail::PoseRig>(transform(), clips, owner);
    head_.Reset();
    if (!headPath.empty()) {
        // The path is resolved once, from the animator's own transform. If nothing is found head_
        // stays empty, and look-at is then worked out without turning anything.
        Transform* h = transform().Find(headPath);
        if (!h) Debug::LogError(owner + ": no head transform '" + headPath + "'");
        head_.Reset(h);
    }
    current_ = {graph_->defaultState, 0, true};
    next_ = {};
}

int Animator::FindState(std::string_view name) const {
    if (!graph_) return -1;
    const auto& states = graph_->data.states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

// A state without a clip lasts one second, so exit times still mean something there.
float Animator::Length(const Playing& p) const {
    if (p.state < 0) return 0.0f;
    const int clip = graph_->stateClip[static_cast<size_t>(p.state)];
    return clip < 0 ? 1.0f : graph_->data.clips[static_cast<size_t>(clip)].length;
}

// ---------------------------------------------------------------- states

void Animator::Enter(int state, float normalizedTime, float fade) {
    Playing p{state, 0, true};
    p.time = static_cast<double>(normalizedTime) * Length(p);
    if (fade > 0.0f) {
        next_ = p;
        fadeTime_ = 0;
        fadeLength_ = fade;
    } else {
        current_ = p;
        next_ = {};
    }
}

void Animator::Play(std::string_view stateName) {
    EnsureGraph();
    const int s = FindState(stateName);
    if (s < 0) {
        Debug::LogError("Animator on '" + gameObject().Path() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    // During a fade the state being entered is the one that counts, so repeating the call every
    // frame neither restarts it nor cuts the fade short.
    if (next_.state >= 0 ? next_.state == s : current_.state == s) return;
    Enter(s, 0.0f, 0.0f);
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    EnsureGraph();
    const int s = FindState(stateName);
    if (s < 0) {
        Debug::LogError("Animator on '" + gameObject().Path() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    // Unlike the overload without a time, this one restarts a state that is already playing.
    Enter(s, normalizedTime, 0.0f);
}

void Animator::CrossFade(std::string_view stateName, float duration) {
    EnsureGraph();
    const int s = FindState(stateName);
    if (s < 0) {
        Debug::LogError("Animator on '" + gameObject().Path() + "': no state '" + std::string(stateName) + "'");
        return;
    }
    if (next_.state >= 0 ? next_.state == s : current_.state == s) return;
    Enter(s, 0.0f, duration);
}

// During a fade this is still the state being left; the name changes when the fade ends. The
// reference points into the graph, so it must not be kept across Rebind.
const std::string& Animator::CurrentStateName() {
    EnsureGraph();
    if (current_.state < 0) return noState_;
    return graph_->data.states[static_cast<size_t>(current_.state)].name;
}

bool Animator::IsInState(std::string_view stateName) { return CurrentStateName() == stateName; }

// The value is not wrapped, so 3 seconds into a looping 2 second clip gives 1.5. A clip of zero
// length gives 0.
float Animator::CurrentNormalizedTime() {
    EnsureGraph();
    const float len = Length(current_);
    return len > 0.0f ? static_cast<float>(current_.time / len) : 0.0f;
}

bool Animator::IsInTransition() { return next_.state >= 0; }

// A transition holds when its exit time, if it has one, has been reached and all its conditions
// are true. The first that fails settles it.
bool Animator::Holds(const AnimatorTransition& t, const Playing& from) const {
    if (t.conditions.empty() && !t.hasExitTime) return false;
    if (t.hasExitTime) {
        const float len = Length(from);
        // Time keeps growing while a clip loops, so an exit time of 0.9 in a 2 second clip is met
        // from 1.8 seconds on and not once per loop. A clip of zero length counts as finished.
        const double normalized = len > 0.0f ? from.time / len : 1.0;
        if (normalized < t.exitTime) return false;
    }
    for (const auto& c : t.conditions) {
        const Param* p = FindParam(c.parameter);
        if (!p) return false;
        const bool isInt = p->type == AnimatorParameterType::Int;
        // Integers and floats live in separate fields, and the declared type decides which one is
        // compared.
        const float v = isInt ? static_cast<float>(p->i) : p->f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p->b; break;
            case AnimatorConditionMode::IfNot: ok = !p->b; break;
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // For an integer the threshold is cut to a whole number first, so 2.9 matches 2.
            // Greater and Less compare with the uncut threshold.
            case AnimatorConditionMode::Equals: ok = isInt ? p->i == static_cast<int>(c.threshold) : v == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = isInt ? p->i != static_cast<int>(c.threshold) : v != c.threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::Fire(const AnimatorTransition& t) {
    // Only triggers this transition tests are used up; others stay set for later. This happens
    // before the target is looked up, so a transition to an unknown state uses them too.
    for (const auto& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it != params_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
    }
    const int target = t.to.empty() ? graph_->defaultState : FindState(t.to);
    if (target < 0) {
        Debug::LogError("Animator on '" + gameObject().Path() + "': a transition leads to no state '" + t.to + "'");
        return;
    }
    Enter(target, 0.0f, t.duration);
}

// ---------------------------------------------------------------- frame

void Animator::Tick(float dt) {
    EnsureGraph();
    // Undo last frame's look-at first, so the head turns from its animated rotation each time.
    if (headTurned_) {
        Transform* h = head_.Get();
        // The rotation is put back only if the head still has exactly what ApplyLookAt wrote. If
        // something else has turned it since, that newer rotation stands.
        if (h && h->LocalRotation() == headWritten_) h->SetLocalRotation(headBase_);
        headTurned_ = false;
    }

    std::vector<detail::PassedEvent> events;
    // Without states there is nothing to play, but the inverse-kinematics pass below still runs.
    if (current_.state >= 0) {
        const auto& states = graph_->data.states;
        // The animator's speed scales fades as well as clips: at speed 2 a 0.4 second fade takes
        // 0.2 seconds, and at 0 it stands still. A state's own speed scales only that state's
        // time.
        const double step = static_cast<double>(dt) * speed;
        const auto advance = [&](Playing& p) {
            const double before = p.time;
            p.time += step * states[static_cast<size_t>(p.state)].speed;
            const int clip = graph_->stateClip[static_cast<size_t>(p.state)];
            if (clip >= 0) {
                const auto& c = graph_->data.clips[static_cast<size_t>(clip)];
                // Both states of a fade pass through here, so events come from the one being left
                // as well as the one being entered.
                detail::CollectEvents(c, detail::ResolveWrap(c.wrapMode, WrapMode::Loop), before, p.time, p.fresh, events);
            }
            p.fresh = false;
        };
        advance(current_);
        if (next_.state >= 0) {
            advance(next_);
            fadeTime_ += step;
            if (fadeTime_ >= fadeLength_) {
                // The entered state keeps the time it gained during the fade. As next_ is empty
                // again, its transitions can already be tested in this same Tick.
                current_ = next_;
                next_ = {};
            }
        }
        // Transitions are not tested during a fade, so only a call such as Play or CrossFade can
        // interrupt one.
        if (next_.state < 0) {
            const AnimatorTransition* chosen = nullptr;
            for (const auto& t : graph_->data.anyStateTransitions) {
                const int to = t.to.empty() ? graph_->defaultState : FindState(t.to);
                // Without the test against the current state, a lasting condition would enter the
                // same state again on every frame. These transitions come before the state's own,
                // and within each list the first that holds wins.
                if (to != current_.state && Holds(t, current_)) {
                    chosen = &t;
                    break;
                }
            }
            if (!chosen)
                for (const auto& t : states[static_cast<size_t>(current_.state)].transitions)
                    if (Holds(t, current_)) {
                        chosen = &t;
                        break;
                    }
            // The new state is not advanced until the next Tick, so this frame shows it at its
            // starting time, with weight 0 if it fades in.
            if (chosen) Fire(*chosen);
        }

        std::vector<detail::ClipLayer> layers;
        const auto layer = [&](const Playing& p, float w) {
            const int clip = graph_->stateClip[static_cast<size_t>(p.state)];
            if (clip < 0) return;
            const auto& c = graph_->data.clips[static_cast<size_t>(clip)];
            layers.push_back({&c, p.time, w, detail::ResolveWrap(c.wrapMode, WrapMode::Loop)});
        };
        if (next_.state >= 0) {
            // The weights of the two states add up to 1: at 0.1 seconds into a 0.4 second fade
            // they are 0.75 and 0.25. The clamp covers a negative speed, which can take fadeTime_
            // below zero.
            const float w = fadeLength_ > 0 ? static_cast<float>(std::clamp(fadeTime_ / fadeLength_, 0.0, 1.0)) : 1.0f;
            layer(current_, 1.0f - w);
            layer(next_, w);
        } else {
            layer(current_, 1.0f);
        }
        rig_->Apply(layers, true);
    }
    // Dispatch comes after the transitions and the new pose, outside the block that refers to the
    // graph's states, because a handler may call Play or Rebind.
    detail::DispatchEvents(gameObject(), events);

    // The inverse-kinematics pass: look-at settings last for this pass only.
    lookWeight_ = 0;
    GameObject& go = gameObject();
    // The size is read anew each time round because a hook may add components.
    for (size_t i = 0; i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        if ((c->Type().hooks & kHookOnAnimatorIK) && c->IsActiveAndEnabled()) c->OnAnimatorIK(0);
    }
    ApplyLookAt();
}

void Animator::SetLookAtWeight(float weight) { lookWeight_ = Mathf::Clamp01(weight); }
void Animator::SetLookAtPosition(Vector3 worldPosition) { lookPosition_ = worldPosition; }

// Turns the head towards the target and records the outcome in lookAt_. The record is reset first,
// so an early return leaves it marked as not applied.
void Animator::ApplyLookAt() {
    lookAt_ = {lookWeight_, lookPosition_, Quaternion::Identity(), false};
    if (lookWeight_ <= 0.0f) return;
    Transform* h = head_.Get();
    // With no head transform the animator's own position and rotation are used, and the result is
    // only recorded.
    const Transform& from = h ? *h : transform();
    const Vector3 dir = lookPosition_ - from.Position();
    // A target less than a millionth of a unit away gives no usable direction.
    if (dir.SqrMagnitude() < 1e-12f) return;
    // The weight is the share of the turn: 0.5 stops halfway between the animated rotation and
    // facing the target.
    const Quaternion turned = Quaternion::Slerp(from.Rotation(), Quaternion::LookRotation(dir), lookWeight_);
    lookAt_.rotation = turned;
    if (!h) return;
    // The animated rotation must be saved before it is overwritten. The written one is read back
    // in local form, so that Tick compares like with like when it decides whether to undo the
    // turn.
    headBase_ = h->LocalRotation();
    h->SetRotation(turned);
    headWritten_ = h->LocalRotation();
    headTurned_ = true;
    lookAt_.applied = true;
}

}  // namespace engine
