#pragma once
// Animation: procedural clips that move the transforms of an object and its children, the
// state-graph animator that picks clips from named parameters, and the legacy clip player.
//
// A clip (AnimationClipData) is data: keyframed local position, rotation (Euler degrees) and
// scale channels on child paths ("" is the animated object itself), procedural generators
// (bob, swing, recoil, turn, scale pulse, walk cycle) and events that call a handler by name
// on the object's components. Keyframes set a property outright; generators add to whatever
// the property holds apart from the animation, so game code may move an animated transform
// too. A channel that no playing clip drives returns to that un-animated value.
//
// Both players advance in the animation module's update (after the each-frame hooks), on game
// time. A disabled player (Component::SetEnabled(false)) leaves the pose as it is. Animators
// keep their state while their object is inactive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"

namespace engine {

namespace detail {
class AnimModule;
class PoseRig;
struct AnimatorGraph;
}  // namespace detail

// How time maps onto a clip. Default means: the player's own setting (the clip player) or
// Loop (the animator).
enum class WrapMode : int { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

enum class ClipProperty : int { Position = 0, Rotation = 1, Scale = 2 };

enum class GeneratorKind : int {
    Bob = 0,         // position: amplitude x sin along axis (default up)
    Swing = 1,       // rotation: amplitude degrees x sin about axis (default right)
    Recoil = 2,      // position or rotation: a kick over `attack` seconds, back over `release`
    Turn = 3,        // rotation: `speed` degrees per second about axis (default up)
    ScalePulse = 4,  // scale: grows by amplitude x sin (axis picks components, default all)
    WalkCycle = 5,   // limbs swing in alternate pairs about axis (default right); path's body bobs
};

struct AnimationKey {
    float time = 0;
    Vector3 value;
    static void Reflect(TypeBuilder<AnimationKey>& t);
};

// Keys of one property of one transform, interpolated linearly and held before and after.
struct AnimationChannel {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<AnimationKey> keys;
    static void Reflect(TypeBuilder<AnimationChannel>& t);
};

// A procedural motion. Zero axis means the kind's usual axis; frequency is cycles a second;
// phase is a fraction of a cycle. Amplitude is in units, degrees or a scale fraction.
struct AnimationGenerator {
    GeneratorKind kind = GeneratorKind::Bob;
    std::string path;
    ClipProperty property = ClipProperty::Position;  // Recoil only
    Vector3 axis;
    float amplitude = 0.1f;
    float frequency = 1.0f;
    float phase = 0.0f;
    float speed = 90.0f;     // Turn: degrees per second
    float attack = 0.05f;    // Recoil: seconds to the full kick
    float release = 0.2f;    // Recoil: seconds back to rest
    std::vector<std::string> limbs;  // WalkCycle: even entries swing against odd ones
    float bodyBob = 0.0f;    // WalkCycle: rise of `path` twice a cycle, in units
    static void Reflect(TypeBuilder<AnimationGenerator>& t);
};

// Calls `function` on every component of the animated object that has that handler, when
// the clip's time passes `time`. The argument is the text if set, else the integer if not
// zero, else the float.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int32_t intParameter = 0;
    static void Reflect(TypeBuilder<AnimationEvent>& t);
};

struct AnimationClipData {
    std::string name;
    float length = 1.0f;  // seconds
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationChannel> channels;
    std::vector<AnimationGenerator> generators;
    std::vector<AnimationEvent> events;
    static void Reflect(TypeBuilder<AnimationClipData>& t);
};

// ---------------------------------------------------------------- the animator's graph

enum class AnimatorParameterType : int { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int32_t defaultInt = 0;
    bool defaultBool = false;
    static void Reflect(TypeBuilder<AnimatorParameter>& t);
};

// If/IfNot test a bool or trigger; the others compare a float or int with the threshold.
enum class AnimatorConditionMode : int { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
    static void Reflect(TypeBuilder<AnimatorCondition>& t);
};

// Fires when every condition holds and, with hasExitTime, once the state's normalized time
// has reached exitTime. Triggers it tests are consumed. An empty `to` is the default state.
struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // seconds of cross-fade
    static void Reflect(TypeBuilder<AnimatorTransition>& t);
};

struct AnimatorStateData {
    std::string name;
    std::string clip;  // a clip of the controller; empty holds the pose
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    static void Reflect(TypeBuilder<AnimatorStateData>& t);
};

// A state graph with its clips; the same shape inline in a scene or in a JSON file.
struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    std::string defaultState;  // empty: the first state
    std::vector<AnimationClipData> clips;
    static void Reflect(TypeBuilder<AnimatorController>& t);
};

// Reads a controller file; false (with one error line naming the file) when it is bad.
bool LoadAnimatorController(const std::string& file, AnimatorController& out);

enum class AnimatorUpdateMode : int { Normal = 0, UnscaledTime = 2 };

// Where the look-at of the last inverse-kinematics pass points, for the head transform and
// for renderers.
struct AnimatorLookAt {
    float weight = 0;
    Vector3 position;
    Quaternion rotation;  // world rotation given to the head transform
    bool applied = false;
};

// Drives an object's pose from a state graph. Game code sets parameters and plays states.
// Each frame while enabled: advance the state and its transitions, apply the pose, fire clip
// events, then call OnAnimatorIK(0) on the object's components that override it, then turn
// `headPath` toward the look-at position. The look-at weight starts each pass at 0, so set
// it from OnAnimatorIK; the head turns from its animated rotation by that weight.
class Animator final : public Component {
public:
    Animator();
    ~Animator() override;

    std::string controllerFile;  // relative to the assets folder; used when set
    AnimatorController controller;  // inline graph, used when controllerFile is empty
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    std::string headPath;  // the transform the look-at turns; empty for none

    static void Reflect(TypeBuilder<Animator>& t);
    void Awake() override;

    // Parameters. Setting one the graph does not declare creates it.
    bool GetBool(std::string_view name) const;  // for a trigger: whether it is set
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    // Moves the parameter toward value by deltaTime / (dampTime + deltaTime) of the gap.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    int GetInteger(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    bool HasParameter(std::string_view name) const;

    // Switches at once; playing the current state again leaves it running.
    void Play(std::string_view stateName);
    // Switches (or restarts) at the given normalized time.
    void Play(std::string_view stateName, float normalizedTime);
    void CrossFade(std::string_view stateName, float duration);
    const std::string& CurrentStateName();
    bool IsInState(std::string_view stateName);
    // Time in the current state over its clip length; grows past 1 while a clip loops.
    float CurrentNormalizedTime();
    bool IsInTransition();

    void SetLookAtWeight(float weight);
    void SetLookAtPosition(Vector3 worldPosition);
    const AnimatorLookAt& LookAt() const { return lookAt_; }

    // Replaces the graph (a copy is kept); the state returns to the default state.
    void SetController(const AnimatorController& c);
    // Rebuilds from controllerFile or controller after either changed.
    void Rebind();

private:
    friend class detail::AnimModule;
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        double time = 0;  // seconds into the state's clip
        bool fresh = true;  // not advanced yet: events at its start time still fire
    };

    void EnsureGraph();
    Param& Touch(std::string_view name, AnimatorParameterType type);
    const Param* FindParam(std::string_view name) const;
    int FindState(std::string_view name) const;
    void Tick(float dt);
    bool Holds(const AnimatorTransition& t, const Playing& from) const;
    void Fire(const AnimatorTransition& t);
    void Enter(int state, float normalizedTime, float fade);
    float Length(const Playing& p) const;
    void ApplyLookAt();

    std::unordered_map<std::string, Param> params_;
    std::unique_ptr<detail::AnimatorGraph> graph_;
    std::unique_ptr<detail::PoseRig> rig_;
    Playing current_;
    Playing next_;
    double fadeTime_ = 0, fadeLength_ = 0;
    std::string noState_;
    AnimatorLookAt lookAt_;
    float lookWeight_ = 0;
    Vector3 lookPosition_;
    Ref<Transform> head_;
    bool headTurned_ = false;
    Quaternion headBase_, headWritten_;
};

// ---------------------------------------------------------------- the legacy clip player

enum class AnimationCullingType : int { AlwaysAnimate = 0, BasedOnRenderers = 1 };

// The playing state of one clip of an Animation. Time is not wrapped: a looping clip's time
// keeps growing and is wrapped where the pose is sampled.
struct AnimationState {
    std::string name;
    float time = 0;
    float speed = 1;
    float length = 0;
    float weight = 0;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;
    float NormalizedTime() const { return length > 0 ? time / length : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length; }
};

// Plays named clips on an object, with cross-fades. Culling settings are kept for renderers;
// every player animates whether or not it is seen.
class Animation final : public Component {
public:
    Animation();
    ~Animation() override;

    std::vector<AnimationClipData> clips;
    std::string clip;  // the default clip, played by Play() and playAutomatically
    bool playAutomatically = true;
    bool animatePhysics = false;  // advance in physics steps instead of frames
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;
    bool animateWhenOffscreen = true;
    WrapMode wrapMode = WrapMode::Once;  // for clips whose own mode is Default

    static void Reflect(TypeBuilder<Animation>& t);
    void Awake() override;
    void OnEnable() override;

    // Stops the other clips and plays this one at full weight; a clip already playing
    // keeps its time. False (with an error line) when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Stopping rewinds.
    void Stop();
    void Stop(std::string_view name);
    // Fades this clip in and every other out over fadeLength seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Null when there is no such clip; valid until clips are added or removed.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    void AddClip(const AnimationClipData& data);
    int GetClipCount() const { return static_cast<int>(clips.size()); }

private:
    friend class detail::AnimModule;
    struct Slot;
    void Sync();
    void Tick(float dt);
    Slot* Find(std::string_view name) const;

    std::vector<std::unique_ptr<Slot>> slots_;
    std::unique_ptr<detail::PoseRig> rig_;
    bool autoPlayPending_ = false;
};

// Animation enums also read by name ("Loop", "Rotation", "WalkCycle") in scene and
// controller data; the names are in anim_data.cpp.
template <> struct EnumNames<WrapMode> { static const EnumTable table; };
template <> struct EnumNames<ClipProperty> { static const EnumTable table; };
template <> struct EnumNames<GeneratorKind> { static const EnumTable table; };
template <> struct EnumNames<AnimatorParameterType> { static const EnumTable table; };
template <> struct EnumNames<AnimatorConditionMode> { static const EnumTable table; };
template <> struct EnumNames<AnimatorUpdateMode> { static const EnumTable table; };
template <> struct EnumNames<AnimationCullingType> { static const EnumTable table; };

// Registers Animator and Animation.
void RegisterAnimTypes();

}  // namespace engine
