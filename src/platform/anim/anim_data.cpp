// Clip and graph records: their fields, the names of their enums, and controller files.

#include <fstream>
#include <sstream>

#include "platform/anim/anim.h"
#include "platform/core/game_object.h"
#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace engine {
namespace {

// The numbers are written out because they have gaps: nothing stands for 3 between Loop and
// PingPong, or for 5 to 7 before ClampForever. A list numbered by position would pair PingPong
// with 3.
constexpr EnumName kWrapModes[] = {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}};
constexpr auto kClipProperties = NamesInOrder("Position", "Rotation", "Scale");
constexpr auto kGeneratorKinds = NamesInOrder("Bob", "Swing", "Recoil", "Turn", "ScalePulse", "WalkCycle");
constexpr EnumName kParameterTypes[] = {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}};
// The numbers skip 5, so Equals is 6 and NotEqual 7. Animator::Holds switches on the enum these
// names stand for, so a new mode needs a case there too; without one the condition stays false.
constexpr EnumName kConditionModes[] = {{"If", 1},   {"IfNot", 2},  {"Greater", 3},
                                        {"Less", 4}, {"Equals", 6}, {"NotEqual", 7}};
constexpr EnumName kUpdateModes[] = {{"Normal", 0}, {"UnscaledTime", 2}};
constexpr auto kCullingTypes = NamesInOrder("AlwaysAnimate", "BasedOnRenderers");

// Controller files hold no object references.
class FileContext final : public FieldContext {
public:
    void DeferReference(std::string path, std::function<bool(GameObject*, std::string&)>) override {
        refused = path;
    }
    // Empty means that no reference was met. Each further reference overwrites the path, so the
    // error names the last one.
    std::string refused;
};

}  // namespace

// constinit makes the compiler fill these tables before any code runs, so a static initialiser
// elsewhere can use them whatever the order of initialisation.
constinit const EnumTable EnumNames<WrapMode>::table{"a wrap mode", kWrapModes};
constinit const EnumTable EnumNames<ClipProperty>::table{"a clip property", kClipProperties};
constinit const EnumTable EnumNames<GeneratorKind>::table{"a generator kind", kGeneratorKinds};
constinit const EnumTable EnumNames<AnimatorParameterType>::table{"a parameter type", kParameterTypes};
constinit const EnumTable EnumNames<AnimatorConditionMode>::table{"a condition mode", kConditionModes};
constinit const EnumTable EnumNames<AnimatorUpdateMode>::table{"an update mode", kUpdateModes};
constinit const EnumTable EnumNames<AnimationCullingType>::table{"a culling type", kCullingTypes};

// In this and the following Reflect functions the quoted string is the name a field goes by in
// data, apart from the C++ member. Changing a string cuts off data already saved under the old
// name.
void AnimationKey::Reflect(TypeBuilder<AnimationKey>& t) {
    t.Field("time", &AnimationKey::time).Field("value", &AnimationKey::value);
}

void AnimationChannel::Reflect(TypeBuilder<AnimationChannel>& t) {
    t.Field("path", &AnimationChannel::path)
        .Field("property", &AnimationChannel::property)
        .Field("keys", &AnimationChannel::keys);
}

void AnimationGenerator::Reflect(TypeBuilder<AnimationGenerator>& t) {
    t.Field("kind", &AnimationGenerator::kind)
        .Field("path", &AnimationGenerator::path)
        .Field("property", &AnimationGenerator::property)
        .Field("axis", &AnimationGenerator::axis)
        .Field("amplitude", &AnimationGenerator::amplitude)
        .Field("frequency", &AnimationGenerator::frequency)
        .Field("phase", &AnimationGenerator::phase)
        .Field("speed", &AnimationGenerator::speed)
        .Field("attack", &AnimationGenerator::attack)
        .Field("release", &AnimationGenerator::release)
        .Field("limbs", &AnimationGenerator::limbs)
        .Field("bodyBob", &AnimationGenerator::bodyBob);
}

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time)
        .Field("function", &AnimationEvent::function)
        .Field("stringParameter", &AnimationEvent::stringParameter)
        .Field("floatParameter", &AnimationEvent::floatParameter)
        .Field("intParameter", &AnimationEvent::intParameter);
}

// The name is the key by which players and states find a clip. The length is stored rather than
// worked out from the keys, and it decides when a clip played once is done and how exit times
// scale.
void AnimationClipData::Reflect(TypeBuilder<AnimationClipData>& t) {
    t.Field("name", &AnimationClipData::name)
        .Field("length", &AnimationClipData::length)
        .Field("wrapMode", &AnimationClipData::wrapMode)
        .Field("channels", &AnimationClipData::channels)
        .Field("generators", &AnimationClipData::generators)
        .Field("events", &AnimationClipData::events);
}

// All three defaults are copied into the live parameter whatever its type. Which one a condition
// reads depends on the type and the mode.
void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

// If and IfNot read just the parameter's bool, so the threshold matters for the four comparing
// modes alone.
void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

// An empty "to" leads to the default state. The exit time counts in clip lengths, so 0.5 in a 2
// second clip means 1 second, while the duration is the length of the fade and zero or less
// switches at once.
void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
}

// The clip is given by name and looked up among the controller's clips when the graph is built. An
// empty name is allowed and makes a state that poses nothing.
void AnimatorStateData::Reflect(TypeBuilder<AnimatorStateData>& t) {
    t.Field("name", &AnimatorStateData::name)
        .Field("clip", &AnimatorStateData::clip)
        .Field("speed", &AnimatorStateData::speed)
        .Field("transitions", &AnimatorStateData::transitions);
}

// An empty defaultState picks the first state in the list, so the order of states carries meaning.
void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("clips", &AnimatorController::clips);
}

// Reads, parses and fills a local record, and moves it to the caller only once every check has
// passed. On failure it logs the cause, returns false and leaves out as it was.
bool LoadAnimatorController(const std::string& file, AnimatorController& out) {
    std::string text, err;
    if (!ReadWholeFile(file, kMaxSceneFileBytes, text, err)) {
        Debug::LogError("animator controller " + file + ": cannot be read: " + err);
        return false;
    }
    // Parse reports failure only through this string, so text left from the read would pass for a
    // syntax error.
    err.clear();
    const DataValue doc = DataValue::Parse(text, &err);
    if (!err.empty()) {
        Debug::LogError("animator controller " + file + ": malformed JSON: " + err);
        return false;
    }
    AnimatorController c;
    FileContext ctx;
    if (!ReadRecord(&c, RecordFields<AnimatorController>(), doc, ctx, err)) {
        Debug::LogError("animator controller " + file + ": " + err);
        return false;
    }
    // DeferReference has no way to report failure, so a reference does not make ReadRecord fail by
    // itself. It has to be looked for here, before the result is handed over.
    if (!ctx.refused.empty()) {
        Debug::LogError("animator controller " + file + ": holds an object reference '" + ctx.refused + "'");
        return false;
    }
    out = std::move(c);
    return true;
}

// Just the two components are registered by name. The records are reached through the fields that
// hold them, or through LoadAnimatorController.
void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<Animation>("Animation");
}

}  // namespace engine
