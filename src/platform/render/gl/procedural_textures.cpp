/*
 * Draws square surface images on the CPU from hashed value noise and supplies the colour and
 * shading numbers that go with each kind. MakeSurfaceTexture tries the asset cache first and falls
 * back to DrawSurfaceTexture, which evaluates one material function per pixel. Those functions
 * build on Fbm, which sums octaves of TileNoise over HashCell. Nothing here keeps state or reads a
 * clock or random source, so an image depends on its kind and size alone, which is what makes
 * caching it valid.
 */
#include "platform/render/gl/procedural_textures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/asset_cache.h"

namespace engine::gl {

namespace {

// Raise when a drawing below changes, so cached images drawn before are made again.
constexpr int kSurfaceGenerator = 1;

// Mixes in unsigned arithmetic, where overflow wraps by definition and a negative coordinate
// converts without trouble. The shifts fold high bits into the low ones, which TileNoise and
// Terracotta read.
uint32_t HashCell(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells meet without a visible
// crease; 0.25 becomes 0.156.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise on a grid of `period` cells that wraps, so the texture tiles.
float TileNoise(float x, float y, int periodX, int periodY, uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    auto at = [&](int cx, int cy) {
        // The remainder of a negative number is negative in C++, so the period is added before the
        // second remainder: with period 4, cell -1 becomes 3 and cell 4 becomes 0.
        cx = ((cx % periodX) + periodX) % periodX;
        cy = ((cy % periodY) + periodY) % periodY;
        return static_cast<float>(HashCell(cx, cy, seed) & 0xFFFF) / 65535.0f;
    };
    float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Octaves of value noise; u, v in 0..1 of the tile, cellsX by cellsY cells in the first
// octave (unequal counts stretch the noise into streaks).
float Fbm(float u, float v, int cellsX, int cellsY, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * TileNoise(u * static_cast<float>(cellsX), v * static_cast<float>(cellsY), cellsX, cellsY,
                               seed + static_cast<uint32_t>(o));
        // The weights are summed so the result can be scaled back to 0..1: three octaves weigh 0.5
        // + 0.25 + 0.125 = 0.875.
        norm += amp;
        amp *= 0.5f;
        // The cell count is also the wrap period passed to TileNoise, so doubling both keeps every
        // octave tiling at the image edge.
        cellsX *= 2;
        cellsY *= 2;
    }
    return sum / norm;
}

float Fract(float x) { return x - std::floor(x); }

struct Rgb {
    float r, g, b;
};

Rgb Wood(float u, float v) {
    // Grain runs along v: stripes across u, bent by low noise, with fine fibres.
    float warp = Fbm(u, v, 4, 4, 3, 11) * 2.5f;
    // The stripe count must stay whole: u * 9 then has the same fraction at both edges and the
    // tile joins. The cube below keeps the dark band narrow, 1 where rings is 0 and 0 where it is
    // 0.5.
    float rings = Fract(u * 9.0f + warp);
    float band = std::pow(std::fabs(rings * 2.0f - 1.0f), 3.0f);
    float fibre = Fbm(u, v, 128, 8, 2, 12);
    float l = 0.90f - 0.15f * band - 0.12f * (fibre - 0.5f);
    return {l * 1.02f, l, l * 0.96f};
}

Rgb Glass(float u, float v) {
    float streak = Fbm(u, v, 8, 2, 3, 21);
    float l = 0.96f - 0.08f * streak;
    return {l, l, l};
}

Rgb Terracotta(float u, float v) {
    float grain = Fbm(u, v, 16, 16, 3, 31);
    // Twenty-four full sine turns over v, a whole number so that top and bottom meet; the noise
    // added to the phase makes the lines waver.
    float wheel = 0.5f + 0.5f * std::sin(v * 6.28318f * 24.0f + Fbm(u, v, 4, 4, 2, 33) * 6.0f);
    // About one cell in 97 of a 256 by 256 grid is darkened by 0.25. The grid is fixed, so at
    // another image size a speck covers more or less than one pixel.
    float speck = HashCell(static_cast<int>(u * 256.0f), static_cast<int>(v * 256.0f), 34) % 97 == 0 ? -0.25f : 0.0f;
    float l = 0.86f - 0.10f * (grain - 0.5f) * 2.0f - 0.04f * wheel + speck;
    return {l, l * 0.98f, l * 0.96f};
}

Rgb Grass(float u, float v) {
    float patches = Fbm(u, v, 4, 4, 3, 41);
    float blades = Fbm(u, v, 32, 12, 2, 42);
    float fine = Fbm(u, v, 64, 64, 2, 43);
    float l = 0.80f + 0.16f * (patches - 0.5f) * 2.0f + 0.12f * (blades - 0.5f) * 2.0f + 0.06f * (fine - 0.5f);
    // Starts at a patch value of 0.55 and is full from about 0.88. At 0.75 it is 0.6, which raises
    // red by about 11 percent and lowers blue by 12.
    float dry = std::clamp((patches - 0.55f) * 3.0f, 0.0f, 1.0f);  // yellower where it is drier
    return {l * (1.0f + 0.18f * dry), l, l * (1.0f - 0.20f * dry)};
}

Rgb Sand(float u, float v) {
    // The noise shifts v before the ten whole turns are taken, so the ripples bend yet still tile.
    float ripple = 0.5f + 0.5f * std::sin((v + Fbm(u, v, 4, 4, 2, 51) * 0.6f) * 6.28318f * 10.0f);
    float grain = Fbm(u, v, 64, 64, 2, 52);
    float l = 0.84f + 0.06f * (ripple - 0.5f) + 0.10f * (grain - 0.5f);
    return {l, l * 0.99f, l * 0.97f};
}

Rgb Metal(float u, float v) {
    float brushed = Fbm(u, v, 4, 64, 3, 61);
    float l = 0.86f + 0.10f * (brushed - 0.5f) * 2.0f;
    return {l, l, l * 1.01f};
}

}  // namespace

TextureImage MakeSurfaceTexture(TextureKind kind, int size) {
    auto k = static_cast<int>(kind);
    std::string name = "surface_" + std::to_string(k) + "_" + std::to_string(size) + ".bin";
    // Kind, size and generator number all enter the key, so a change in one of them does not match
    // an image stored under the old key.
    uint64_t key = CacheKey().Add("surface texture").Add(kSurfaceGenerator).Add(k).Add(size).Value();
    TextureImage img;
    if (auto bytes = AssetCache::Read(name, key)) {
        CacheReader in(*bytes);
        // Dimensions and byte count are checked as well as the read itself, because the upload
        // takes width * height * 4 bytes from the array; 256 needs 262144. An entry that fails is
        // drawn again and written over.
        if (in.Get(img.width) && in.Get(img.height) && in.GetArray(img.rgba) && in.Done() && img.width == size &&
            img.height == size && img.rgba.size() == static_cast<size_t>(size) * static_cast<size_t>(size) * 4)
            return img;
    }
    img = DrawSurfaceTexture(kind, size);
    CacheWriter out;
    out.Put(img.width).Put(img.height).PutArray(img.rgba);
    AssetCache::Write(name, key, out.Bytes());
    return img;
}

TextureImage DrawSurfaceTexture(TextureKind kind, int size) {
    TextureImage img;
    img.width = img.height = size;
    img.rgba.resize(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Sampled at pixel centres: at size 256 the first u is 0.5 / 256 and the last 255.5 /
            // 256, so the edge column is not drawn twice when the tile repeats.
            float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // The neutral brightness, kept for TextureKind::None; it is stored as 212.
            Rgb c{0.83f, 0.83f, 0.83f};
            float alpha = 1.0f;
            switch (kind) {
                case TextureKind::None: break;
                case TextureKind::Wood: c = Wood(u, v); break;
                case TextureKind::Glass:
                    c = Glass(u, v);
                    alpha = 0.85f + 0.15f * Fbm(u, v, 8, 2, 2, 22);
                    break;
                case TextureKind::Terracotta: c = Terracotta(u, v); break;
                case TextureKind::Grass: c = Grass(u, v); break;
                case TextureKind::Sand: c = Sand(u, v); break;
                case TextureKind::Metal: c = Metal(u, v); break;
            }
            uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // Clamped before the conversion, since tints such as Wood's red can pass 1 and would
            // not fit a byte.
            auto byte = [](float f) { return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
            p[0] = byte(c.r);
            p[1] = byte(c.g);
            p[2] = byte(c.b);
            p[3] = byte(alpha);
        }
    return img;
}

Color DefaultSurfaceColor(TextureKind kind) {
    switch (kind) {
        case TextureKind::None: return Color::White();
        case TextureKind::Wood: return {0.64f, 0.44f, 0.26f, 1};
        case TextureKind::Glass: return {0.70f, 0.88f, 0.82f, 1};
        case TextureKind::Terracotta: return {0.80f, 0.43f, 0.27f, 1};
        case TextureKind::Grass: return {0.34f, 0.54f, 0.20f, 1};
        case TextureKind::Sand: return {0.86f, 0.76f, 0.54f, 1};
        case TextureKind::Metal: return {0.62f, 0.64f, 0.68f, 1};
    }
    return Color::White();
}

// The values follow the field order of SurfaceLook. Grass and sand take macro sizes that are no
// whole multiple of their tile sizes (31 / 2.5 = 12.4, 27 / 2 = 13.5), so the two samples do not
// repeat in step.
SurfaceLook LookOf(TextureKind kind) {
    switch (kind) {
        case TextureKind::None: return {1.0f, 0.0f, 0.20f, 24.0f, 1.0f};
        case TextureKind::Wood: return {0.6f, 0.0f, 0.12f, 16.0f, 1.0f};
        case TextureKind::Glass: return {0.5f, 0.0f, 0.90f, 96.0f, 0.55f};
        case TextureKind::Terracotta: return {0.5f, 0.0f, 0.08f, 12.0f, 1.0f};
        case TextureKind::Grass: return {2.5f, 31.0f, 0.03f, 8.0f, 1.0f};
        case TextureKind::Sand: return {2.0f, 27.0f, 0.05f, 8.0f, 1.0f};
        case TextureKind::Metal: return {0.5f, 0.0f, 0.60f, 48.0f, 1.0f};
    }
    return {};
}

}  // namespace engine::gl
