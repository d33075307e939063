// The standard ease curves, each a map of 0..1 onto a fraction that is 0 at 0 and 1 at 1.

#include <array>
#include <cmath>

#include "platform/tween/tween.h"

namespace engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;

float InQuad(float t) { return t * t; }
// Equal to 1 - (1 - t)^2, so t = 0.5 gives 0.75.
float OutQuad(float t) { return -t * (t - 2.0f); }
// The in-out curves double t and run the in shape over the first half and the out shape over the
// second, each at half height. Both halves meet at 0.5 when t = 0.5, so there is no jump.
float InOutQuad(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t;
    t -= 1.0f;
    return -0.5f * (t * (t - 2.0f) - 1.0f);
}
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) {
    t -= 1.0f;
    return t * t * t + 1.0f;
}
float InOutCubic(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    // Shifts the second half to -1..0, where the cube is negative and climbs to 0: t = 0.75 gives
    // -0.5, then 0.5 * (-0.125 + 2) = 0.9375.
    t -= 2.0f;
    return 0.5f * (t * t * t + 2.0f);
}
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) {
    t -= 1.0f;
    return 1.0f - t * t * t * t;
}
float InOutQuart(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t;
    t -= 2.0f;
    // An even power loses the sign of t, so this half is negated, unlike the cubic and quintic
    // ones.
    return -0.5f * (t * t * t * t - 2.0f);
}
float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) {
    t -= 1.0f;
    return t * t * t * t * t + 1.0f;
}
float InOutQuint(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t * t * t;
    t -= 2.0f;
    return 0.5f * (t * t * t * t * t + 2.0f);
}
float InSine(float t) { return 1.0f - std::cos(t * kPi / 2.0f); }
float OutSine(float t) { return std::sin(t * kPi / 2.0f); }
float InOutSine(float t) { return -0.5f * (std::cos(kPi * t) - 1.0f); }
// The end points are exact: the bare exponential misses 0 (or 1) by 2^-10.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f)); }
float OutExpo(float t) { return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t); }
float InOutExpo(float t) {
    // Both ends are returned directly, as in the two curves above; the halves meet at 0.5.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
    t -= 1.0f;
    return 0.5f * (2.0f - std::exp2(-10.0f * t));
}
// The fmax keeps the root from turning into NaN when t strays outside -1..1, even by rounding.
float InCirc(float t) { return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t)); }
float OutCirc(float t) {
    t -= 1.0f;
    return std::sqrt(std::fmax(0.0f, 1.0f - t * t));
}
float InOutCirc(float t) {
    t *= 2.0f;
    if (t < 1.0f) return -0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - t * t)) - 1.0f);
    t -= 2.0f;
    return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - t * t)) + 1.0f);
}
float LinearCurve(float t) { return t; }
// The classic overshooting spring: a damped sine riding on the straight line.
float SpringCurve(float t) {
    // Without the clamp, t above 1 would give pow a negative base with a fractional exponent,
    // which is NaN.
    t = Mathf::Clamp01(t);
    // The last factor shrinks to 1 at the end, so the curve lands on 1 after passing it: t = 0.5
    // already gives about 1.05.
    return (std::sin(t * kPi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}
// Four parabolas of the same steepness, 7.5625 being 2.75 squared. The first reaches 1 at t = 1 /
// 2.75; the others dip to 0.75, 0.9375 and 0.984375 and return to 1, so the pieces join without a
// jump.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
// The out curve turned around in both time and value, so one set of constants serves all three
// bounces.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }
float InOutBounce(float t) { return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f; }
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float OutBack(float t) {
    t -= 1.0f;
    return t * t * ((kBack + 1.0f) * t + kBack) + 1.0f;
}
float InOutBack(float t) {
    // The larger constant makes up for the halved height, so the overshoot stays near 0.1.
    const float s = kBack * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}
// Elastic curves with period 0.3 (0.45 for in-out) and amplitude 1.
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A shift of a quarter period puts the sine at -1 where the exponential is 1, which makes the
    // curve end on 1.
    const float p = 0.3f, s = p / 4.0f;
    t -= 1.0f;
    return -(std::exp2(10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.3f, s = p / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.45f, s = p / 4.0f;
    t = t * 2.0f - 1.0f;
    // At the midpoint t is 0 and the sine is -1, so both branches give 0.5.
    if (t < 0.0f) return -0.5f * (std::exp2(10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
    return std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) * 0.5f + 1.0f;
}

struct Curve {
    const char* name;
    float (*fn)(float);
};

// Indexed by the EaseType value.
constexpr std::array<Curve, kEaseTypeCount> kCurves = {{
    {"EaseInQuad", InQuad},       {"EaseOutQuad", OutQuad},       {"EaseInOutQuad", InOutQuad},
    {"EaseInCubic", InCubic},     {"EaseOutCubic", OutCubic},     {"EaseInOutCubic", InOutCubic},
    {"EaseInQuart", InQuart},     {"EaseOutQuart", OutQuart},     {"EaseInOutQuart", InOutQuart},
    {"EaseInQuint", InQuint},     {"EaseOutQuint", OutQuint},     {"EaseInOutQuint", InOutQuint},
    {"EaseInSine", InSine},       {"EaseOutSine", OutSine},       {"EaseInOutSine", InOutSine},
    {"EaseInExpo", InExpo},       {"EaseOutExpo", OutExpo},       {"EaseInOutExpo", InOutExpo},
    {"EaseInCirc", InCirc},       {"EaseOutCirc", OutCirc},       {"EaseInOutCirc", InOutCirc},
    {"Linear", LinearCurve},      {"Spring", SpringCurve},        {"EaseInBounce", InBounce},
    {"EaseOutBounce", OutBounce}, {"EaseInOutBounce", InOutBounce}, {"EaseInBack", InBack},
    {"EaseOutBack", OutBack},     {"EaseInOutBack", InOutBack},   {"EaseInElastic", InElastic},
    {"EaseOutElastic", OutElastic}, {"EaseInOutElastic", InOutElastic},
}};

// Built from kCurves at compile time, so a curve's name and function cannot drift apart.
constexpr auto kCurveNames = [] {
    std::array<EnumName, kEaseTypeCount> names{};
    for (int i = 0; i < kEaseTypeCount; ++i) names[static_cast<size_t>(i)] = {kCurves[static_cast<size_t>(i)].name, i};
    return names;
}();

}  // namespace

// Initialised at compile time, so code running during static start-up can already use it.
constinit const EnumTable EnumNames<EaseType>::table{"an ease type", kCurveNames};

// A value outside the table returns t unchanged, which acts as a linear ease. t is not clamped
// here: EaseInQuad at 2 gives 4.
float Ease(EaseType type, float t) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kEaseTypeCount) return t;
    return kCurves[static_cast<size_t>(i)].fn(t);
}

// Returns an empty view for a value outside the table; otherwise the view points at a string
// literal and stays valid for the whole run.
std::string_view EaseTypeName(EaseType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kEaseTypeCount) return {};
    return kCurves[static_cast<size_t>(i)].name;
}

}  // namespace engine
