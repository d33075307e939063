/*
 * Walks the draw list from bottom to top and appends triangles to the caller's geometry, so one
 * frame can be built up over several calls. Paint first adjusts a copy of each item for the
 * selectables above it, then hands it to the image, text or camera slot routine. The drawing
 * routines wrap the output in a Target, which carries the item's matrix, colour and clip. Through
 * it, geometry joins the last batch or opens a new one. A batch must be obtained before its
 * indices are added, because it records where they begin, and its index count must grow in step
 * with them.
 */
#include "platform/ui/draw/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/draw/text_layout.h"

namespace engine::uidraw {

namespace {

constexpr float kPi = 3.14159265f;

// Colour is multiplied by alpha before it is clamped and rounded, so a channel above 1 can still
// show at partial alpha. {1, 0.5, 0, 0.5} gives the bytes 128, 64, 0, 128, packed as 0x80004080.
uint32_t Premultiplied(Color c) {
    float a = Mathf::Clamp01(c.a);
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
    return byte(c.r * a) | byte(c.g * a) << 8 | byte(c.b * a) << 16 | byte(a) << 24;
}

struct Look {
    bool pressed = false;
    bool dimmed = false;
};

// Climbs from the graphic's own object to the root, so a label inside a button takes the button's
// look. The flags are only ever switched on, so two pressed ancestors still give a single drop.
// Disabled selectables have no say.
Look LookOf(const Graphic& g) {
    Look look;
    for (const Transform* t = &g.transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject().Components()) {
            auto* s = dynamic_cast<const Selectable*>(c.get());
            if (!s || !s->Enabled()) continue;
            look.pressed = look.pressed || s->IsPressed();
            look.dimmed = look.dimmed || (s->greyWhenOff && !s->IsInteractable());
        }
    return look;
}

// Moves each channel 65% of the way to the colour's brightness, then darkens it to 85%. Pure red
// has brightness 0.3 and becomes about (0.46, 0.17, 0.17). Alpha is kept, so greying does not
// change how transparent an item is.
Color Greyed(Color c) {
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    auto grey = [l](float v) { return (v + (l - v) * 0.65f) * 0.85f; };
    return {grey(c.r), grey(c.g), grey(c.b), c.a};
}

// The largest rect of the given aspect centred in r.
UiRect Fit(UiRect r, float aspect) {
    // A rect or aspect without a positive size comes back unchanged, which also keeps the
    // divisions below away from zero. A 200x100 rect with aspect 1 gives a 100x100 rect moved 50
    // to the right.
    if (aspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Finds where a ray from c leaves the rect: of the sides the ray heads towards, the one with the
// smallest distance t is met first. Expects c inside the rect or on its edge.
Vector2 RayToRectEdge(UiRect r, Vector2 c, float degrees) {
    float a = degrees * kPi / 180.0f;
    Vector2 d{std::cos(a), std::sin(a)};
    float t = 1e30f;
    // Directions almost parallel to an axis skip that axis's sides. The cosine of 90 degrees comes
    // out as a tiny number rather than zero, and dividing by it would give a meaningless distance.
    if (d.x > 1e-6f) t = std::min(t, (r.XMax() - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (r.XMin() - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (r.YMax() - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (r.YMin() - c.y) / d.y);
    if (t > 1e29f) t = 0;
    return c + d * std::max(0.0f, t);
}

// Counter-clockwise from the bottom-left with y pointing up, an order that can be drawn directly
// as a fan.
std::vector<Vector2> Corners(UiRect r) { return {r.Min(), {r.XMax(), r.YMin()}, r.Max(), {r.XMin(), r.YMax()}}; }

}  // namespace

std::vector<Vector2> FillShape(UiRect r, FillMethod method, int origin, bool clockwise, float amount) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return {};
    // A full radial fill would start and end on the same ray, so the whole rect is returned as a
    // plain quad instead.
    if (amount >= 1) return Corners(r);
    // The origin indexes the four-entry tables below, so it must stay in 0 to 3. The straight
    // fills know only two ends: 0 grows from the left or bottom, 1 from the right or top.
    origin = std::clamp(origin, 0, method == FillMethod::Horizontal || method == FillMethod::Vertical ? 1 : 3);
    switch (method) {
        case FillMethod::Horizontal: {
            float w = r.width * amount;
            return Corners({origin == 0 ? r.x : r.XMax() - w, r.y, w, r.height});
        }
        case FillMethod::Vertical: {
            float h = r.height * amount;
            return Corners({r.x, origin == 0 ? r.y : r.YMax() - h, r.width, h});
        }
        default: break;
    }
    // Radial: a centre, the angle at which a clockwise fill starts, and the angle covered.
    Vector2 c;
    float start = 0, range = 0;
    if (method == FillMethod::Radial90) {
        // The centre is a corner, and the clockwise start points along one of its two edges. From
        // the bottom-left it starts at 90 degrees, straight up, and ends at 0, along the bottom.
        const Vector2 corners[4] = {r.Min(), {r.XMin(), r.YMax()}, r.Max(), {r.XMax(), r.YMin()}};
        const float starts[4] = {90, 0, -90, 180};
        c = corners[origin];
        start = starts[origin];
        range = 90;
    } else if (method == FillMethod::Radial180) {
        // The centre is the middle of a side. From the bottom one, a clockwise fill runs from 180
        // degrees over the top to 0.
        const Vector2 mids[4] = {{r.Center().x, r.YMin()}, {r.XMin(), r.Center().y}, {r.Center().x, r.YMax()},
                                 {r.XMax(), r.Center().y}};
        const float starts[4] = {180, 90, 0, -90};
        c = mids[origin];
        start = starts[origin];
        range = 180;
    } else {
        const float starts[4] = {-90, 180, 90, 0};
        c = r.Center();
        start = starts[origin];
        range = 360;
    }
    // A counter-clockwise fill starts where the clockwise one would end, so both cover the same
    // range from opposite ends. For a quarter fill at the bottom-left with amount 0.5, clockwise
    // goes from 90 down to 45 degrees and counter-clockwise from 0 up to 45.
    float a0 = clockwise ? start : start - range;
    float sweep = range * amount * (clockwise ? -1.0f : 1.0f);
    float dir = clockwise ? -1.0f : 1.0f;

    std::vector<std::pair<float, Vector2>> inside;
    for (Vector2 k : Corners(r)) {
        Vector2 d = k - c;
        // In a quarter fill the centre is itself a corner. It has no direction from itself and
        // already opens the polygon.
        if (d.Magnitude() < 1e-5f) continue;
        float ang = std::atan2(d.y, d.x) * 180.0f / kPi;
        // Degrees travelled from the start in the fill's own direction. fmod keeps the sign of its
        // input, so negative results are brought into the 0 to 360 range.
        float progress = std::fmod((ang - a0) * dir, 360.0f);
        if (progress < 0) progress += 360.0f;
        // Corners lying on the first or last ray are left out, since the ray ends added below
        // already supply those points.
        if (progress > 1e-3f && progress < std::fabs(sweep) - 1e-3f) inside.emplace_back(progress, k);
    }
    // The outline must follow the sweep, while Corners lists its points counter-clockwise from a
    // fixed corner. Unsorted points would make the fan fold over itself.
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> pts{c, RayToRectEdge(r, c, a0)};
    for (const auto& [progress, k] : inside) pts.push_back(k);
    pts.push_back(RayToRectEdge(r, c, a0 + sweep));
    return pts;
}

// Drawing state for one run of geometry. The colour goes into the vertices, not the batch, so it
// may change between quads without breaking the batch.
struct UiPainter::Target {
    UiGeometry& out;
    Matrix4x4 toScreen;
    uint32_t color = 0;
    bool clipped = false;
    UiRect clip;
    std::shared_ptr<const Picture> picture;  // the texture of kPictureTexture batches

    // Only the last batch can be continued, because joining an earlier one would change the draw
    // order: textures A, B, A make three batches. A camera slot's marker is not continued either,
    // so what follows it stays after it. The returned reference holds only until another batch is
    // added.
    UiBatch& Batch(int texture) {
        if (out.batches.empty() || out.batches.back().cameraSlot || out.batches.back().texture != texture ||
            (texture == kPictureTexture && out.batches.back().picture != picture) ||
            out.batches.back().clipped != clipped || (clipped && !(out.batches.back().clip == clip))) {
            UiBatch b;
            b.texture = texture;
            if (texture == kPictureTexture) b.picture = picture;
            b.clipped = clipped;
            b.clip = clip;
            b.firstIndex = static_cast<uint32_t>(out.indices.size());
            out.batches.push_back(b);
        }
        return out.batches.back();
    }
    // With screen set, the point is already in pixels and skips the matrix. Returns the vertex's
    // index in the whole geometry, not within its batch.
    uint32_t Vertex(Vector2 local, Vector2 uv, bool screen = false) {
        Vector3 p = screen ? Vector3{local.x, local.y, 0} : toScreen.MultiplyPoint3x4({local.x, local.y, 0});
        out.vertices.push_back({p.x, p.y, uv.x, uv.y, color});
        return static_cast<uint32_t>(out.vertices.size() - 1);
    }
};

// Rects with no area are dropped before a batch is requested, so callers may pass empty borders or
// bars freely and no empty batch appears.
void UiPainter::Quad(Target& t, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, int texture) {
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    UiBatch& b = t.Batch(texture);
    uint32_t i0 = t.Vertex(p0, uv0);
    uint32_t i1 = t.Vertex({p1.x, p0.y}, {uv1.x, uv0.y});
    uint32_t i2 = t.Vertex(p1, uv1);
    uint32_t i3 = t.Vertex({p0.x, p1.y}, {uv0.x, uv1.y});
    t.out.indices.insert(t.out.indices.end(), {i0, i1, i2, i0, i2, i3});
    b.indexCount += 6;
}

// Texture coordinates come from a point's place in the full rect, not in the polygon, so a partial
// fill cuts the sprite off rather than squeezing it. In a rect 100 wide at x 0, a point at x 25
// takes a quarter of the sprite's u range. A fan of 5 points makes 3 triangles, or 9 indices.
void UiPainter::Polygon(Target& t, const std::vector<Vector2>& pts, UiRect rect, const SpriteInfo& s) {
    if (pts.size() < 3 || rect.width <= 0 || rect.height <= 0) return;
    UiBatch& b = t.Batch(s.page);
    uint32_t first = static_cast<uint32_t>(t.out.vertices.size());
    for (Vector2 p : pts) {
        float fu = (p.x - rect.x) / rect.width, fv = (p.y - rect.y) / rect.height;
        t.Vertex(p, {s.u0 + (s.u1 - s.u0) * fu, s.v0 + (s.v1 - s.v0) * fv});
    }
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) t.out.indices.insert(t.out.indices.end(), {first, first + i, first + i + 1});
    b.indexCount += static_cast<uint32_t>(3 * (pts.size() - 2));
}

void UiPainter::Paint(const std::vector<UiDrawItem>& items, UiGeometry& out) {
    for (const UiDrawItem& item : items) {
        if (!item.graphic) continue;
        UiDrawItem it = item;
        Look look = LookOf(*item.graphic);
        // The drop is multiplied on the left, so it acts in screen pixels after the item's own
        // transform and points down even for rotated items. At canvas scale 1.5 it is 3 pixels.
        // The clip rect does not move with it.
        if (look.pressed)
            it.localToScreen = Matrix4x4::TRS({0, -kPressedDrop * item.canvasScale, 0}, Quaternion::Identity(), Vector3::One()) *
                               item.localToScreen;
        if (look.dimmed) it.color = Greyed(it.color);
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            PaintImage(*image, it, out);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            PaintText(*text, it, out);
        else if (auto* slot = dynamic_cast<const CameraSlot*>(item.graphic))
            MarkSlot(*slot, out);
    }
}

void UiPainter::MarkSlot(const CameraSlot& slot, UiGeometry& out) {
    // The cameras clip themselves to the slot's masks: the frame carries them.
    UiBatch b;
    // The marker keeps a plain pointer, so the slot must outlive the use of this geometry.
    b.cameraSlot = &slot;
    b.firstIndex = static_cast<uint32_t>(out.indices.size());
    out.batches.push_back(b);
}

// Needs a non-null picture, which PaintImage has checked. The batch shares ownership of it, so the
// picture lives at least as long as the batch.
void UiPainter::PaintPicture(const Image& image, const UiDrawItem& item, UiGeometry& out) {
    const Picture& p = *image.picture;
    Target t{out, item.localToScreen, Premultiplied(item.color), item.clipped, item.clip, image.picture};
    const UiRect d = image.preserveAspect && p.height > 0
                         ? Fit(item.rect, static_cast<float>(p.width) / static_cast<float>(p.height))
                         : item.rect;
    Quad(t, d.Min(), d.Max(), {0, 0}, {1, 1}, kPictureTexture);
}

void UiPainter::PaintImage(const Image& image, const UiDrawItem& item, UiGeometry& out) {
    if (item.color.a <= 0) return;
    // A picture with a width wins over the sprite, and the image type is then ignored.
    if (image.picture && image.picture->width > 0) return PaintPicture(image, item, out);
    const SpriteInfo* found = image.sprite.empty() ? nullptr : sprites_.Find(image.sprite);
    const SpriteInfo& s = found ? *found : sprites_.White();
    Target t{out, item.localToScreen, Premultiplied(item.color), item.clipped, item.clip};
    UiRect r = item.rect;
    Vector2 uv0{s.u0, s.v0}, uv1{s.u1, s.v1};
    ImageType type = image.type;
    // Without a sprite, slicing and tiling have nothing to work on, so the image becomes a flat
    // rect. Filled keeps its type so that a plain coloured bar can still show a partial amount.
    if (!found && type != ImageType::Filled) type = ImageType::Simple;
    if (type == ImageType::Sliced && !s.HasBorder()) type = ImageType::Simple;

    switch (type) {
        case ImageType::Simple: {
            // The scope is never stretched: it keeps its circle and blacks out the rest.
            bool keep = found && (image.preserveAspect || s.fillsOutside);
            UiRect d = keep ? Fit(r, s.width / s.height) : r;
            if (keep && s.fillsOutside) {
                Target side{out, item.localToScreen,
                            Premultiplied({s.outsideColor.r * item.color.r, s.outsideColor.g * item.color.g,
                                           s.outsideColor.b * item.color.b, s.outsideColor.a * item.color.a}),
                            item.clipped, item.clip};
                const SpriteInfo& w = sprites_.White();
                Vector2 wu0{w.u0, w.v0}, wu1{w.u1, w.v1};
                // Left and right bars take the full height, bottom and top only the width between
                // them, so no area is blended twice. Fit leaves space along one axis at most, and
                // Quad drops the empty bars.
                Quad(side, r.Min(), {d.XMin(), r.YMax()}, wu0, wu1, w.page);
                Quad(side, {d.XMax(), r.YMin()}, r.Max(), wu0, wu1, w.page);
                Quad(side, {d.XMin(), r.YMin()}, {d.XMax(), d.YMin()}, wu0, wu1, w.page);
                Quad(side, {d.XMin(), d.YMax()}, {d.XMax(), r.YMax()}, wu0, wu1, w.page);
            }
            Quad(t, d.Min(), d.Max(), uv0, uv1, s.page);
            break;
        }
        case ImageType::Sliced: {
            float bl = s.borderLeft, br = s.borderRight, bb = s.borderBottom, bt = s.borderTop;
            // Borders shrink together when the rect is smaller than both of them.
            if (bl + br > r.width && bl + br > 0) {
                // Borders of 30 and 10 in a rect 20 wide are halved to 15 and 5. The middle column
                // is then empty and Quad skips it.
                float k = r.width / (bl + br);
                bl *= k;
                br *= k;
            }
            if (bb + bt > r.height && bb + bt > 0) {
                float k = r.height / (bb + bt);
                bb *= k;
                bt *= k;
            }
            const float xs[4] = {r.XMin(), r.XMin() + bl, r.XMax() - br, r.XMax()};
            const float ys[4] = {r.YMin(), r.YMin() + bb, r.YMax() - bt, r.YMax()};
            // Texture step per sprite unit. The cuts below use the original borders, not the
            // shrunk ones, so a small rect shows the whole border art squeezed instead of cropped.
            float du = (s.u1 - s.u0) / s.width, dv = (s.v1 - s.v0) / s.height;
            const float us[4] = {s.u0, s.u0 + s.borderLeft * du, s.u1 - s.borderRight * du, s.u1};
            const float vs[4] = {s.v0, s.v0 + s.borderBottom * dv, s.v1 - s.borderTop * dv, s.v1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    if (i == 1 && j == 1 && !image.fillCenter) continue;
                    Quad(t, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, s.page);
                }
            break;
        }
        case ImageType::Tiled: {
            // Doubling both sides quarters the count. A 1000x1000 rect with 4x4 tiles starts at
            // 62500 tiles, then 15625, and stops at 16x16 with about 3906.
            float tw = s.width, th = s.height;
            // Never more than a few thousand tiles, however small the sprite.
            while ((r.width / tw) * (r.height / th) > 4096.0f) tw *= 2, th *= 2;
            // The small margin keeps rounding in the running sum from adding a sliver of a tile at
            // the far edge.
            for (float y = r.YMin(); y < r.YMax() - 1e-4f; y += th)
                for (float x = r.XMin(); x < r.XMax() - 1e-4f; x += tw) {
                    float x1 = std::min(x + tw, r.XMax()), y1 = std::min(y + th, r.YMax());
                    // Tiles at the far edges are cut, and their texture range with them. Across 25
                    // units with tiles of 10, the last is 5 wide and shows half the sprite's u
                    // range.
                    Vector2 e{s.u0 + (s.u1 - s.u0) * (x1 - x) / tw, s.v0 + (s.v1 - s.v0) * (y1 - y) / th};
                    Quad(t, {x, y}, {x1, y1}, uv0, e, s.page);
                }
            break;
        }
        case ImageType::Filled: {
            UiRect d = found && image.preserveAspect ? Fit(r, s.width / s.height) : r;
            // The same rect shapes the fill and maps the texture, so the visible part stays in
            // place as the amount changes.
            Polygon(t, FillShape(d, image.fillMethod, image.fillOrigin, image.fillClockwise, image.FillAmount()), d, s);
            break;
        }
    }
}

void UiPainter::PaintText(const Text& text, const UiDrawItem& item, UiGeometry& out) {
    if (item.color.a <= 0 || text.text.empty() || !fonts_.Loaded()) return;
    const Matrix4x4& m = item.localToScreen;
    TextSettings s = SettingsFor(text, item);
    const float ppu = s.pixelsPerUnit;
    // The unsnapped branch divides by this value.
    if (ppu <= 1e-5f) return;
    TextLayout layout = LayoutText(fonts_, s);

    // Unrotated, unflipped text lands on whole pixels: the glyphs were drawn at this size.
    bool snap = std::fabs(m.At(0, 1)) < 1e-5f && std::fabs(m.At(1, 0)) < 1e-5f && m.At(0, 0) > 0 && m.At(1, 1) > 0;
    constexpr float atlas = static_cast<float>(FontCache::kAtlasSize);
    Target t{out, m, 0, item.clipped, item.clip};
    for (const PlacedGlyph& g : layout.glyphs) {
        const GlyphBitmap* bmp = fonts_.Glyph(g.face, g.codepoint, g.pixelSize);
        if (!bmp || bmp->width == 0 || bmp->height == 0) continue;
        t.color = Premultiplied(g.color);
        float w = static_cast<float>(bmp->width), h = static_cast<float>(bmp->height);
        // Atlas rows count downwards while the quad's y points up, so the bottom edge takes the
        // larger v.
        Vector2 uvBottomLeft{static_cast<float>(bmp->atlasX) / atlas, (static_cast<float>(bmp->atlasY) + h) / atlas};
        Vector2 uvTopRight{(static_cast<float>(bmp->atlasX) + w) / atlas, static_cast<float>(bmp->atlasY) / atlas};
        UiBatch& b = t.Batch(kGlyphTexture);
        uint32_t i0, i1, i2, i3;
        if (snap) {
            Vector3 pen = m.MultiplyPoint3x4({g.pen.x, g.pen.y, 0});
            // The bitmap offsets are in pixels and are added after the transform. Only the left
            // and top edges are rounded and the others follow from the bitmap's size, so each
            // texel covers exactly one pixel.
            float x0 = std::round(pen.x + bmp->left), y1 = std::round(pen.y + bmp->top);
            float x1 = x0 + w, y0 = y1 - h;
            i0 = t.Vertex({x0, y0}, uvBottomLeft, true);
            i1 = t.Vertex({x1, y0}, {uvTopRight.x, uvBottomLeft.y}, true);
            i2 = t.Vertex({x1, y1}, uvTopRight, true);
            i3 = t.Vertex({x0, y1}, {uvBottomLeft.x, uvTopRight.y}, true);
        } else {
            // Bitmap pixels are turned back into rect units, and the matrix then scales and
            // rotates them. At 2 pixels per unit, a bitmap 12 wide spans 6 units.
            float x0 = g.pen.x + bmp->left / ppu, y1 = g.pen.y + bmp->top / ppu;
            float x1 = x0 + w / ppu, y0 = y1 - h / ppu;
            i0 = t.Vertex({x0, y0}, uvBottomLeft);
            i1 = t.Vertex({x1, y0}, {uvTopRight.x, uvBottomLeft.y});
            i2 = t.Vertex({x1, y1}, uvTopRight);
            i3 = t.Vertex({x0, y1}, {uvBottomLeft.x, uvTopRight.y});
        }
        out.indices.insert(out.indices.end(), {i0, i1, i2, i0, i2, i3});
        b.indexCount += 6;
    }
}

}  // namespace engine::uidraw
