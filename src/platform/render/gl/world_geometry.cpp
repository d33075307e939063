/*
 * Turns trails, particles, billboards, sprites and world texts into one shared list of vertices,
 * indices and batches for the effect shader. Each Add function computes world-space corners on the
 * CPU and appends them through Batch and Push, mostly by way of Quad. Consecutive pieces with the
 * same mode and texture join one batch, so the order of the calls is the order of the indices.
 * What faces the camera takes its axes from the ViewBasis; sprites and texts use their own
 * transform instead.
 */
#include "platform/render/gl/world_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/mesh_builder.h"
#include "platform/ui/draw/text_layout.h"

namespace engine::gl {

namespace {

// Only the last batch can be extended, since reaching back to an earlier one would change the
// drawing order. A new batch starts at the current end of the indices, so the caller has to append
// its indices before asking for another batch. The reference holds only until the next call, which
// may grow the vector.
EffectBatch& Batch(EffectGeometry& g, EffectMode mode, int texture) {
    if (g.batches.empty() || g.batches.back().mode != mode || g.batches.back().texture != texture) {
        EffectBatch b;
        b.mode = mode;
        b.texture = texture;
        b.firstIndex = static_cast<uint32_t>(g.indices.size());
        g.batches.push_back(b);
    }
    return g.batches.back();
}

uint32_t Push(EffectGeometry& g, Vector3 p, float u, float v, float shape, uint32_t color) {
    g.vertices.push_back({p, u, v, shape, color});
    return static_cast<uint32_t>(g.vertices.size() - 1);
}

// Corners bottom-left, bottom-right, top-right, top-left, with their texture corners.
void Quad(EffectGeometry& g, EffectMode mode, int texture, const Vector3 (&p)[4], Vector2 uv0, Vector2 uv1,
          float shape, uint32_t color) {
    // The reference stays valid through the pushes below, as they touch the vertices and not the
    // batches.
    EffectBatch& b = Batch(g, mode, texture);
    uint32_t i0 = Push(g, p[0], uv0.x, uv0.y, shape, color);
    uint32_t i1 = Push(g, p[1], uv1.x, uv0.y, shape, color);
    uint32_t i2 = Push(g, p[2], uv1.x, uv1.y, shape, color);
    uint32_t i3 = Push(g, p[3], uv0.x, uv1.y, shape, color);
    g.indices.insert(g.indices.end(), {i0, i1, i2, i0, i2, i3});
    b.indexCount += 6;
}

}  // namespace

// These numbers have to match the thresholds in the effect shader's Particle(), which tells them
// apart at 0.5, 1.5 and so on.
float ParticleShape(ParticleKind kind) {
    switch (kind) {
        case ParticleKind::Dust: return 0;
        case ParticleKind::GlassShards: return 1;
        case ParticleKind::WoodSplinters: return 2;
        case ParticleKind::TerracottaChips: return 3;
        case ParticleKind::Feathers: return 4;
        case ParticleKind::Blood: return 5;
    }
    return 0;
}

void AddTrail(const TrailRenderer& trail, const ViewBasis& view, EffectGeometry& out) {
    std::vector<Vector3> pts;
    for (const TrailPoint& p : trail.Points()) pts.push_back(p.position);
    Vector3 here = trail.transform().Position();
    // Joins the ribbon to where the object is now. A point within 0.1 mm is not repeated, as a
    // segment without length gives no direction.
    if (pts.empty() || Vector3::Distance(pts.back(), here) > 1e-4f) pts.push_back(here);
    if (pts.size() < 2) return;

    std::vector<float> fromObject(pts.size(), 0.0f);
    // Sums distance backward from the object: points at 0, 3 and 5 m along a line give 5, 2 and 0,
    // hence 1, 0.4 and 0 once divided by the length. Width and colour are looked up with that
    // fraction, 0 at the object and 1 at the tail.
    for (size_t i = pts.size() - 1; i-- > 0;) fromObject[i] = fromObject[i + 1] + Vector3::Distance(pts[i], pts[i + 1]);
    float length = std::max(fromObject.front(), 1e-6f);

    EffectBatch& b = Batch(out, EffectMode::Ribbon, 0);
    uint32_t first = static_cast<uint32_t>(out.vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // Inner points take the direction between both neighbours, which smooths the bends; the
        // two end points have only one side to use.
        Vector3 tangent = pts[std::min(i + 1, pts.size() - 1)] - pts[i == 0 ? 0 : i - 1];
        Vector3 side = Vector3::Cross(tangent, view.position - pts[i]).Normalized();
        // Seen exactly end-on, the trail's direction and the line to the eye are parallel and
        // their cross product vanishes.
        if (side.SqrMagnitude() == 0) side = view.up;
        float along = fromObject[i] / length;
        float half = trail.WidthAt(along) * 0.5f;
        uint32_t color = PackColor(trail.ColorAt(along));
        Push(out, pts[i] - side * half, along, 0, 0, color);
        Push(out, pts[i] + side * half, along, 1, 0, color);
    }
    for (uint32_t i = 0; i + 1 < pts.size(); ++i) {
        // Each point owns two vertices, so segment i joins the pair at first + 2i to the pair
        // after it.
        uint32_t a = first + 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
        b.indexCount += 6;
    }
}

void AddParticles(const ParticleSystem& system, const ViewBasis& view, float light, EffectGeometry& out) {
    float shape = ParticleShape(system.kind);
    // Width and length of each kind's quad, as multiples of the particle's size.
    float w = 1, h = 1;
    switch (system.kind) {
        case ParticleKind::WoodSplinters: w = 0.3f, h = 1.8f; break;
        case ParticleKind::Feathers: w = 0.5f, h = 1.4f; break;
        case ParticleKind::Dust: w = h = 2.2f; break;
        case ParticleKind::GlassShards: w = 0.9f, h = 1.2f; break;
        default: break;
    }
    bool lit = system.kind != ParticleKind::Dust;
    for (const Particle& p : system.Particles()) {
        // A particle without a lifetime counts as fully aged, which fades it out completely.
        float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
        // Opaque for the first 70% of its life, then fading evenly: at 0.85 half the alpha is
        // left.
        float fade = life > 0.7f ? 1.0f - (life - 0.7f) / 0.3f : 1.0f;
        float a = p.rotation * Mathf::Deg2Rad;
        // Turns the camera's right and up axes together by the particle's angle, so the quad spins
        // while still facing the view.
        Vector3 r = view.right * std::cos(a) + view.up * std::sin(a);
        Vector3 u = view.up * std::cos(a) - view.right * std::sin(a);
        // Dust swells from 0.6 to 1.6 times its size over its life.
        float grow = system.kind == ParticleKind::Dust ? 0.6f + life : 1.0f;
        Vector3 hr = r * (p.size * w * 0.5f * grow), hu = u * (p.size * h * 0.5f * grow);
        Color c = p.color;
        float k = lit ? light : 1.0f;
        // A glint as the shard turns: the high power leaves it near zero except around the peaks,
        // where it adds up to 1.6. A sine of 0.9 adds only about 0.13.
        if (system.kind == ParticleKind::GlassShards) k += 1.6f * std::pow(std::fabs(std::sin(a * 1.7f)), 24.0f);
        c = {c.r * k, c.g * k, c.b * k, c.a * fade};
        const Vector3 corners[4] = {p.position - hr - hu, p.position + hr - hu, p.position + hr + hu, p.position - hr + hu};
        Quad(out, EffectMode::Particle, 0, corners, {0, 0}, {1, 1}, shape, PackColor(c));
    }
}

void AddBillboard(const SpriteBillboard& billboard, const uidraw::SpriteAtlas& atlas, const ViewBasis& view,
                  EffectGeometry& out) {
    const uidraw::SpriteInfo* s = atlas.Find(billboard.sprite);
    // An unknown name falls back to the circle here, whereas AddSprite skips it.
    if (!s) s = atlas.Find("circle");
    Vector3 c = billboard.transform().Position();
    Vector3 hr = view.right * (billboard.size.x * 0.5f), hu = view.up * (billboard.size.y * 0.5f);
    const Vector3 corners[4] = {c - hr - hu, c + hr - hu, c + hr + hu, c - hr + hu};
    Quad(out, EffectMode::Sprite, s->page, corners, {s->u0, s->v0}, {s->u1, s->v1}, 0, PackColor(billboard.color));
}

void AddSprite(const SpriteRenderer& sprite, const uidraw::SpriteAtlas& atlas, EffectGeometry& out) {
    const uidraw::SpriteInfo* s = atlas.Find(sprite.sprite);
    if (!s) return;
    Matrix4x4 m = sprite.transform().LocalToWorldMatrix();
    // The sprite is one unit tall and as wide as its proportions ask: 64 by 32 gives a half width
    // of 1.
    float hw = 0.5f * s->width / s->height, hh = 0.5f;
    Vector3 corners[4] = {m.MultiplyPoint3x4({-hw, -hh, 0}), m.MultiplyPoint3x4({hw, -hh, 0}),
                          m.MultiplyPoint3x4({hw, hh, 0}), m.MultiplyPoint3x4({-hw, hh, 0})};
    // Flipping swaps texture corners and leaves the positions alone, so the triangles keep their
    // winding.
    Vector2 uv0{sprite.flipX ? s->u1 : s->u0, sprite.flipY ? s->v1 : s->v0};
    Vector2 uv1{sprite.flipX ? s->u0 : s->u1, sprite.flipY ? s->v0 : s->v1};
    Quad(out, EffectMode::Sprite, s->page, corners, uv0, uv1, 0, PackColor(sprite.color));
}

void AddTextMesh(const TextMesh& text, uidraw::FontCache& fonts, EffectGeometry& out) {
    if (text.text.empty() || !fonts.Loaded()) return;
    constexpr float kRasterPixels = 64;
    float size = text.fontSize > 0 ? static_cast<float>(text.fontSize) : 13.0f;
    uidraw::TextSettings s;
    s.text = text.text;
    s.font = text.font;
    s.fontSize = size;
    s.style = text.fontStyle;
    s.lineSpacing = text.lineSpacing;
    s.richText = text.richText;
    s.alignment = text.anchor;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.color = text.color;
    // Glyphs are rasterized at 64 pixels per font size whatever that size is; at size 13 that is
    // about 4.9 pixels a unit. Bitmap measures are divided by the same number below to return to
    // font units.
    s.pixelsPerUnit = kRasterPixels / size;
    s.lineAlign = text.alignment == TextAlignment::Left ? 0.0f : text.alignment == TextAlignment::Center ? 0.5f : 1.0f;
    uidraw::TextLayout layout = uidraw::LayoutText(fonts, s);

    // One font unit is a tenth of a metre times characterSize.
    float unit = 0.1f * text.characterSize;
    Matrix4x4 m = text.transform().LocalToWorldMatrix();
    constexpr float atlas = static_cast<float>(uidraw::FontCache::kAtlasSize);
    for (const uidraw::PlacedGlyph& g : layout.glyphs) {
        const uidraw::GlyphBitmap* bmp = fonts.Glyph(g.face, g.codepoint, g.pixelSize);
        // Glyphs without pixels, such as spaces, need no quad.
        if (!bmp || bmp->width == 0) continue;
        // Y grows upward here: top is added to the pen to find the upper edge, and the height is
        // then taken off for the lower one.
        float x0 = g.pen.x + bmp->left / s.pixelsPerUnit, y1 = g.pen.y + bmp->top / s.pixelsPerUnit;
        float x1 = x0 + static_cast<float>(bmp->width) / s.pixelsPerUnit;
        float y0 = y1 - static_cast<float>(bmp->height) / s.pixelsPerUnit;
        Vector3 corners[4] = {m.MultiplyPoint3x4({x0 * unit, y0 * unit, 0}), m.MultiplyPoint3x4({x1 * unit, y0 * unit, 0}),
                              m.MultiplyPoint3x4({x1 * unit, y1 * unit, 0}), m.MultiplyPoint3x4({x0 * unit, y1 * unit, 0})};
        // Atlas rows count down from the glyph's top, so the quad's bottom corners take the larger
        // v.
        Vector2 uv0{static_cast<float>(bmp->atlasX) / atlas, static_cast<float>(bmp->atlasY + bmp->height) / atlas};
        Vector2 uv1{static_cast<float>(bmp->atlasX + bmp->width) / atlas, static_cast<float>(bmp->atlasY) / atlas};
        Quad(out, EffectMode::Glyph, 0, corners, uv0, uv1, 0, PackColor(g.color));
    }
}

}  // namespace engine::gl
