// The tween module: every running tween of one engine, advanced in the module update.

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace engine {
namespace {

// Runs tweens on game objects: an operation of Tween adds an Item to the engine's TweenModule,
// whose update steps it through its delay and run phases and writes the eased result to the
// transform or a callback. Add only records the request; Begin works out the start values once,
// when the first delay has passed, and Apply turns progress into a value. Handles hold an id, not
// a pointer, and look the item up at each call. Stopping only sets a dead flag, and dead items are
// erased after the update loop, so callbacks may stop or add tweens while it runs. Ids start at 1
// because 0 marks an empty handle.
uint64_t nextTweenId = 1;

// The kind picks the channel in Add, the start values in Begin and the output in Apply, so a new
// kind needs a case in all three switches.
enum class Kind { Move, MoveBy, ScaleTo, ScaleFrom, ScaleAdd, RotateTo, RotateBy, Value, Path };
// Two started tweens of one object conflict when they share a channel and an axis. None never
// conflicts, so value tweens run side by side.
enum class Channel { None, Position, Rotation, Scale };
enum class Phase { Delay, Run };

// Bit 0 is x, bit 1 is y and bit 2 is z, as WithAxes tests them.
constexpr uint8_t kAllAxes = 0b111;

// A path measured by length, so equal steps of progress cover equal distances.
class PathCurveData {
public:
    // Samples the curve into running lengths: a leading 0, then one entry per step. Three points
    // give 3 entries when linear and 2 * 16 + 1 = 33 when curved. With fewer than two points cum_
    // stays empty, so At has to test the point count before it reads cum_.
    PathCurveData(std::vector<Vector3> points, PathCurve curve) : pts_(std::move(points)), curve_(curve) {
        if (pts_.size() < 2) return;
        // One step measures a straight segment exactly; a curved one is approximated by 16 chords.
        const int sub = curve_ == PathCurve::Linear ? 1 : 16;
        Vector3 prev = pts_.front();
        cum_.push_back(0.0f);
        for (size_t seg = 0; seg + 1 < pts_.size(); ++seg)
            for (int k = 1; k <= sub; ++k) {
                Vector3 p = OnSegment(seg, static_cast<float>(k) / static_cast<float>(sub));
                cum_.push_back(cum_.back() + Vector3::Distance(prev, p));
                prev = p;
            }
        sub_ = sub;
    }

    // u is the fraction of the length travelled, clamped to 0..1.
    Vector3 At(float u) const {
        if (pts_.empty()) return {};
        if (pts_.size() < 2 || cum_.back() <= 0.0f) return pts_.front();
        const float d = Mathf::Clamp01(u) * cum_.back();
        auto it = std::upper_bound(cum_.begin(), cum_.end(), d);
        // upper_bound finds the first sample beyond d, so the sample before it opens the span that
        // holds d. With linear points at x = 0, 3 and 4, cum_ is {0, 3, 4}; u = 0.5 gives d = 2, k
        // = 0 and frac = 2/3, hence x = 2.
        size_t k = static_cast<size_t>(std::max<ptrdiff_t>(1, it - cum_.begin())) - 1;
        // At u = 1 the search runs off the end and k would be the last sample, which has no span
        // after it. One step back gives the last span with frac = 1.
        k = std::min(k, cum_.size() - 2);
        const float span = cum_[k + 1] - cum_[k];
        // The last span has no length when the path ends in repeated points.
        const float frac = span > 0.0f ? (d - cum_[k]) / span : 0.0f;
        // k counts steps over the whole path. With 16 steps per segment, k = 20 is segment 1 and
        // local is (4 + frac) / 16.
        const size_t seg = k / static_cast<size_t>(sub_);
        const float local = (static_cast<float>(k % static_cast<size_t>(sub_)) + frac) / static_cast<float>(sub_);
        return OnSegment(seg, local);
    }

private:
    // The index is signed because the first segment asks for point -1. Needs at least two points:
    // x = 0 and x = 4 give -4 before the start and 8 after the end.
    Vector3 Control(ptrdiff_t i) const {
        const auto n = static_cast<ptrdiff_t>(pts_.size());
        // Beyond the ends the curve continues straight, as if mirrored through the end point.
        if (i < 0) return pts_[0] * 2.0f - pts_[1];
        if (i >= n) return pts_[static_cast<size_t>(n - 1)] * 2.0f - pts_[static_cast<size_t>(n - 2)];
        return pts_[static_cast<size_t>(i)];
    }
    Vector3 OnSegment(size_t seg, float t) const {
        const Vector3 p1 = pts_[seg], p2 = pts_[seg + 1];
        if (curve_ == PathCurve::Linear) return Vector3::LerpUnclamped(p1, p2, t);
        const auto s = static_cast<ptrdiff_t>(seg);
        const Vector3 p0 = Control(s - 1), p3 = Control(s + 2);
        const float t2 = t * t, t3 = t2 * t;
        // Catmull-Rom form: t = 0 yields p1 and t = 1 yields p2, so the curve passes through the
        // given points while p0 and p3 only bend it in between.
        return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
    }

    std::vector<Vector3> pts_;
    PathCurve curve_;
    // Never decreases, which the binary search in At depends on.
    std::vector<float> cum_;
    int sub_ = 1;
};

// One tween. The operation that creates it fills in the fields its kind needs after Add returns;
// the module owns it and changes its state from then on.
struct Item {
    uint64_t id = 0;
    // Kept beside target so that items can be matched to an object without resolving the
    // reference.
    uint64_t objectId = 0;
    Ref<GameObject> target;
    Kind kind = Kind::Move;
    Channel channel = Channel::None;
    uint8_t axes = kAllAxes;
    TweenDef def;
    // arg is the request as given, a target or an offset, from which Begin derives from and to.
    // ScaleFrom leaves arg unused and sets from and to at the call.
    Vector3 from, to, arg;
    float fromValue = 0, toValue = 0;
    std::function<void(float)> onUpdate;
    PathDef pathDef;
    std::unique_ptr<PathCurveData> path;
    Phase phase = Phase::Delay;
    double delayLeft = 0;
    // Seconds into the current run; starts again from 0 whenever a delay ends.
    double runTime = 0;
    int64_t createdFrame = 0;
    // Stays set through later loop cycles, so Begin runs once per tween. Begin also uses it to
    // pick which rivals to stop.
    bool started = false;
    bool reverse = false;
    bool paused = false;
    // Set to end the tween. Lookups skip a dead item at once, though it stays in the list until
    // the update erases it.
    bool dead = false;
};

// Takes the chosen axes from v and the rest from base: base (1, 2, 3), v (9, 9, 9) and axes 2 give
// (1, 9, 3).
Vector3 WithAxes(Vector3 base, Vector3 v, uint8_t axes) {
    if (axes & 1) base.x = v.x;
    if (axes & 2) base.y = v.y;
    if (axes & 4) base.z = v.z;
    return base;
}

class TweenModule final : public EngineModule {
public:
    explicit TweenModule(Engine* owner = nullptr) : engine_(owner) {}

    // Creates the module on first use and sets its engine, without which OnUpdate returns early
    // and Add has no clock to read.
    static TweenModule& Of(Engine& e) {
        TweenModule& m = e.GetOrAddModule<TweenModule>();
        m.engine_ = &e;
        return m;
    }
    // Null when there is no current engine or it has no tween module yet, so callers have to
    // check.
    static TweenModule* Current() {
        Engine* e = Engine::TryCurrent();
        return e ? e->GetModule<TweenModule>() : nullptr;
    }

    // Queues a tween without starting it, which leaves the caller time to fill in the remaining
    // fields. The returned reference survives growth of the list, since items are held by pointer,
    // but not the erase that follows the item's end.
    Item& Add(GameObject& obj, Kind kind, const TweenDef& def) {
        auto item = std::make_unique<Item>();
        item->id = nextTweenId++;
        item->objectId = obj.InstanceId();
        item->target.Reset(&obj);
        item->kind = kind;
        item->def = def;
        item->delayLeft = std::max(0.0f, def.delay);
        item->createdFrame = engine_->GetClock().frameCount;
        switch (kind) {
            case Kind::Move: case Kind::MoveBy: case Kind::Path: item->channel = Channel::Position; break;
            case Kind::RotateTo: case Kind::RotateBy: item->channel = Channel::Rotation; break;
            case Kind::ScaleTo: case Kind::ScaleFrom: case Kind::ScaleAdd: item->channel = Channel::Scale; break;
            case Kind::Value: item->channel = Channel::None; break;
        }
        items_.push_back(std::move(item));
        return *items_.back();
    }

    Item* Find(uint64_t id) {
        for (auto& it : items_)
            if (it->id == id && !it->dead) return it.get();
        return nullptr;
    }

    // A null name matches every live tween of the object. fn may change the item but must not add
    // tweens: growing items_ would break this range loop.
    template <class Fn>
    void ForObject(const GameObject& obj, std::string_view* name, Fn&& fn) {
        for (auto& it : items_)
            if (!it->dead && it->objectId == obj.InstanceId() && (!name || it->def.name == *name)) fn(*it);
    }

    int Count() const {
        int n = 0;
        for (const auto& it : items_) n += it->dead ? 0 : 1;
        return n;
    }
    // Marks only, so it can be called from a tween callback while OnUpdate is walking the list.
    void StopAll() {
        for (auto& it : items_) it->dead = true;
    }

    void OnUpdate() override {
        if (!engine_) return;
        const Clock& c = engine_->GetClock();
        // Index loop: callbacks may add tweens, which land at the end and wait for the next frame.
        for (size_t i = 0; i < items_.size(); ++i) {
            Item* it = items_[i].get();
            // A paused item is skipped whole, so its delay stands still as well as its run.
            if (it->dead || it->paused || it->createdFrame == c.frameCount) continue;
            GameObject* go = it->target.Get();
            if (!go) {
                it->dead = true;
                continue;
            }
            Advance(*it, *go, it->def.ignoreTimeScale ? c.unscaledDeltaTime : c.deltaTime);
        }
        // Erasing inside the loop would shift the indices and could destroy an item whose own
        // callback is still running.
        std::erase_if(items_, [](const std::unique_ptr<Item>& it) { return it->dead; });
    }

    void OnObjectDestroyed(GameObject& obj) override {
        for (auto& it : items_)
            if (it->objectId == obj.InstanceId()) it->dead = true;
    }

private:
    // Spends dt over as many phases as it covers. With delay 0.2, time 0.5 and dt 0.3, the delay
    // uses 0.2 and the run begins at 0.1, which is progress 0.2.
    void Advance(Item& it, GameObject& go, double dt) {
        double remaining = std::max(0.0, dt);
        // A single tween may have time 0 and then finishes in the same step as its delay. A loop
        // gets at least a millisecond, so that each cycle uses up some of the frame's time.
        const double time = it.def.loopType == LoopType::None ? std::max(0.0f, it.def.time)
                                                               : std::max(1e-3f, it.def.time);
        // Bounds the cycles one frame may run when the frame is much longer than a cycle.
        for (int cycles = 0; cycles < 1000; ++cycles) {
            if (it.phase == Phase::Delay) {
                if (it.delayLeft > remaining) {
                    it.delayLeft -= remaining;
                    return;
                }
                remaining -= it.delayLeft;
                it.delayLeft = 0;
                it.phase = Phase::Run;
                it.runTime = 0;
                // Later cycles reuse the first start values; taking them again would make a
                // looping MoveBy drift further with every cycle.
                if (!it.started) {
                    it.started = true;
                    Begin(it, go);
                    if (it.dead) return;
                }
            }
            it.runTime += remaining;
            remaining = 0;
            if (it.runTime < time) {
                Apply(it, go, static_cast<float>(it.runTime / time));
                return;
            }
            // The time past the end goes into the next delay and run, so a loop keeps its rhythm
            // whatever the frame length.
            remaining = it.runTime - time;
            if (it.def.loopType == LoopType::None) {
                Apply(it, go, 1.0f);
                // Set before the callback, so inside onComplete the handle already reads as
                // invalid and the tween is no longer counted.
                it.dead = true;
                if (it.def.onComplete) it.def.onComplete();
                return;
            }
            if (it.def.loopType == LoopType::Loop) {
                // Goes back to the start now, so the object waits there during the next delay.
                Apply(it, go, 0.0f);
            } else {
                Apply(it, go, 1.0f);
                // After the flip, progress 0 maps to 1, so the next run sets off from where this
                // one ended.
                it.reverse = !it.reverse;
            }
            it.phase = Phase::Delay;
            it.delayLeft = std::max(0.0f, it.def.delay);
        }
    }

    Vector3 Position(const Item& it, const GameObject& go) const {
        return it.def.isLocal ? go.transform.LocalPosition() : go.transform.Position();
    }
    Vector3 Euler(const Item& it, const GameObject& go) const {
        return it.def.isLocal ? go.transform.LocalEulerAngles() : go.transform.EulerAngles();
    }

    // Fixes from and to, or builds the path, from the object's state at this moment, then stops
    // the tweens it replaces.
    void Begin(Item& it, GameObject& go) {
        switch (it.kind) {
            case Kind::Move:
                it.from = Position(it, go);
                it.to = WithAxes(it.from, it.arg, it.axes);
                break;
            case Kind::MoveBy:
                it.from = Position(it, go);
                it.to = it.from + it.arg;
                break;
            case Kind::ScaleTo:
                it.from = go.transform.LocalScale();
                it.to = it.arg;
                break;
            case Kind::ScaleFrom:
                break;  // set when the tween was made
            case Kind::ScaleAdd:
                it.from = go.transform.LocalScale();
                it.to = it.from + it.arg;
                break;
            case Kind::RotateTo: {
                it.from = Euler(it, go);
                // Adds the signed shortest turn to from, so the target may lie outside 0..360:
                // from 350 to 10 is a turn of +20 and ends at 370, not a swing back through 180.
                it.to = {it.from.x + Mathf::DeltaAngle(it.from.x, it.arg.x), it.from.y + Mathf::DeltaAngle(it.from.y, it.arg.y),
                         it.from.z + Mathf::DeltaAngle(it.from.z, it.arg.z)};
                break;
            }
            case Kind::RotateBy:
                it.from = Euler(it, go);
                // The offset is not wrapped, so 720 on an axis makes two full turns.
                it.to = it.from + it.arg;
                break;
            case Kind::Value:
                break;
            case Kind::Path: {
                std::vector<Vector3> pts;
                // The curve can't be built earlier, because its first point may be where the
                // object stands once the delay is over.
                if (it.pathDef.fromCurrentPosition) pts.push_back(Position(it, go));
                pts.insert(pts.end(), it.pathDef.points.begin(), it.pathDef.points.end());
                it.path = std::make_unique<PathCurveData>(std::move(pts), it.pathDef.curve);
                break;
            }
        }
        if (it.channel == Channel::None) return;
        // MoveToX (axes 1) and MoveToY (axes 2) share no bit and run together, while a MoveTo
        // (axes 7) stops both. A rival still in its first delay is left alone and will stop this
        // tween when it begins.
        for (auto& other : items_)
            if (other.get() != &it && !other->dead && other->started && other->objectId == it.objectId &&
                other->channel == it.channel && (other->axes & it.axes))
                other->dead = true;
    }

    void Apply(Item& it, GameObject& go, float p) {
        // Progress is mirrored before easing, so the way back retraces the same curve: at p = 0.25
        // it uses the eased value of 0.75.
        const float e = Ease(it.def.easeType, it.reverse ? 1.0f - p : p);
        Transform& tr = go.transform;
        switch (it.kind) {
            case Kind::Move:
            case Kind::MoveBy: {
                const Vector3 v = Vector3::LerpUnclamped(it.from, it.to, e);
                // The other axes are read afresh on each call, so what other code or tweens write
                // to them is kept.
                if (it.def.isLocal)
                    tr.SetLocalPosition(WithAxes(tr.LocalPosition(), v, it.axes));
                else
                    tr.SetPosition(WithAxes(tr.Position(), v, it.axes));
                break;
            }
            case Kind::ScaleTo:
            case Kind::ScaleFrom:
            case Kind::ScaleAdd:
                tr.SetLocalScale(Vector3::LerpUnclamped(it.from, it.to, e));
                break;
            case Kind::RotateTo:
            case Kind::RotateBy: {
                const Vector3 v = Vector3::LerpUnclamped(it.from, it.to, e);
                if (it.def.isLocal)
                    tr.SetLocalEulerAngles(v);
                else
                    tr.SetEulerAngles(v);
                break;
            }
            case Kind::Value:
                if (it.onUpdate) it.onUpdate(it.fromValue + (it.toValue - it.fromValue) * e);
                break;
            case Kind::Path: {
                // At clamps its input, so an ease that overshoots halts at the path's ends instead
                // of leaving it.
                const Vector3 v = it.path->At(e);
                if (it.pathDef.orientToPath) {
                    // Look a little ahead (or behind, at the end) for the direction of travel.
                    const float step = 0.01f;
                    Vector3 dir = e + step <= 1.0f ? it.path->At(e + step) - v : v - it.path->At(e - step);
                    // On the way back the object moves toward smaller path lengths, against the
                    // direction just measured.
                    if (it.reverse) dir = -dir;
                    // Coinciding samples give no direction to face, so the rotation is left as it
                    // was.
                    if (dir.SqrMagnitude() > 1e-12f) {
                        const Quaternion q = Quaternion::LookRotation(dir);
                        if (it.def.isLocal)
                            tr.SetLocalRotation(q);
                        else
                            tr.SetRotation(q);
                    }
                }
                if (it.def.isLocal)
                    tr.SetLocalPosition(v);
                else
                    tr.SetPosition(v);
                break;
            }
        }
    }

    Engine* engine_;
    // In order of creation. Held by pointer so that an Item stays in place when a callback adds
    // tweens and the vector grows.
    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace

// ---------------------------------------------------------------- handle

bool TweenHandle::IsValid() const {
    // The id is looked up in the current engine's module on each call, so a finished tween simply
    // isn't found.
    TweenModule* m = TweenModule::Current();
    return m && id_ && m->Find(id_);
}
bool TweenHandle::IsPaused() const {
    TweenModule* m = TweenModule::Current();
    Item* it = m && id_ ? m->Find(id_) : nullptr;
    return it && it->paused;
}
void TweenHandle::Pause() const {
    TweenModule* m = TweenModule::Current();
    if (Item* it = m && id_ ? m->Find(id_) : nullptr) it->paused = true;
}
void TweenHandle::Resume() const {
    TweenModule* m = TweenModule::Current();
    if (Item* it = m && id_ ? m->Find(id_) : nullptr) it->paused = false;
}
void TweenHandle::Stop() const {
    TweenModule* m = TweenModule::Current();
    if (Item* it = m && id_ ? m->Find(id_) : nullptr) it->dead = true;
}

// ---------------------------------------------------------------- operations

TweenHandle Tween::MoveTo(GameObject& obj, Vector3 position, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::Move, def);
    it.arg = position;
    return TweenHandle(it.id);
}

TweenHandle Tween::MoveToX(GameObject& obj, float x, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::Move, def);
    it.arg = {x, 0, 0};
    // Limits both what Apply writes and which tweens Begin stops to the x axis.
    it.axes = 1;
    return TweenHandle(it.id);
}

TweenHandle Tween::MoveToY(GameObject& obj, float y, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::Move, def);
    it.arg = {0, y, 0};
    it.axes = 2;
    return TweenHandle(it.id);
}

TweenHandle Tween::MoveToZ(GameObject& obj, float z, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::Move, def);
    it.arg = {0, 0, z};
    it.axes = 4;
    return TweenHandle(it.id);
}

TweenHandle Tween::MoveBy(GameObject& obj, Vector3 offset, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::MoveBy, def);
    it.arg = offset;
    return TweenHandle(it.id);
}

TweenHandle Tween::ScaleFrom(GameObject& obj, Vector3 scale, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::ScaleFrom, def);
    it.from = scale;
    // Has to be read before the scale is overwritten below, or the tween would start and end at
    // the same scale.
    it.to = obj.transform.LocalScale();
    // Shown at the start scale during the delay, not popping in at full size.
    obj.transform.SetLocalScale(scale);
    return TweenHandle(it.id);
}

TweenHandle Tween::ScaleTo(GameObject& obj, Vector3 scale, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::ScaleTo, def);
    it.arg = scale;
    return TweenHandle(it.id);
}

TweenHandle Tween::ScaleAdd(GameObject& obj, Vector3 amount, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::ScaleAdd, def);
    it.arg = amount;
    return TweenHandle(it.id);
}

TweenHandle Tween::RotateTo(GameObject& obj, Vector3 eulerDegrees, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::RotateTo, def);
    it.arg = eulerDegrees;
    return TweenHandle(it.id);
}

TweenHandle Tween::RotateBy(GameObject& obj, Vector3 eulerDegrees, const TweenDef& def) {
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::RotateBy, def);
    it.arg = eulerDegrees;
    return TweenHandle(it.id);
}

// The owner ties the tween to an object's lifetime and to Pause, Resume and Stop; its transform is
// not touched.
TweenHandle Tween::ValueTo(GameObject& owner, float from, float to, std::function<void(float)> onUpdate,
                           const TweenDef& def) {
    Item& it = TweenModule::Of(owner.GetEngine()).Add(owner, Kind::Value, def);
    it.fromValue = from;
    it.toValue = to;
    it.onUpdate = std::move(onUpdate);
    return TweenHandle(it.id);
}

TweenHandle Tween::MoveToPath(GameObject& obj, const PathDef& path, const TweenDef& def) {
    // Refused before an item is added, so the caller gets a handle that reads as invalid.
    if (path.points.empty()) {
        Debug::LogError("Tween::MoveToPath: '" + obj.Path() + "' was given an empty path");
        return {};
    }
    Item& it = TweenModule::Of(obj.GetEngine()).Add(obj, Kind::Path, def);
    // Takes a copy, since the points are not used until the delay has passed.
    it.pathDef = path;
    return TweenHandle(it.id);
}

void Tween::Pause(GameObject& obj) {
    TweenModule::Of(obj.GetEngine()).ForObject(obj, nullptr, [](Item& it) { it.paused = true; });
}
// Acts on each live tween of the object with this name; names need not be unique.
void Tween::Pause(GameObject& obj, std::string_view name) {
    TweenModule::Of(obj.GetEngine()).ForObject(obj, &name, [](Item& it) { it.paused = true; });
}
void Tween::Resume(GameObject& obj) {
    TweenModule::Of(obj.GetEngine()).ForObject(obj, nullptr, [](Item& it) { it.paused = false; });
}
void Tween::Resume(GameObject& obj, std::string_view name) {
    TweenModule::Of(obj.GetEngine()).ForObject(obj, &name, [](Item& it) { it.paused = false; });
}
void Tween::Stop(GameObject& obj) {
    TweenModule::Of(obj.GetEngine()).ForObject(obj, nullptr, [](Item& it) { it.dead = true; });
}
void Tween::Stop(GameObject& obj, std::string_view name) {
    TweenModule::Of(obj.GetEngine()).ForObject(obj, &name, [](Item& it) { it.dead = true; });
}

// Asks for the module without creating it, so a query on an engine that has no tweens leaves it
// unchanged.
bool Tween::IsTweening(const GameObject& obj) {
    TweenModule* m = obj.GetEngine().GetModule<TweenModule>();
    bool any = false;
    if (m) m->ForObject(obj, nullptr, [&](Item&) { any = true; });
    return any;
}
bool Tween::IsTweening(const GameObject& obj, std::string_view name) {
    TweenModule* m = obj.GetEngine().GetModule<TweenModule>();
    bool any = false;
    if (m) m->ForObject(obj, &name, [&](Item&) { any = true; });
    return any;
}

int Tween::Count() {
    TweenModule* m = TweenModule::Current();
    return m ? m->Count() : 0;
}

void Tween::StopAll() {
    if (TweenModule* m = TweenModule::Current()) m->StopAll();
}

}  // namespace engine
