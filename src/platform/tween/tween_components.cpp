// Tweens placed in scenes, and the scene-data forms of the tween enums.

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace engine {
namespace {

// Lets scene data drive tweens: PathTween and TweenAnimation turn their reflected fields into a
// TweenDef and start a tween through the Tween operations. Each keeps the handle of its latest
// tween, and that handle alone decides whether Play resumes a tween or makes a new one. MakeDef
// converts the shared settings and turns the completion handler's name into a callback, which
// CallHandler resolves against the object's components when the tween ends.
constexpr auto kLoopTypes = NamesInOrder("None", "Loop", "PingPong");

// Calls the named handler on every component of the object that has it.
void CallHandler(const Ref<GameObject>& target, const std::string& method) {
    // The object may be gone by the time the callback runs, in which case there is nobody to
    // notify.
    GameObject* go = target.Get();
    if (!go) return;
    bool any = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < go->Components().size(); ++i)
        if (go->Components()[i]->CallMethod(method)) any = true;
    // The name comes from scene data, so a misspelt one shows up only here, when the tween
    // completes.
    if (!any) Debug::LogError("tween completion: no component of '" + go->Path() + "' has a handler '" + method + "'");
}

// Copies the settings field by field, so a new setting must be added here and in
// TweenSettings::Reflect to take effect from a scene.
TweenDef MakeDef(const TweenSettings& s, GameObject& go) {
    TweenDef def;
    def.time = s.time;
    def.delay = s.delay;
    def.easeType = s.easeType;
    def.loopType = s.loopType;
    def.isLocal = s.isLocal;
    def.ignoreTimeScale = s.ignoreTimeScale;
    def.name = s.tweenName;
    // Without a handler name the callback stays empty, and the tween ends without calling anything
    // or logging an error.
    if (!s.onComplete.empty()) {
        Ref<GameObject> target(&go);
        // Captures a reference to the object and a copy of the name, not the component, so the
        // callback doesn't depend on the component's settings staying alive or unchanged.
        def.onComplete = [target, method = s.onComplete] { CallHandler(target, method); };
    }
    return def;
}

}  // namespace

// The names stand in the order of LoopType's values 0, 1 and 2; keep the two lists in step.
constinit const EnumTable EnumNames<LoopType>::table{"a loop type", kLoopTypes};

void TweenSettings::Reflect(TypeBuilder<TweenSettings>& t) {
    t.Field("time", &TweenSettings::time)
        .Field("delay", &TweenSettings::delay)
        .Field("easeType", &TweenSettings::easeType)
        .Field("loopType", &TweenSettings::loopType)
        .Field("isLocal", &TweenSettings::isLocal)
        .Field("ignoreTimeScale", &TweenSettings::ignoreTimeScale)
        .Field("tweenName", &TweenSettings::tweenName)
        .Field("onComplete", &TweenSettings::onComplete);
}

// ---------------------------------------------------------------- PathTween

void PathTween::Reflect(TypeBuilder<PathTween>& t) {
    // The handle is run-time state and is left out. Play, Pause and Stop are registered as methods
    // that can be reached by name.
    t.Field("path", &PathTween::path)
        .Field("curve", &PathTween::curve)
        .Field("relative", &PathTween::relative)
        .Field("fromCurrentPosition", &PathTween::fromCurrentPosition)
        .Field("orientToPath", &PathTween::orientToPath)
        .Field("playOnStart", &PathTween::playOnStart)
        .Field("settings", &PathTween::settings)
        .Method("Play", &PathTween::Play)
        .Method("Pause", &PathTween::Pause)
        .Method("Stop", &PathTween::Stop);
}

void PathTween::Start() {
    if (playOnStart) Play();
}

// The tween belongs to the object, not to this component, so it has to be stopped here or it could
// outlive the component.
void PathTween::OnDestroy() { handle_.Stop(); }

void PathTween::Play() {
    // A live tween is only unpaused, so calling Play on a running one changes nothing. Once it has
    // finished or been stopped, Play builds a new one from the current fields.
    if (handle_.IsValid()) {
        handle_.Resume();
        return;
    }
    if (path.empty()) {
        Debug::LogError("PathTween on '" + gameObject().Path() + "' has no points");
        return;
    }
    PathDef def;
    def.points = path;
    if (relative) {
        // The origin is read in the same space the tween will write in. With the object at (1, 0,
        // 0), an offset of (0, 2, 0) becomes the point (1, 2, 0).
        const Vector3 origin = settings.isLocal ? transform().LocalPosition() : transform().Position();
        // Shifts the copy in def; the component's own path keeps its offsets for the next Play.
        for (auto& p : def.points) p += origin;
    }
    def.curve = curve;
    def.fromCurrentPosition = fromCurrentPosition;
    def.orientToPath = orientToPath;
    handle_ = Tween::MoveToPath(gameObject(), def, MakeDef(settings, gameObject()));
}

void PathTween::Pause() { handle_.Pause(); }
void PathTween::Stop() { handle_.Stop(); }
// Still true during the delay, since a waiting tween is live.
bool PathTween::IsPlaying() const { return handle_.IsValid() && !handle_.IsPaused(); }

// ---------------------------------------------------------------- TweenAnimation

void TweenAnimation::Reflect(TypeBuilder<TweenAnimation>& t) {
    t.Field("kind", &TweenAnimation::kind)
        .Field("value", &TweenAnimation::value)
        .Field("playOnStart", &TweenAnimation::playOnStart)
        .Field("settings", &TweenAnimation::settings)
        .Method("Play", &TweenAnimation::Play)
        .Method("Pause", &TweenAnimation::Pause)
        .Method("Stop", &TweenAnimation::Stop);
}

void TweenAnimation::Start() {
    if (playOnStart) Play();
}

void TweenAnimation::OnDestroy() { handle_.Stop(); }

void TweenAnimation::Play() {
    if (handle_.IsValid()) {
        handle_.Resume();
        return;
    }
    GameObject& go = gameObject();
    const TweenDef def = MakeDef(settings, go);
    // The kind decides how value is read: a target for MoveTo, ScaleTo and RotateTo, an amount to
    // add for MoveBy, ScaleAdd and RotateBy, and the starting scale for ScaleFrom.
    switch (kind) {
        case TweenAnimationKind::MoveTo: handle_ = Tween::MoveTo(go, value, def); break;
        case TweenAnimationKind::MoveBy: handle_ = Tween::MoveBy(go, value, def); break;
        case TweenAnimationKind::ScaleTo: handle_ = Tween::ScaleTo(go, value, def); break;
        case TweenAnimationKind::ScaleFrom: handle_ = Tween::ScaleFrom(go, value, def); break;
        case TweenAnimationKind::ScaleAdd: handle_ = Tween::ScaleAdd(go, value, def); break;
        case TweenAnimationKind::RotateTo: handle_ = Tween::RotateTo(go, value, def); break;
        case TweenAnimationKind::RotateBy: handle_ = Tween::RotateBy(go, value, def); break;
        // Reached when the stored number matches no enumerator; the handle then stays invalid and
        // IsPlaying returns false.
        default: Debug::LogError("TweenAnimation on '" + go.Path() + "' has an unknown kind"); break;
    }
}

void TweenAnimation::Pause() { handle_.Pause(); }
void TweenAnimation::Stop() { handle_.Stop(); }
bool TweenAnimation::IsPlaying() const { return handle_.IsValid() && !handle_.IsPaused(); }

void RegisterTweenTypes() {
    TypeRegistry::Register<PathTween>("PathTween");
    TypeRegistry::Register<TweenAnimation>("TweenAnimation");
}

}  // namespace engine
