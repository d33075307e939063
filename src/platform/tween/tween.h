#pragma once
// The value-tweening facility: moves, scales, rotations, float values and paths over a time,
// shaped by an ease curve, after a delay, once or looping, with callbacks.
//
// Each operation takes a TweenDef whose defaults mean "the usual", so a call states only
// what differs:
//
//   Tween::MoveTo(*go, {0, 2, 0}, {.time = 0.5f, .easeType = EaseType::Linear});
//   Tween::ValueTo(*go, 0, 1, [img](float v) { img->fillAmount = v; }, {.delay = 0.2f});
//
// Tweens advance once per frame in the module update, on game time (or real time with
// ignoreTimeScale); a tween made during a frame first advances on the next frame. The start
// values of a tween are taken when its delay has passed, except ScaleFrom, which sets the
// given scale at once and returns to the scale the object had at the call. Completion
// callbacks run on the main thread inside the frame, after the final value is applied; a
// looping tween never completes. When a position, rotation or scale tween starts, it stops
// the started tweens of the same object that drive the same property (any shared axis).
// Tweens stop when their object is destroyed and keep running while it is inactive.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {

class GameObject;

// Ease curves. Scene data gives them by name or by these integer values.
enum class EaseType : int {
    EaseInQuad = 0,
    EaseOutQuad = 1,
    EaseInOutQuad = 2,
    EaseInCubic = 3,
    EaseOutCubic = 4,
    EaseInOutCubic = 5,
    EaseInQuart = 6,
    EaseOutQuart = 7,
    EaseInOutQuart = 8,
    EaseInQuint = 9,
    EaseOutQuint = 10,
    EaseInOutQuint = 11,
    EaseInSine = 12,
    EaseOutSine = 13,
    EaseInOutSine = 14,
    EaseInExpo = 15,
    EaseOutExpo = 16,
    EaseInOutExpo = 17,
    EaseInCirc = 18,
    EaseOutCirc = 19,
    EaseInOutCirc = 20,
    Linear = 21,
    Spring = 22,
    EaseInBounce = 23,
    EaseOutBounce = 24,
    EaseInOutBounce = 25,
    EaseInBack = 26,
    EaseOutBack = 27,
    EaseInOutBack = 28,
    EaseInElastic = 29,
    EaseOutElastic = 30,
    EaseInOutElastic = 31,
};
inline constexpr int kEaseTypeCount = 32;

// None plays once; Loop restarts from the start; PingPong runs back and forth. The delay
// comes before every cycle.
enum class LoopType : int { None = 0, Loop = 1, PingPong = 2 };

enum class PathCurve : int { Linear = 0, CatmullRom = 1 };

// The eased fraction for t in 0..1: 0 at 0 and 1 at 1; back, elastic and spring overshoot
// in between. An unknown type eases linearly.
float Ease(EaseType type, float t);
// The name of a curve ("EaseOutBack"); empty for an unknown value.
std::string_view EaseTypeName(EaseType type);

// Settings shared by every tween.
struct TweenDef {
    float time = 1.0f;  // seconds of one run
    float delay = 0.0f;  // seconds before each run
    EaseType easeType = EaseType::EaseOutExpo;
    LoopType loopType = LoopType::None;
    bool isLocal = false;  // positions and rotations in the parent's space
    bool ignoreTimeScale = false;  // runs on real (unscaled) frame time
    std::string name;  // for Pause/Resume/Stop by name
    std::function<void()> onComplete;
};

// What a path tween follows. Points are world positions, or local ones with isLocal.
struct PathDef {
    std::vector<Vector3> points;
    PathCurve curve = PathCurve::CatmullRom;
    bool fromCurrentPosition = true;  // travel from where the object is to the first point
    bool orientToPath = false;  // face along the path while moving
};

// A handle to one tween of the current engine; reads as invalid once the tween has finished
// or stopped.
class TweenHandle {
public:
    TweenHandle() = default;
    bool IsValid() const;
    bool IsPaused() const;
    void Pause() const;
    void Resume() const;
    // Ends the tween where it is, without its completion callback.
    void Stop() const;
    uint64_t Id() const { return id_; }

private:
    friend class Tween;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

// The operations of the facility, on the engine the object belongs to.
class Tween {
public:
    static TweenHandle MoveTo(GameObject& obj, Vector3 position, const TweenDef& def = {});
    // One coordinate only; the other two stay free for other code or tweens.
    static TweenHandle MoveToX(GameObject& obj, float x, const TweenDef& def = {});
    static TweenHandle MoveToY(GameObject& obj, float y, const TweenDef& def = {});
    static TweenHandle MoveToZ(GameObject& obj, float z, const TweenDef& def = {});
    // Adds the offset to the position (world, or local with isLocal).
    static TweenHandle MoveBy(GameObject& obj, Vector3 offset, const TweenDef& def = {});
    // Scales are local scales.
    static TweenHandle ScaleFrom(GameObject& obj, Vector3 scale, const TweenDef& def = {});
    static TweenHandle ScaleTo(GameObject& obj, Vector3 scale, const TweenDef& def = {});
    static TweenHandle ScaleAdd(GameObject& obj, Vector3 amount, const TweenDef& def = {});
    // Euler degrees; RotateTo takes the shorter way round on each axis.
    static TweenHandle RotateTo(GameObject& obj, Vector3 eulerDegrees, const TweenDef& def = {});
    static TweenHandle RotateBy(GameObject& obj, Vector3 eulerDegrees, const TweenDef& def = {});
    // A float from a to b, reported each update; the tween belongs to owner and stops with it.
    static TweenHandle ValueTo(GameObject& owner, float from, float to, std::function<void(float)> onUpdate,
                               const TweenDef& def = {});
    // Follows the path at an even speed; the ease shapes progress along its length.
    static TweenHandle MoveToPath(GameObject& obj, const PathDef& path, const TweenDef& def = {});

    static void Pause(GameObject& obj);
    static void Pause(GameObject& obj, std::string_view name);
    static void Resume(GameObject& obj);
    static void Resume(GameObject& obj, std::string_view name);
    // Stopped tweens do not run their completion callbacks.
    static void Stop(GameObject& obj);
    static void Stop(GameObject& obj, std::string_view name);
    // Any tween of the object that has not finished, including delayed and paused ones.
    static bool IsTweening(const GameObject& obj);
    static bool IsTweening(const GameObject& obj, std::string_view name);
    // Tweens of the current engine that have not finished.
    static int Count();
    static void StopAll();
};

// Which tween a TweenAnimation plays.
enum class TweenAnimationKind : int { MoveTo = 0, MoveBy = 1, ScaleTo = 2, ScaleFrom = 3, ScaleAdd = 4, RotateTo = 5, RotateBy = 6 };

// Settings of a tween placed in a scene; onComplete names a handler on the object's components.
struct TweenSettings {
    float time = 1.0f;
    float delay = 0.0f;
    EaseType easeType = EaseType::EaseOutExpo;
    LoopType loopType = LoopType::None;
    bool isLocal = false;
    bool ignoreTimeScale = false;
    std::string tweenName;
    std::string onComplete;
    static void Reflect(TypeBuilder<TweenSettings>& t);
};

// A path tween placed in a scene: the object travels the designer's path when played.
class PathTween final : public Component {
public:
    std::vector<Vector3> path;
    PathCurve curve = PathCurve::CatmullRom;
    bool relative = false;  // points are offsets from where the object is when it starts
    bool fromCurrentPosition = false;
    bool orientToPath = false;
    bool playOnStart = true;
    TweenSettings settings;

    static void Reflect(TypeBuilder<PathTween>& t);
    void Start() override;
    void OnDestroy() override;
    // Starts the path, or resumes it when paused.
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;

private:
    TweenHandle handle_;
};

// A single move, scale or rotation tween placed in a scene.
class TweenAnimation final : public Component {
public:
    TweenAnimationKind kind = TweenAnimationKind::MoveTo;
    Vector3 value;
    bool playOnStart = true;
    TweenSettings settings;

    static void Reflect(TypeBuilder<TweenAnimation>& t);
    void Start() override;
    void OnDestroy() override;
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const;

private:
    TweenHandle handle_;
};

// Ease types and loop types also read by name ("EaseOutBack", "PingPong") in scene data.
template <> struct EnumNames<EaseType> { static const EnumTable table; };
template <> struct EnumNames<LoopType> { static const EnumTable table; };

// Registers PathTween and TweenAnimation.
void RegisterTweenTypes();

}  // namespace engine
