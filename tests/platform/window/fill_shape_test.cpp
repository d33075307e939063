// The covered part of a filled image, for every fill method.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/draw/ui_painter.h"

namespace {

using namespace engine;
using engine::uidraw::FillShape;

// Area of the triangle fan from the first point.
float FanArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vector2 u = p[i] - p[0], v = p[i + 1] - p[0];
        a += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    }
    return a;
}

Vector2 Centroid(const std::vector<Vector2>& p) {
    Vector2 c;
    float total = 0;
    for (size_t i = 1; i + 1 < p.size(); ++i) {
        Vector2 u = p[i] - p[0], v = p[i + 1] - p[0];
        float a = std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
        c += (p[0] + p[i] + p[i + 1]) * (a / 3.0f);
        total += a;
    }
    return total > 0 ? c / total : c;
}

const UiRect kRect{10, 20, 200, 100};

TEST(FillShape, CoversTheFilledShareOfTheRect) {
    const FillMethod methods[] = {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90,
                                  FillMethod::Radial180, FillMethod::Radial360};
    for (FillMethod m : methods)
        for (int origin = 0; origin < 4; ++origin)
            for (bool clockwise : {true, false})
                for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f}) {
                    auto pts = FillShape(kRect, m, origin, clockwise, amount);
                    float area = FanArea(pts);
                    // Radial fills sweep an angle, so their area follows the angle, not the amount,
                    // except at the quarter marks of a centred sweep on a square; check bounds then.
                    if (m == FillMethod::Horizontal || m == FillMethod::Vertical || amount == 1.0f) {
                        EXPECT_NEAR(area, amount * kRect.width * kRect.height, 1.0f)
                            << static_cast<int>(m) << " origin " << origin << " amount " << amount;
                    } else {
                        EXPECT_GT(area, 0);
                        EXPECT_LT(area, kRect.width * kRect.height);
                    }
                    for (Vector2 p : pts) {
                        EXPECT_GE(p.x, kRect.XMin() - 1e-3f);
                        EXPECT_LE(p.x, kRect.XMax() + 1e-3f);
                        EXPECT_GE(p.y, kRect.YMin() - 1e-3f);
                        EXPECT_LE(p.y, kRect.YMax() + 1e-3f);
                    }
                }
    EXPECT_TRUE(FillShape(kRect, FillMethod::Radial360, 0, true, 0).empty());
}

TEST(FillShape, RadialFillsGrowWithTheAmount) {
    for (FillMethod m : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360}) {
        float last = 0;
        for (int i = 1; i <= 20; ++i) {
            float area = FanArea(FillShape(kRect, m, 1, true, static_cast<float>(i) / 20.0f));
            EXPECT_GT(area, last) << static_cast<int>(m) << " at " << i;
            last = area;
        }
    }
    // On a square a centred sweep covers exactly its share of the angle.
    UiRect square{0, 0, 100, 100};
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f})
        EXPECT_NEAR(FanArea(FillShape(square, FillMethod::Radial360, 2, false, amount)), amount * 10000, 1.0f);
}

TEST(FillShape, OriginAndDirectionSayWhereTheFillStarts) {
    UiRect square{0, 0, 100, 100};
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vector2 centroidSide;  // the sign of the centroid's offset from the centre, per axis
    };
    const Case cases[] = {
        // Horizontal from the left, vertical from the top.
        {FillMethod::Horizontal, 0, true, 0.3f, {-1, 0}},
        {FillMethod::Horizontal, 1, true, 0.3f, {1, 0}},
        {FillMethod::Vertical, 1, true, 0.3f, {0, 1}},
        // A quarter of a clock from the bottom: clockwise sweeps toward the left.
        {FillMethod::Radial360, 0, true, 0.25f, {-1, -1}},
        {FillMethod::Radial360, 0, false, 0.25f, {1, -1}},
        // From the top, clockwise: the top-right quarter.
        {FillMethod::Radial360, 2, true, 0.25f, {1, 1}},
        // A half from the bottom edge, clockwise: starts at the left, so half fills the left half.
        {FillMethod::Radial180, 0, true, 0.5f, {-1, 0}},
        // From the bottom-left corner, clockwise: starts along the left edge.
        {FillMethod::Radial90, 0, true, 0.3f, {-1, 1}},
    };
    for (const Case& c : cases) {
        Vector2 d = Centroid(FillShape(square, c.method, c.origin, c.clockwise, c.amount)) - square.Center();
        auto side = [](float v) { return std::fabs(v) < 2 ? 0.0f : (v > 0 ? 1.0f : -1.0f); };
        EXPECT_EQ(side(d.x), c.centroidSide.x) << static_cast<int>(c.method) << " origin " << c.origin;
        EXPECT_EQ(side(d.y), c.centroidSide.y) << static_cast<int>(c.method) << " origin " << c.origin;
    }
}

}  // namespace
