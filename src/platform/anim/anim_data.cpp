// Clip and graph records: their fields, the names of their enums, and controller files.

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/anim/anim.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {
namespace {

struct EnumName {
    const char* name;
    int value;
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

template <class E>
bool ReadNamed(E& f, const DataValue& v, std::initializer_list<EnumName> names, const char* what, std::string& err) {
    for (const EnumName& n : names) {
        const bool byNumber = v.IsNumber() && v.AsNumber() == n.value;
        const bool byName = v.IsString() && SameName(v.AsString(), n.name);
        if (byNumber || byName) {
            f = static_cast<E>(n.value);
            return true;
        }
    }
    err = ExpectedError(what, v);
    return false;
}

// Controller files hold no object references.
class FileContext final : public FieldContext {
public:
    void DeferReference(std::string path, std::function<bool(GameObject*, std::string&)>) override {
        refused = path;
    }
    std::string refused;
};

}  // namespace

bool FieldCodec<WrapMode>::Read(WrapMode& f, const DataValue& v, FieldContext&, std::string& err) {
    return ReadNamed(f, v, {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}},
                     "a wrap mode", err);
}
bool FieldCodec<ClipProperty>::Read(ClipProperty& f, const DataValue& v, FieldContext&, std::string& err) {
    return ReadNamed(f, v, {{"Position", 0}, {"Rotation", 1}, {"Scale", 2}}, "a clip property", err);
}
bool FieldCodec<GeneratorKind>::Read(GeneratorKind& f, const DataValue& v, FieldContext&, std::string& err) {
    return ReadNamed(f, v,
                     {{"Bob", 0}, {"Swing", 1}, {"Recoil", 2}, {"Turn", 3}, {"ScalePulse", 4}, {"WalkCycle", 5}},
                     "a generator kind", err);
}
bool FieldCodec<AnimatorParameterType>::Read(AnimatorParameterType& f, const DataValue& v, FieldContext&,
                                             std::string& err) {
    return ReadNamed(f, v, {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}}, "a parameter type", err);
}
bool FieldCodec<AnimatorConditionMode>::Read(AnimatorConditionMode& f, const DataValue& v, FieldContext&,
                                             std::string& err) {
    return ReadNamed(f, v,
                     {{"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6}, {"NotEqual", 7}},
                     "a condition mode", err);
}
bool FieldCodec<AnimatorUpdateMode>::Read(AnimatorUpdateMode& f, const DataValue& v, FieldContext&,
                                          std::string& err) {
    return ReadNamed(f, v, {{"Normal", 0}, {"UnscaledTime", 2}}, "an update mode", err);
}
bool FieldCodec<AnimationCullingType>::Read(AnimationCullingType& f, const DataValue& v, FieldContext&,
                                            std::string& err) {
    return ReadNamed(f, v, {{"AlwaysAnimate", 0}, {"BasedOnRenderers", 1}}, "a culling type", err);
}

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

void AnimationClipData::Reflect(TypeBuilder<AnimationClipData>& t) {
    t.Field("name", &AnimationClipData::name)
        .Field("length", &AnimationClipData::length)
        .Field("wrapMode", &AnimationClipData::wrapMode)
        .Field("channels", &AnimationClipData::channels)
        .Field("generators", &AnimationClipData::generators)
        .Field("events", &AnimationClipData::events);
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
}

void AnimatorStateData::Reflect(TypeBuilder<AnimatorStateData>& t) {
    t.Field("name", &AnimatorStateData::name)
        .Field("clip", &AnimatorStateData::clip)
        .Field("speed", &AnimatorStateData::speed)
        .Field("transitions", &AnimatorStateData::transitions);
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("anyStateTransitions", &AnimatorController::anyStateTransitions)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("clips", &AnimatorController::clips);
}

bool LoadAnimatorController(const std::string& file, AnimatorController& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("animator controller " + file + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string err;
    const DataValue doc = DataValue::Parse(text.str(), &err);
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
    if (!ctx.refused.empty()) {
        Debug::LogError("animator controller " + file + ": holds an object reference '" + ctx.refused + "'");
        return false;
    }
    out = std::move(c);
    return true;
}

void RegisterAnimTypes() {
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<Animation>("Animation");
}

}  // namespace engine
