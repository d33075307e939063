// Procedural material textures and the sun's shadow box.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/gl/procedural_textures.h"
#include "platform/render/gl/shadow_fit.h"

namespace {

using namespace engine;
using namespace engine::gl;

// The weights add up to 1, so the result is in 0..1. Alpha is ignored, and x and y must be inside
// the image.
float Luma(const TextureImage& t, int x, int y) {
    const uint8_t* p = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    return (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
}

// Mean brightness step between two columns (or rows) of the texture.
float Step(const TextureImage& t, int a, int b, bool columns) {
    float sum = 0;
    // The loop runs to the width for rows and columns alike, so the texture has to be square.
    for (int i = 0; i < t.width; ++i) sum += std::fabs(columns ? Luma(t, a, i) - Luma(t, b, i) : Luma(t, i, a) - Luma(t, i, b));
    return sum / static_cast<float>(t.width);
}

TEST(SurfaceTexture, EveryKindTilesWithoutSeams) {
    for (TextureKind kind : {TextureKind::Wood, TextureKind::Glass, TextureKind::Terracotta, TextureKind::Grass,
                             TextureKind::Sand, TextureKind::Metal}) {
        TextureImage t = MakeSurfaceTexture(kind, 128);
        ASSERT_EQ(t.rgba.size(), 128u * 128u * 4u);
        int n = t.width;
        // Across the wrap the step is like any step inside the image, not a jump.
        float inside = (Step(t, n / 2, n / 2 + 1, true) + Step(t, n / 4, n / 4 + 1, true)) * 0.5f;
        // Columns n - 1 and 0 become neighbours when the texture repeats. The limit scales with
        // the texture's own roughness: an inside step of 0.01 allows 0.05. The fixed 0.02 keeps
        // the limit above zero for a very smooth texture.
        EXPECT_LT(Step(t, n - 1, 0, true), inside * 3 + 0.02f) << static_cast<int>(kind);
        float insideRows = (Step(t, n / 2, n / 2 + 1, false) + Step(t, n / 4, n / 4 + 1, false)) * 0.5f;
        EXPECT_LT(Step(t, n - 1, 0, false), insideRows * 3 + 0.02f) << static_cast<int>(kind);
    }
}

TEST(SurfaceTexture, KindsDifferAndCarryDetailAroundTheMaterialColour) {
    TextureImage wood = MakeSurfaceTexture(TextureKind::Wood, 64);
    TextureImage sand = MakeSurfaceTexture(TextureKind::Sand, 64);
    EXPECT_NE(wood.rgba, sand.rgba);
    // The same kind and size must give the same bytes, so the result cannot depend on earlier
    // calls.
    EXPECT_EQ(wood.rgba, MakeSurfaceTexture(TextureKind::Wood, 64).rgba);
    for (const TextureImage* t : {&wood, &sand}) {
        // lo and hi start at the opposite ends of Luma's range, so the first pixel replaces both.
        float sum = 0, lo = 1, hi = 0;
        for (int y = 0; y < t->height; ++y)
            for (int x = 0; x < t->width; ++x) {
                float l = Luma(*t, x, y);
                sum += l;
                lo = std::min(lo, l);
                hi = std::max(hi, l);
            }
        float mean = sum / static_cast<float>(t->width * t->height);
        EXPECT_NEAR(mean, 0.83f, 0.08f);
        // 0.08 is about 20 of the 255 brightness levels.
        EXPECT_GT(hi - lo, 0.08f) << "a texture with no visible detail";
    }
    // Glass lets light through; the others are opaque.
    TextureImage glass = MakeSurfaceTexture(TextureKind::Glass, 32);
    // Index 3 is the alpha of the first pixel, which stands for the whole image here.
    EXPECT_LT(glass.rgba[3], 255);
    EXPECT_EQ(wood.rgba[3], 255);
    EXPECT_LT(LookOf(TextureKind::Glass).alphaScale, 1.0f);
    EXPECT_GT(DefaultSurfaceColor(TextureKind::Grass).g, DefaultSurfaceColor(TextureKind::Grass).r);
}

TEST(ShadowFit, BoxHoldsTheViewSliceAndCastersTowardTheSun) {
    // The vector points the way the light travels, down from the sun, so subtracting it moves a
    // point toward the sun.
    Vector3 sun = Vector3{-0.3f, -0.8f, 0.5f}.Normalized();
    auto corners = FrustumSlice({0, 1.7f, 0}, Quaternion::Euler(5, 20, 0), 60, 1.6f, 0.3f, 150);
    const float reach = 100;
    Matrix4x4 m = FitSunShadow(sun, corners, 2048, reach);
    // Coordinates within -1..1 on all three axes mean that the shadow map covers the corner.
    for (Vector3 c : corners) {
        Vector3 p = m.MultiplyPoint(c);
        EXPECT_LE(std::fabs(p.x), 1.0f);
        EXPECT_LE(std::fabs(p.y), 1.0f);
        EXPECT_LE(std::fabs(p.z), 1.0f);
    }
    // A tall object between the sun and the view lands in the box and nearer the sun.
    Vector3 ground = corners[4] * 0.5f + corners[6] * 0.5f;
    // This is 90 units toward the sun, just within the reach of 100 given to the fit.
    Vector3 caster = ground - sun * (reach * 0.9f);
    Vector3 pc = m.MultiplyPoint(caster), pg = m.MultiplyPoint(ground);
    EXPECT_LE(std::fabs(pc.z), 1.0f);
    EXPECT_LT(pc.z, pg.z);
    // Moving along the light changes depth alone. If x or y changed as well, the shadow would not
    // fall on the ground point below its caster.
    EXPECT_NEAR(pc.x, pg.x, 1e-3f);
    EXPECT_NEAR(pc.y, pg.y, 1e-3f);
}

TEST(ShadowFit, SmallTurnsKeepTheBoxOnTheTexelGrid) {
    Vector3 sun = Vector3{0.2f, -0.9f, 0.3f}.Normalized();
    auto a = FitSunShadow(sun, FrustumSlice({0, 2, 0}, Quaternion::Euler(0, 10.0f, 0), 60, 1.5f, 0.3f, 100), 1024, 50);
    auto b = FitSunShadow(sun, FrustumSlice({0, 2, 0}, Quaternion::Euler(0, 10.2f, 0), 60, 1.5f, 0.3f, 100), 1024, 50);
    // Same size, and a world point moves by whole texels (2 / 1024 in clip units) if at all.
    EXPECT_FLOAT_EQ(a.At(0, 0), b.At(0, 0));
    Vector3 p{3, 0, 40};
    float texel = 2.0f / 1024.0f;
    // Dividing by the texel size turns the shift into texels, so 0.00390625 in clip units counts
    // as 2. A fractional shift would make shadow edges shimmer as the camera turns.
    float dx = (b.MultiplyPoint(p).x - a.MultiplyPoint(p).x) / texel;
    EXPECT_NEAR(dx, std::round(dx), 1e-2f);
}

}  // namespace
