#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/tween/tween.h"

using namespace engine;

namespace {

struct EaseCase {
    EaseType type;
    float t;
    double expected;  // worked out by hand from the curve's formula
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << EaseTypeName(c.type) << " at " << c.t;
}

class EasePoints : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasePoints, MatchesTheHandComputedValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(Ease(c.type, c.t), c.expected, 2e-5);
}

const double kSqrt3Over2 = std::sqrt(3.0) / 2.0;
const double kHalfSqrt2 = std::sqrt(2.0) / 2.0;

INSTANTIATE_TEST_SUITE_P(Table, EasePoints, ::testing::Values(
    EaseCase{EaseType::Linear, 0.5f, 0.5},
    EaseCase{EaseType::Linear, 0.3f, 0.3},
    // Polynomials: t^n in, 1 - (1-t)^n out, 2^(n-1) t^n for the first half of in-out.
    EaseCase{EaseType::EaseInQuad, 0.5f, 0.25},
    EaseCase{EaseType::EaseOutQuad, 0.5f, 0.75},
    EaseCase{EaseType::EaseInOutQuad, 0.25f, 0.125},
    EaseCase{EaseType::EaseInOutQuad, 0.75f, 0.875},
    EaseCase{EaseType::EaseInCubic, 0.5f, 0.125},
    EaseCase{EaseType::EaseOutCubic, 0.5f, 0.875},
    EaseCase{EaseType::EaseInOutCubic, 0.25f, 0.0625},
    EaseCase{EaseType::EaseInQuart, 0.5f, 0.0625},
    EaseCase{EaseType::EaseOutQuart, 0.5f, 0.9375},
    EaseCase{EaseType::EaseInOutQuart, 0.25f, 0.03125},
    EaseCase{EaseType::EaseInQuint, 0.5f, 0.03125},
    EaseCase{EaseType::EaseOutQuint, 0.5f, 0.96875},
    EaseCase{EaseType::EaseInOutQuint, 0.25f, 0.015625},
    // Sine: 1 - cos(t pi/2), sin(t pi/2), (1 - cos(t pi)) / 2.
    EaseCase{EaseType::EaseInSine, 0.5f, 1.0 - kHalfSqrt2},
    EaseCase{EaseType::EaseOutSine, 0.5f, kHalfSqrt2},
    EaseCase{EaseType::EaseInOutSine, 0.25f, (1.0 - kHalfSqrt2) / 2.0},
    EaseCase{EaseType::EaseInOutSine, 0.5f, 0.5},
    // Exponential: 2^(10(t-1)), 1 - 2^(-10t), half of 2^(10(2t-1)).
    EaseCase{EaseType::EaseInExpo, 0.5f, 1.0 / 32.0},
    EaseCase{EaseType::EaseOutExpo, 0.5f, 31.0 / 32.0},
    EaseCase{EaseType::EaseInOutExpo, 0.25f, 1.0 / 64.0},
    EaseCase{EaseType::EaseInOutExpo, 0.5f, 0.5},
    // Circular: 1 - sqrt(1 - t^2), sqrt(1 - (t-1)^2).
    EaseCase{EaseType::EaseInCirc, 0.5f, 1.0 - kSqrt3Over2},
    EaseCase{EaseType::EaseOutCirc, 0.5f, kSqrt3Over2},
    EaseCase{EaseType::EaseInOutCirc, 0.25f, (1.0 - kSqrt3Over2) / 2.0},
    // Bounce: 7.5625 (t - 1.5/2.75)^2 + 0.75 on the second arc.
    EaseCase{EaseType::EaseOutBounce, 0.5f, 0.765625},
    EaseCase{EaseType::EaseInBounce, 0.5f, 0.234375},
    EaseCase{EaseType::EaseOutBounce, 0.2f, 7.5625 * 0.04},
    EaseCase{EaseType::EaseInOutBounce, 0.25f, 0.1171875},
    EaseCase{EaseType::EaseInOutBounce, 0.5f, 0.5},
    // Back, s = 1.70158: t^2 ((s+1) t - s) dips below 0; the out curve rises above 1.
    EaseCase{EaseType::EaseInBack, 0.5f, 0.25 * (2.70158 * 0.5 - 1.70158)},
    EaseCase{EaseType::EaseOutBack, 0.5f, 1.0 + 0.25 * (1.70158 - 2.70158 * 0.5)},
    EaseCase{EaseType::EaseInOutBack, 0.25f, 0.5 * 0.25 * (3.5949095 * 0.5 - 2.5949095)},
    EaseCase{EaseType::EaseInOutBack, 0.5f, 0.5},
    // Elastic, period 0.3: at 0.5 the sine term is sin(5 pi / 6) = 1/2, scaled by 2^-5.
    EaseCase{EaseType::EaseOutElastic, 0.5f, 1.0 + 0.5 / 32.0},
    EaseCase{EaseType::EaseInElastic, 0.5f, -0.5 / 32.0},
    EaseCase{EaseType::EaseInOutElastic, 0.5f, 0.5},
    // Spring: (sin(t pi (0.2 + 2.5 t^3)) (1-t)^2.2 + t) (1 + 1.2 (1-t)).
    EaseCase{EaseType::Spring, 0.5f, (std::sin(0.5 * std::numbers::pi * 0.5125) * std::pow(0.5, 2.2) + 0.5) * 1.6}));

class EaseEnds : public ::testing::TestWithParam<int> {};

TEST_P(EaseEnds, EveryCurveStartsAtZeroAndEndsAtOne) {
    const auto type = static_cast<EaseType>(GetParam());
    EXPECT_NEAR(Ease(type, 0.0f), 0.0f, 1e-6f) << EaseTypeName(type);
    EXPECT_NEAR(Ease(type, 1.0f), 1.0f, 1e-6f) << EaseTypeName(type);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, EaseEnds, ::testing::Range(0, kEaseTypeCount));

// The largest value of a curve over a fine sweep of 0..1.
float PeakOf(EaseType type) {
    float peak = -1e9f;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Ease(type, static_cast<float>(i) / 1000.0f));
    return peak;
}

TEST(EaseOvershoot, BackElasticAndSpringOvershootTheEnd) {
    // Ease-out-back peaks at 1 + 0.1 for s = 1.70158, the classic ten percent.
    EXPECT_NEAR(PeakOf(EaseType::EaseOutBack), 1.1f, 2e-3f);
    EXPECT_GT(PeakOf(EaseType::EaseOutElastic), 1.3f);
    EXPECT_GT(PeakOf(EaseType::Spring), 1.05f);
    EXPECT_LT(Ease(EaseType::EaseInBack, 0.3f), 0.0f);
    // The monotone curves never leave 0..1.
    for (EaseType t : {EaseType::EaseInOutQuad, EaseType::EaseOutExpo, EaseType::EaseOutBounce, EaseType::Linear})
        EXPECT_LE(PeakOf(t), 1.0f + 1e-6f) << EaseTypeName(t);
}

TEST(EaseNames, ScenesCanStoreEachCurveByItsInteger) {
    EXPECT_EQ(static_cast<int>(EaseType::Linear), 21);
    EXPECT_EQ(static_cast<int>(EaseType::Spring), 22);
    EXPECT_EQ(static_cast<int>(EaseType::EaseOutBack), 27);
    EXPECT_EQ(EaseTypeName(EaseType::EaseInOutElastic), "EaseInOutElastic");
    EXPECT_EQ(EaseTypeName(static_cast<EaseType>(kEaseTypeCount)), "");
    // An unknown value eases linearly rather than failing.
    EXPECT_FLOAT_EQ(Ease(static_cast<EaseType>(99), 0.4f), 0.4f);
}

}  // namespace
