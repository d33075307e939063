/*
 * Turns weighted clip layers into local transform values, and finds and delivers the events a clip
 * passes. Binding resolves paths to indices into targets_, and the scratch, sum and weight arrays
 * run parallel to it. Each Apply recovers the un-animated base of the transforms, evaluates one
 * layer at a time from that base, blends the results by weight and writes the averages back. What
 * was written is remembered, which is how the next Apply tells its own output from an outside
 * change. The event functions share no state with the rig: the list one fills is what the other
 * delivers.
 */
#include "platform/anim/detail/pose_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine::detail {
namespace {

// Bits of Pose::touched, kept per property so that a clip driving just the rotation does not
// dilute another clip's position.
constexpr uint8_t kPos = 1, kRot = 2, kScale = 4;
constexpr double kTwoPi = 6.283185307179586;

// Keys must be non-empty and in ascending time. Times outside the keys hold the first or last
// value. With keys at 1 and 3 seconds, t = 1.5 blends a quarter of the way from one to the other.
Vector3 SampleKeys(const std::vector<AnimationKey>& keys, float t) {
    if (t <= keys.front().time) return keys.front().value;
    // The first key later than t ends the segment, so two inner keys at the same time make a step:
    // from that time on the second one counts.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const AnimationKey& a = keys[i - 1];
            const AnimationKey& b = keys[i];
            const float span = b.time - a.time;
            return span > 0.0f ? Vector3::LerpUnclamped(a.value, b.value, (t - a.time) / span) : b.value;
        }
    return keys.back().value;
}

// A zero axis means none was given. Normalizing leaves the amplitude alone to set the size of the
// motion.
Vector3 AxisOr(Vector3 axis, Vector3 usual) {
    return axis.SqrMagnitude() > 0.0f ? axis.Normalized() : usual;
}

// A fast rise to the full kick, then an eased return to rest.
float RecoilEnvelope(float t, float attack, float release) {
    // With attack 0.1 and release 0.4, t = 0.05 gives 0.5 on the way up, and t = 0.3 is halfway
    // through the release, x = 0.5, which gives 0.5 again.
    if (t < 0.0f) return 0.0f;
    // Since t is not negative here, an attack of zero or less never reaches the division; the
    // envelope then starts at its peak.
    if (t < attack) return t / attack;
    t -= std::max(0.0f, attack);
    if (release <= 0.0f || t >= release) return 0.0f;
    const float x = t / release;
    return 1.0f - x * x * (3.0f - 2.0f * x);
}

}  // namespace

// Never returns Default. Resolve before sampling or collecting: SampleTime would clamp an
// unresolved Default, while CollectEvents would repeat it.
WrapMode ResolveWrap(WrapMode clip, WrapMode fallback) {
    if (clip != WrapMode::Default) return clip;
    if (fallback != WrapMode::Default) return fallback;
    return WrapMode::Loop;
}

float SampleTime(double time, float length, WrapMode mode) {
    if (length <= 0.0f) return 0.0f;
    const double len = length;
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so negative times are shifted up: -0.5 in a 2
            // second clip becomes 1.5.
            double r = std::fmod(time, len);
            if (r < 0) r += len;
            return static_cast<float>(r);
        }
        case WrapMode::PingPong: {
            // One period is out and back. In a 2 second clip, time 3 is one second into the return
            // and samples at 4 - 3 = 1.
            double r = std::fmod(time, 2.0 * len);
            if (r < 0) r += 2.0 * len;
            return static_cast<float>(r <= len ? r : 2.0 * len - r);
        }
        default:
            return static_cast<float>(std::clamp(time, 0.0, len));
    }
}

// The range excludes `from` and includes `to`, so an event exactly on a frame boundary fires in
// the earlier frame and not again in the next. Time running backwards collects nothing. Results
// are appended to what out already holds.
void CollectEvents(const AnimationClipData& clip, WrapMode mode, double from, double to, bool includeFrom,
                   std::vector<PassedEvent>& out) {
    if (clip.events.empty() || to < from) return;
    const size_t first = out.size();
    const auto passes = [&](double at) { return (includeFrom ? at >= from : at > from) && at <= to; };
    const double len = clip.length;
    for (const AnimationEvent& e : clip.events) {
        // These clips do not repeat, so event times compare directly with the unwrapped time. A
        // clip without length joins them because it has no period to divide by.
        if (mode == WrapMode::Once || mode == WrapMode::ClampForever || len <= 0) {
            if (passes(e.time)) out.push_back({e.time, e});
            continue;
        }
        // Each cycle holds the event once (a loop) or going out and coming back (ping-pong).
        const double period = mode == WrapMode::PingPong ? 2.0 * len : len;
        std::vector<double> offsets{e.time};
        // The two turning points are reached once per period and get no second offset. In a 2
        // second clip, an event at 0.5 is passed at 0.5 and 3.5 of each 4 second period.
        if (mode == WrapMode::PingPong && e.time > 0 && e.time < len) offsets.push_back(2.0 * len - e.time);
        for (double off : offsets) {
            // Starts at the last cycle whose occurrence is not after `from`, but no earlier than
            // the first cycle. With offset 0.5, period 2 and from = 2.4, k starts at 0; 0.5 is
            // rejected by passes and 2.5 comes next.
            double k = std::max(0.0, std::floor((from - off) / period));
            // A long frame can pass an event several times; a few are enough.
            for (int n = 0; n < 16; ++n, k += 1.0) {
                const double at = off + k * period;
                if (at > to) break;
                if (passes(at)) out.push_back({at, e});
            }
        }
    }
    // Occurrences were gathered event by event, so they need ordering by time. The stable sort
    // keeps events at the same moment in the clip's order, and entries from before this call stay
    // where they were.
    std::stable_sort(out.begin() + static_cast<ptrdiff_t>(first), out.end(),
                     [](const PassedEvent& a, const PassedEvent& b) { return a.at < b.at; });
}

void DispatchEvents(GameObject& go, const std::vector<PassedEvent>& events) {
    for (const PassedEvent& p : events) {
        const AnimationEvent& e = p.event;
        // One argument is passed: a non-empty string first, then a nonzero integer, otherwise the
        // float, even when that is zero.
        DataValue arg = !e.stringParameter.empty() ? DataValue(e.stringParameter)
                        : e.intParameter != 0      ? DataValue(e.intParameter)
                                                   : DataValue(e.floatParameter);
        // Components are not skipped once one has answered; the flag just decides whether the
        // error is logged.
        bool any = false;
        // Index loop: a handler may add components.
        for (size_t i = 0; i < go.Components().size(); ++i)
            if (go.Components()[i]->CallMethod(e.function, arg)) any = true;
        if (!any) Debug::LogError("animation event '" + e.function + "' on '" + go.Path() + "': no component has that handler");
    }
}

// ---------------------------------------------------------------- rig

PoseRig::PoseRig(Transform& root, const std::vector<const AnimationClipData*>& clips, const std::string& owner) {
    // Bindings are keyed by the clip's address and hold indices parallel to its channels and
    // generators. The clips must therefore be non-null, stay where they are and keep those lists
    // unchanged while the rig is used.
    for (const AnimationClipData* clip : clips) {
        Binding b;
        for (const auto& ch : clip->channels) b.channels.push_back(Bind(root, ch.path, owner));
        for (const auto& g : clip->generators) {
            // A walk cycle without body bob moves limbs alone, so its own path is not looked up
            // and a missing one is no error. The -1 keeps the list parallel to the generators.
            const bool body = g.kind != GeneratorKind::WalkCycle || g.bodyBob != 0.0f;
            b.generators.push_back(body ? Bind(root, g.path, owner) : -1);
            std::vector<int> limbs;
            for (const auto& l : g.limbs) limbs.push_back(Bind(root, l, owner));
            b.limbs.push_back(std::move(limbs));
        }
        bindings_[clip] = std::move(b);
    }
    // Sized after all binding is done, because Bind is what grows targets_.
    scratch_.resize(targets_.size());
    sum_.resize(targets_.size());
    for (auto& w : weights_) w.resize(targets_.size());
}

// Clips naming the same path share one target, which is what lets them blend. A failed lookup is
// stored as -1 too, so a missing path logs one error per rig however many channels use it.
int PoseRig::Bind(Transform& root, const std::string& path, const std::string& owner) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    Transform* t = root.Find(path);
    if (!t) {
        Debug::LogError(owner + ": no transform '" + path + "' under '" + root.gameObject().Path() + "'");
        byPath_[path] = -1;
        return -1;
    }
    Target target;
    target.transform.Reset(t);
    targets_.push_back(std::move(target));
    const int index = static_cast<int>(targets_.size()) - 1;
    byPath_[path] = index;
    return index;
}

// Expects poses to hold the base values. Channels replace a property first, then generators add to
// the result in list order, so a bob can ride on a keyed position.
void PoseRig::Evaluate(const ClipLayer& layer, const Binding& b, std::vector<Pose>& poses) const {
    const AnimationClipData& clip = *layer.clip;
    const float ts = SampleTime(layer.time, clip.length, layer.mode);
    for (size_t i = 0; i < clip.channels.size(); ++i) {
        const int k = b.channels[i];
        const AnimationChannel& ch = clip.channels[i];
        // Skipping empty channels also meets SampleKeys' need for at least one key.
        if (k < 0 || ch.keys.empty()) continue;
        const Vector3 v = SampleKeys(ch.keys, ts);
        Pose& p = poses[static_cast<size_t>(k)];
        switch (ch.property) {
            case ClipProperty::Position: p.pos = v; p.touched |= kPos; break;
            case ClipProperty::Rotation: p.rot = Quaternion::Euler(v); p.touched |= kRot; break;
            case ClipProperty::Scale: p.scale = v; p.touched |= kScale; break;
        }
    }
    // Periodic motions run on unwrapped time so they stay smooth across the clip's loop.
    const bool clamped = layer.mode == WrapMode::Once || layer.mode == WrapMode::ClampForever;
    // Clamped modes use the sampled time instead, so periodic motion stops with the clip.
    const double tg = clamped ? ts : layer.time;
    for (size_t i = 0; i < clip.generators.size(); ++i) {
        const AnimationGenerator& g = clip.generators[i];
        const int k = b.generators[i];
        // Phase counts in cycles: 0.25 at time zero starts at the top of the wave.
        const float wave = static_cast<float>(std::sin(kTwoPi * (g.frequency * tg + g.phase)));
        Pose* p = k >= 0 ? &poses[static_cast<size_t>(k)] : nullptr;
        switch (g.kind) {
            case GeneratorKind::Bob:
                if (!p) break;
                p->pos += AxisOr(g.axis, Vector3::Up()) * (g.amplitude * wave);
                p->touched |= kPos;
                break;
            case GeneratorKind::Swing:
                if (!p) break;
                // Offsets multiply on the right of the rotation, and Apply takes them off in that
                // same order; change both together.
                p->rot = p->rot * Quaternion::AngleAxis(g.amplitude * wave, AxisOr(g.axis, Vector3::Right()));
                p->touched |= kRot;
                break;
            case GeneratorKind::Turn: {
                if (!p) break;
                // Reduced in double before narrowing, so long running times do not cost precision.
                // Speed 90 at 5 seconds with phase 0.25 is 450 + 90 = 540, hence 180 degrees.
                const double deg = std::fmod(g.speed * tg + g.phase * 360.0, 360.0);
                p->rot = p->rot * Quaternion::AngleAxis(static_cast<float>(deg), AxisOr(g.axis, Vector3::Up()));
                p->touched |= kRot;
                break;
            }
            case GeneratorKind::Recoil: {
                if (!p) break;
                // Uses the wrapped time, unlike the periodic motions, so a looping clip kicks anew
                // on each pass.
                const float kick = g.amplitude * RecoilEnvelope(ts, g.attack, g.release);
                if (g.property == ClipProperty::Rotation) {
                    p->rot = p->rot * Quaternion::AngleAxis(kick, AxisOr(g.axis, Vector3::Right()));
                    p->touched |= kRot;
                } else {
                    p->pos += AxisOr(g.axis, Vector3::Back()) * kick;
                    p->touched |= kPos;
                }
                break;
            }
            case GeneratorKind::ScalePulse: {
                if (!p) break;
                // The axis is not normalized here: its components are per-axis strengths. The
                // pulse is relative, so amplitude 0.1 at the wave's peak takes a scale of 2 to
                // 2.2.
                const Vector3 mask = g.axis.SqrMagnitude() > 0.0f ? g.axis : Vector3::One();
                p->scale += Vector3::Scale(p->scale, mask) * (g.amplitude * wave);
                p->touched |= kScale;
                break;
            }
            case GeneratorKind::WalkCycle: {
                const double angle = kTwoPi * (g.frequency * tg + g.phase);
                const Vector3 axis = AxisOr(g.axis, Vector3::Right());
                const auto& limbs = b.limbs[i];
                for (size_t j = 0; j < limbs.size(); ++j) {
                    if (limbs[j] < 0) continue;
                    Pose& limb = poses[static_cast<size_t>(limbs[j])];
                    // Odd limbs run half a cycle apart from even ones. An unbound limb still
                    // counts in j, so the others keep their side.
                    const double swing = std::sin(angle + (j % 2 ? Mathf::PI : 0.0));
                    limb.rot = limb.rot * Quaternion::AngleAxis(g.amplitude * static_cast<float>(swing), axis);
                    limb.touched |= kRot;
                }
                if (p) {
                    // The body rises at each footfall: twice a cycle.
                    p->pos += Vector3::Up() * (g.bodyBob * static_cast<float>(std::fabs(std::sin(angle))));
                    p->touched |= kPos;
                }
                break;
            }
        }
    }
}

void PoseRig::Apply(const std::vector<ClipLayer>& layers, bool writeDefaults) {
    // Needed for more than speed: with no weight at all, the last loop would take the animated
    // values as the new base.
    if (std::none_of(layers.begin(), layers.end(), [](const ClipLayer& l) { return l.clip && l.weight > 0.0f; })) return;
    const size_t n = targets_.size();
    for (size_t k = 0; k < n; ++k) {
        Target& tg = targets_[k];
        Transform* t = tg.transform.Get();
        if (!t) continue;
        const Vector3 pos = t->LocalPosition(), scale = t->LocalScale();
        const Quaternion rot = t->LocalRotation();
        // Unchanged since the last write: the stored base is exact. Otherwise someone else moved
        // it, and the base is what they set without the animation's offset.
        if (!tg.written) {
            tg.base = {pos, rot, scale, 0};
        } else {
            // Properties are judged separately. If the base was 1, the last write 1.5 and the
            // value is now 3.5, the offset of 0.5 comes off and the base becomes 3.
            if (pos != tg.last.pos) tg.base.pos = pos - (tg.last.pos - tg.base.pos);
            if (scale != tg.last.scale) tg.base.scale = scale - (tg.last.scale - tg.base.scale);
            // The rotation offset is inverse(base) * last, removed from the right of the new
            // rotation.
            if (rot != tg.last.rot) tg.base.rot = rot * Quaternion::Inverse(Quaternion::Inverse(tg.base.rot) * tg.last.rot);
        }
        sum_[k] = {Vector3::Zero(), Quaternion::Identity(), Vector3::Zero(), 0};
        for (auto& w : weights_) w[k] = 0.0f;
    }

    for (const ClipLayer& layer : layers) {
        if (!layer.clip || layer.weight <= 0.0f) continue;
        auto it = bindings_.find(layer.clip);
        // A clip the rig was not constructed with has no binding and contributes nothing.
        if (it == bindings_.end()) continue;
        for (size_t k = 0; k < n; ++k) {
            // Each layer starts from the base, not from the previous layer's result, so generators
            // in two layers are averaged and not stacked.
            scratch_[k] = targets_[k].base;
            scratch_[k].touched = 0;
        }
        Evaluate(layer, it->second, scratch_);
        const float w = layer.weight;
        for (size_t k = 0; k < n; ++k) {
            const Pose& p = scratch_[k];
            Pose& s = sum_[k];
            // Say one layer at weight 0.5 drives a position to 4 and another at 0.5 leaves it
            // alone, with base 0. With defaults the result is 2; without them the second layer
            // does not count and it stays 4.
            if (writeDefaults || (p.touched & kPos)) {
                s.pos += p.pos * w;
                weights_[0][k] += w;
            }
            if (writeDefaults || (p.touched & kRot)) {
                // The total is raised before blending because the slerp needs this layer's share
                // of it. Weights 1, 1, 2 give the first rotation as is, then shares of 1/2 and
                // 2/4. With three or more layers the result can depend on their order.
                weights_[1][k] += w;
                s.rot = weights_[1][k] == w ? p.rot : Quaternion::Slerp(s.rot, p.rot, w / weights_[1][k]);
            }
            if (writeDefaults || (p.touched & kScale)) {
                s.scale += p.scale * w;
                weights_[2][k] += w;
            }
        }
    }

    // Dividing by the gathered weight means the layers' weights need not add up to 1.
    for (size_t k = 0; k < n; ++k) {
        Target& tg = targets_[k];
        Transform* t = tg.transform.Get();
        if (!t) continue;
        // A property no clip drove is left as it is and forgets its animated offset.
        if (weights_[0][k] > 0.0f) t->SetLocalPosition(sum_[k].pos / weights_[0][k]);
        else tg.base.pos = t->LocalPosition();
        if (weights_[1][k] > 0.0f) t->SetLocalRotation(sum_[k].rot);
        else tg.base.rot = t->LocalRotation();
        if (weights_[2][k] > 0.0f) t->SetLocalScale(sum_[k].scale / weights_[2][k]);
        else tg.base.scale = t->LocalScale();
        // Read back from the transform, not copied from sum_, so a value the setters adjust is not
        // taken for an outside change next time.
        tg.last = {t->LocalPosition(), t->LocalRotation(), t->LocalScale(), 0};
        tg.written = true;
    }
}

}  // namespace engine::detail
