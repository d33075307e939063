// Sprites drawn from signed distance functions: each layer is a shape (negative inside, in
// units of half the sprite's height) and a colour, composited front over back with
// anti-aliased edges.

#include "platform/ui/draw/sprite_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>

namespace engine::uidraw::detail {

namespace {

using V2 = Vector2;
constexpr float kPi = 3.14159265f;

float Len(V2 p) { return std::sqrt(p.x * p.x + p.y * p.y); }
float Dot2(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Eased step from 0 at a to 1 at b, flat at both ends; a and b must differ. A quarter of the way
// gives 0.0625 * 2.5, about 0.16.
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

float Circle(V2 p, V2 c, float r) { return Len(p - c) - r; }
// d is how far p lies past the sides on each axis. Outside, the positive parts form the distance
// to a side or corner: d = {3, 4} gives 5. Inside, the nearer side counts: d = {-0.75, -0.5} gives
// -0.5.
float Box(V2 p, V2 c, V2 half) {
    V2 d{std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y};
    V2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(outside) + std::min(std::max(d.x, d.y), 0.0f);
}
// The box is shrunk by r and grown back by it, so the outer size stays `half` and only the corners
// round off. r must not exceed either half size.
float RoundBox(V2 p, V2 c, V2 half, float r) { return Box(p, c, {half.x - r, half.y - r}) - r; }
float Segment(V2 p, V2 a, V2 b, float halfWidth) {
    V2 pa = p - a, ba = b - a;
    // Clamping the projection to the two ends gives round caps. The small floor avoids a division
    // by zero when a equals b, which then yields a circle.
    float h = Clamp01(Dot2(pa, ba) / std::max(Dot2(ba, ba), 1e-12f));
    return Len(pa - ba * h) - halfWidth;
}
float Polyline(V2 p, std::initializer_list<V2> pts, float halfWidth) {
    // With fewer than two points this stays, which reads as far outside.
    float d = 1e9f;
    const V2* prev = nullptr;
    for (const V2& q : pts) {
        if (prev) d = std::min(d, Segment(p, *prev, q, halfWidth));
        prev = &q;
    }
    return d;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips for
// each edge that a horizontal ray from p crosses, so an odd count means inside; concave outlines
// and either winding work. v must not be empty, and neighbouring points must differ, since the
// edge length divides.
float Polygon(V2 p, const std::vector<V2>& v) {
    float d = Dot2(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        V2 e = v[j] - v[i], w = p - v[i];
        V2 b = w - e * Clamp01(Dot2(w, e) / Dot2(e, e));
        d = std::min(d, Dot2(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Union and Intersect may report less than the true distance but not more when their inputs do
// not, which is what the block test in Canvas::Fill needs.
float Union(float a, float b) { return std::min(a, b); }
float Intersect(float a, float b) { return std::max(a, b); }
// A band reaching halfWidth to both sides of the edge, so the line is twice that wide.
float Outline(float d, float halfWidth) { return std::fabs(d) - halfWidth; }
// Counterclockwise for positive degrees, as y points up.
V2 Rotate(V2 p, float deg) {
    float a = deg * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

// Ten points, 36 degrees apart, starting at the top and alternating between outer and inner
// radius: 90 degrees is a tip, 126 a notch.
std::vector<V2> StarPoints(float outer, float inner, V2 c = {0, 0}) {
    std::vector<V2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 ? inner : outer;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

Color Mix(Color a, Color b, float t) {
    // Callers may pass t beyond 0 to 1, as the bullet's shading does; the clamp keeps the end
    // colours.
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// The drawing surface of one sprite. Shape coordinates: y from -1 (bottom) to 1 (top), x
// the same scale, centred.
class Canvas {
public:
    using Shape = std::function<float(V2)>;
    using Paint = std::function<Color(V2)>;

    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f) {}
    float HalfWidth() const { return static_cast<float>(w_) / static_cast<float>(h_); }

    // Paints one layer over what is already there, so calls go from back to front. Whole blocks of
    // 8 by 8 pixels are skipped by one test at their centre; the remaining pixels are sampled one
    // by one.
    void Fill(const Shape& shape, const Paint& paint) {
        constexpr int kBlock = 8;
        float unit = static_cast<float>(h_) * 0.5f;
        // Pixels to shape units, with the canvas centre at 0, 0 and half the height as 1. Row 0
        // maps to y = -1, so the bottom row comes first. On a 128-pixel canvas, 96 maps to 0.5.
        auto at = [&](float x, float y) {
            return V2{(x - static_cast<float>(w_) * 0.5f) / unit, (y - static_cast<float>(h_) * 0.5f) / unit};
        };
        for (int by = 0; by < h_; by += kBlock)
            for (int bx = 0; bx < w_; bx += kBlock) {
                // A distance is never more than the true one, so a block whose centre is further
                // out than its half diagonal holds nothing of the shape.
                float reach = static_cast<float>(kBlock) + 1.0f;
                // The distance is turned into pixels. Reach is 9, more than the 5.66 of the half
                // diagonal plus the half pixel of soft edge, so that edge is not cut off at block
                // borders.
                if (shape(at(static_cast<float>(bx) + kBlock * 0.5f, static_cast<float>(by) + kBlock * 0.5f)) * unit > reach)
                    continue;
                for (int y = by; y < std::min(by + kBlock, h_); ++y)
                    for (int x = bx; x < std::min(bx + kBlock, w_); ++x) {
                        V2 p = at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                        // The distance in pixels becomes coverage: 1 from half a pixel inside, 0.5
                        // when the edge runs through the pixel's centre, 0 from half a pixel
                        // outside.
                        float cover = Clamp01(0.5f - shape(p) * unit);
                        if (cover <= 0) continue;
                        Color c = paint(p);
                        float a = Clamp01(c.a) * cover;
                        float* d = &px_[(static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4];
                        // Source over destination with premultiplied colour: the paint is scaled
                        // by its alpha here and the old value by what shows through. Opaque white
                        // at half coverage on an empty pixel leaves 0.5 in all four channels.
                        d[0] = c.r * a + d[0] * (1 - a);
                        d[1] = c.g * a + d[1] * (1 - a);
                        d[2] = c.b * a + d[2] * (1 - a);
                        d[3] = a + d[3] * (1 - a);
                    }
            }
    }
    void Fill(const Shape& shape, Color c) {
        Fill(shape, [c](V2) { return c; });
    }

    // Sets the name, size and pixels; borders, own page and outside colour are for the caller to
    // add afterwards. The values are premultiplied already, so they are just clamped and rounded:
    // 0.5 becomes 128.
    DrawnSprite Finish(std::string name) const {
        DrawnSprite s;
        s.name = std::move(name);
        s.width = w_;
        s.height = h_;
        s.rgba.resize(px_.size());
        for (size_t i = 0; i < px_.size(); ++i) s.rgba[i] = static_cast<uint8_t>(std::lround(Clamp01(px_[i]) * 255.0f));
        return s;
    }

private:
    int w_, h_;
    std::vector<float> px_;
};

// A vertical gradient from `bottom` at y = -1 to `top` at y = 1.
Canvas::Paint Vertical(Color bottom, Color top) {
    // The gradient spans the whole canvas, not the shape: one that fills just the lower half never
    // gets past the midpoint colour. The colours are captured by value because the returned
    // function outlives this call.
    return [=](V2 p) { return Mix(bottom, top, (p.y + 1) * 0.5f); };
}

const Color kInk{0.08f, 0.08f, 0.10f, 1};
const Color kShade{0, 0, 0, 0.35f};

DrawnSprite White() {
    Canvas c(8, 8);
    // A constant negative distance puts every pixel well inside, so the whole canvas is covered
    // without soft edges.
    c.Fill([](V2) { return -10.0f; }, Color::White());
    return c.Finish("white");
}

DrawnSprite Disc() {
    Canvas c(128, 128);
    // The radius stops short of 1 to leave about 2.5 pixels for the soft edge.
    c.Fill([](V2 p) { return Circle(p, {0, 0}, 0.96f); }, Color::White());
    return c.Finish("circle");
}

DrawnSprite RingSprite() {
    Canvas c(128, 128);
    // The band runs from radius 0.76 to 0.96, which gives it the same outer edge as the disc.
    c.Fill([](V2 p) { return Outline(Circle(p, {0, 0}, 0.86f), 0.1f); }, Color::White());
    return c.Finish("ring");
}

DrawnSprite Glow() {
    Canvas c(128, 128);
    c.Fill([](V2 p) { return Circle(p, {0, 0}, 1.0f); },
           [](V2 p) { return WithAlpha(Color::White(), std::pow(1 - Clamp01(Len(p)), 2.0f)); });
    return c.Finish("glow");
}

DrawnSprite Shadow() {
    Canvas c(64, 64);
    // The shape covers everything and the paint alone forms the shadow, through its alpha.
    c.Fill([](V2) { return -10.0f; },
           [](V2 p) {
               float d = RoundBox(p, {0, 0}, {0.62f, 0.62f}, 0.3f);
               // Alpha is 0.55 in the middle and reaches 0 at d = 0.36. The middle of a canvas
               // side has d = 0.38, so the fade ends before the border.
               return Color{0, 0, 0, 0.55f * (1 - SmoothStep(-0.3f, 0.36f, d))};
           });
    DrawnSprite s = c.Finish("shadow");
    // Borders of 28 on a 64-pixel sprite leave 8 pixels in the middle to stretch.
    std::fill(std::begin(s.border), std::end(s.border), 28.0f);
    return s;
}

DrawnSprite Star(bool lit) {
    Canvas c(128, 128);
    auto pts = StarPoints(0.95f, 0.42f, {0, -0.04f});
    // Taking 0.02 off the distance grows the star by that much and rounds its tips.
    auto star = [pts](V2 p) { return Polygon(p, pts) - 0.02f; };
    if (lit) {
        // Adding an offset to the sample point moves the shape the other way, so this shadow falls
        // 0.03 to the left and 0.06 down.
        c.Fill([star](V2 p) { return star(p + V2{0.03f, 0.06f}) - 0.02f; }, kShade);
        c.Fill(star, Vertical({0.95f, 0.52f, 0.08f, 1}, {1.0f, 0.90f, 0.35f, 1}));
        auto inner = StarPoints(0.62f, 0.27f, {-0.03f, 0.02f});
        c.Fill([inner](V2 p) { return Polygon(p, inner); }, Color{1, 1, 0.85f, 0.35f});
        // Drawn last, so the rim covers the soft edges of the layers below.
        c.Fill([star](V2 p) { return Outline(star(p), 0.035f); }, Color{0.55f, 0.28f, 0.04f, 1});
    } else {
        c.Fill(star, Color{0.26f, 0.28f, 0.34f, 0.85f});
        c.Fill([star](V2 p) { return Outline(star(p), 0.035f); }, Color{0.62f, 0.65f, 0.72f, 1});
    }
    return c.Finish(lit ? "star" : "star_off");
}

DrawnSprite Lock() {
    Canvas c(128, 128);
    auto shackle = [](V2 p) {
        // 0.22 - p.y is negative above y = 0.22, so the cut keeps the upper half of the ring. The
        // legs start at that height with the same radius and thickness, so arc and legs join
        // without a step.
        float arc = Intersect(Outline(Circle(p, {0, 0.22f}, 0.38f), 0.1f), 0.22f - p.y);
        float legs = Union(Segment(p, {-0.38f, 0.22f}, {-0.38f, -0.1f}, 0.1f),
                           Segment(p, {0.38f, 0.22f}, {0.38f, -0.1f}, 0.1f));
        return Union(arc, legs);
    };
    auto body = [](V2 p) { return RoundBox(p, {0, -0.42f}, {0.66f, 0.5f}, 0.14f); };
    auto keyhole = [](V2 p) {
        return Union(Circle(p, {0, -0.32f}, 0.13f),
                     Polygon(p, {{-0.07f, -0.36f}, {0.07f, -0.36f}, {0.11f, -0.7f}, {-0.11f, -0.7f}}));
    };
    // The silhouette of both parts, grown by 0.05, goes underneath and shows as a dark outline.
    // Capturing by reference works because Fill has finished with the function when it returns.
    c.Fill([&](V2 p) { return Union(shackle(p), body(p)) - 0.05f; }, kInk);
    c.Fill(shackle, Vertical({0.62f, 0.64f, 0.70f, 1}, {0.92f, 0.93f, 0.96f, 1}));
    c.Fill(body, Vertical({0.85f, 0.55f, 0.12f, 1}, {1.0f, 0.84f, 0.34f, 1}));
    // A gloss on the body: adding 0.08 pulls its edge inward, and the second term keeps what lies
    // above y = -0.2, which leaves a strip up to y = 0.
    c.Fill([&](V2 p) { return Intersect(body(p) + 0.08f, -0.2f - p.y); }, Color{1, 1, 1, 0.22f});
    c.Fill(keyhole, Color{0.25f, 0.14f, 0.04f, 1});
    return c.Finish("lock");
}

DrawnSprite Arrow(const char* name, float degrees) {
    Canvas c(128, 128);
    auto chevron = [degrees](V2 p) {
        // Turning the sample point back by the angle turns the shape forward by it. The chevron
        // points right at 0 degrees, so 90 makes it point up.
        V2 q = Rotate(p, -degrees);
        return Polyline(q, {{-0.22f, 0.62f}, {0.34f, 0.0f}, {-0.22f, -0.62f}}, 0.15f);
    };
    // The offset is applied before the rotation inside chevron, so the shadow falls the same way
    // for all four arrows.
    c.Fill([chevron](V2 p) { return chevron(p + V2{0.02f, 0.05f}) - 0.03f; }, kShade);
    c.Fill(chevron, Color::White());
    return c.Finish(name);
}

DrawnSprite Coin() {
    Canvas c(128, 128);
    // Here the circle's centre itself moves, so the shadow lies to the right and below.
    c.Fill([](V2 p) { return Circle(p, {0.02f, -0.05f}, 0.92f); }, kShade);
    c.Fill([](V2 p) { return Circle(p, {0, 0}, 0.92f); }, Vertical({0.86f, 0.52f, 0.06f, 1}, {1.0f, 0.86f, 0.30f, 1}));
    // The groove lies between radius 0.68 and 0.76, clear of the star, whose tips reach 0.46.
    c.Fill([](V2 p) { return Outline(Circle(p, {0, 0}, 0.72f), 0.04f); }, Color{0.72f, 0.42f, 0.04f, 1});
    auto star = StarPoints(0.46f, 0.2f, {0, -0.02f});
    c.Fill([star](V2 p) { return Polygon(p, star); }, Vertical({0.95f, 0.68f, 0.16f, 1}, {1.0f, 0.95f, 0.62f, 1}));
    c.Fill([](V2 p) { return Intersect(Circle(p, {-0.28f, 0.34f}, 0.3f), Circle(p, {0, 0}, 0.86f)); },
           Color{1, 1, 1, 0.28f});
    c.Fill([](V2 p) { return Outline(Circle(p, {0, 0}, 0.92f), 0.035f); }, Color{0.5f, 0.28f, 0.02f, 1});
    return c.Finish("coin");
}

// The name selects the silhouette, and the three share their shading. Parts are joined into one
// distance before painting, so no seams or doubled shadows appear where they overlap.
DrawnSprite Gun(const char* name) {
    std::string n = name;
    bool pistol = n == "gun_pistol";
    // x reaches 320 / 96, about 3.33, to each side for the long guns and about 1.67 for the
    // pistol; the parts must stay within that.
    Canvas c(pistol ? 160 : 320, 96);
    std::function<float(V2)> shape;
    if (n == "gun_sniper") {
        shape = [](V2 p) {
            float barrel = RoundBox(p, {1.75f, 0.1f}, {1.05f, 0.055f}, 0.03f);
            float brake = RoundBox(p, {2.82f, 0.1f}, {0.12f, 0.09f}, 0.02f);
            float receiver = RoundBox(p, {0.1f, 0.06f}, {0.72f, 0.17f}, 0.05f);
            float scope = Union(RoundBox(p, {0.1f, 0.5f}, {0.68f, 0.1f}, 0.08f),
                                Polygon(p, {{0.7f, 0.44f}, {1.02f, 0.38f}, {1.02f, 0.66f}, {0.7f, 0.6f}}));
            scope = Union(scope, RoundBox(p, {-0.72f, 0.5f}, {0.14f, 0.13f}, 0.04f));
            float mounts = Union(Box(p, {-0.22f, 0.32f}, {0.06f, 0.12f}), Box(p, {0.42f, 0.32f}, {0.06f, 0.12f}));
            float stock = Polygon(p, {{-0.6f, 0.22f}, {-2.75f, 0.14f}, {-2.85f, -0.48f}, {-2.6f, -0.55f},
                                      {-1.5f, -0.16f}, {-0.82f, -0.2f}, {-0.6f, -0.1f}});
            float grip = Polygon(p, {{-0.62f, -0.08f}, {-0.32f, -0.08f}, {-0.46f, -0.66f}, {-0.76f, -0.62f}});
            float mag = RoundBox(p, {0.3f, -0.26f}, {0.15f, 0.22f}, 0.04f);
            // p.y + 0.12 is negative below y = -0.12, so the lower half of the ring remains as the
            // trigger guard. The other two guns cut theirs the same way at their own heights.
            float guard = Intersect(Outline(Circle(p, {-0.12f, -0.12f}, 0.17f), 0.035f), p.y + 0.12f);
            float bipod = Union(Segment(p, {1.2f, 0.02f}, {1.45f, -0.75f}, 0.035f),
                                Segment(p, {1.2f, 0.02f}, {0.98f, -0.75f}, 0.035f));
            float d = Union(Union(Union(barrel, brake), Union(receiver, scope)), Union(mounts, stock));
            return Union(Union(d, Union(grip, mag)), Union(guard, bipod));
        };
    } else if (n == "gun_rifle") {
        shape = [](V2 p) {
            float barrel = RoundBox(p, {1.6f, 0.14f}, {1.1f, 0.06f}, 0.03f);
            float handguard = RoundBox(p, {1.05f, 0.08f}, {0.6f, 0.14f}, 0.06f);
            float receiver = RoundBox(p, {0.05f, 0.1f}, {0.62f, 0.2f}, 0.05f);
            float sights = Union(Polygon(p, {{2.45f, 0.2f}, {2.58f, 0.2f}, {2.56f, 0.36f}, {2.5f, 0.36f}}),
                                 RoundBox(p, {-0.2f, 0.36f}, {0.16f, 0.08f}, 0.03f));
            float stock = Polygon(p, {{-0.52f, 0.26f}, {-2.6f, 0.2f}, {-2.7f, -0.42f}, {-2.45f, -0.46f},
                                      {-1.4f, -0.1f}, {-0.52f, -0.08f}});
            float grip = Polygon(p, {{-0.5f, -0.06f}, {-0.22f, -0.06f}, {-0.36f, -0.62f}, {-0.66f, -0.58f}});
            float mag = Polygon(p, {{0.22f, -0.08f}, {0.52f, -0.08f}, {0.62f, -0.72f}, {0.34f, -0.76f}});
            float guard = Intersect(Outline(Circle(p, {-0.02f, -0.1f}, 0.16f), 0.035f), p.y + 0.1f);
            return Union(Union(Union(barrel, handguard), Union(receiver, sights)),
                         Union(Union(stock, grip), Union(mag, guard)));
        };
    } else {
        shape = [](V2 p) {
            float slide = RoundBox(p, {0.12f, 0.42f}, {1.18f, 0.22f}, 0.06f);
            float frame = RoundBox(p, {0.2f, 0.12f}, {0.9f, 0.12f}, 0.04f);
            float grip = Polygon(p, {{-0.9f, 0.2f}, {-0.35f, 0.2f}, {-0.52f, -0.9f}, {-1.12f, -0.84f}});
            float guard = Intersect(Outline(Circle(p, {0.02f, -0.02f}, 0.22f), 0.045f), p.y - 0.04f);
            float sight = Box(p, {1.18f, 0.68f}, {0.05f, 0.05f});
            return Union(Union(slide, frame), Union(Union(grip, guard), sight));
        };
    }
    // The function is captured by value, which copies the chosen silhouette into the layer.
    c.Fill([shape](V2 p) { return shape(p + V2{0.03f, 0.06f}) - 0.02f; }, kShade);
    c.Fill(shape, Vertical({0.78f, 0.80f, 0.84f, 1}, {1, 1, 1, 1}));
    // A stripe along the gun from y = 0.04 to 0.08, about two pixels high, cut off where the
    // silhouette ends.
    c.Fill([shape](V2 p) { return Intersect(shape(p), std::fabs(p.y - 0.06f) - 0.02f); }, Color{0.6f, 0.62f, 0.66f, 0.6f});
    return c.Finish(name);
}

DrawnSprite Bullet() {
    // The canvas is half as wide as it is high, so x runs only from -0.5 to 0.5.
    Canvas c(64, 128);
    auto casing = [](V2 p) { return RoundBox(p, {0, -0.38f}, {0.26f, 0.52f}, 0.04f); };
    // An ogive: two overlapping circles above the casing's mouth.
    auto tip = [](V2 p) {
        // At the base, y = 0.12, the two circles overlap over a half width of 0.72 - 0.46 = 0.26,
        // exactly that of the casing. They meet in a point near y = 0.67. The casing's top at 0.14
        // overlaps the base, so no gap shows.
        return Intersect(Intersect(Circle(p, {-0.46f, 0.12f}, 0.72f), Circle(p, {0.46f, 0.12f}, 0.72f)), 0.12f - p.y);
    };
    // Brightest at x = -0.08 and down to 0 a third of a unit away, which reads as light on a round
    // body. Further out it turns negative and Mix clamps it.
    auto across = [](V2 p) { return 1 - std::fabs(p.x + 0.08f) * 3; };
    c.Fill([&](V2 p) { return Union(casing(p), tip(p)) - 0.05f; }, kInk);
    c.Fill(casing, [across](V2 p) { return Mix({0.70f, 0.48f, 0.12f, 1}, {1.0f, 0.86f, 0.45f, 1}, across(p)); });
    c.Fill(tip, [across](V2 p) { return Mix({0.62f, 0.30f, 0.14f, 1}, {0.95f, 0.62f, 0.42f, 1}, across(p)); });
    c.Fill([](V2 p) { return Box(p, {0, -0.86f}, {0.28f, 0.04f}); }, Color{0.6f, 0.4f, 0.1f, 1});
    return c.Finish("bullet");
}

// Crosshair lines with a mark at every mil and a longer one every five, thick posts outside.
float ReticleInk(V2 p, float line, float markStep, float markLen, float postFrom, float post, float gap, float reach) {
    // Folding both coordinates to positive lets one box stand for the posts at both ends of an
    // axis.
    float ax = std::fabs(p.x), ay = std::fabs(p.y);
    // Everything lies along the two axes: far from both, the distance to them is enough.
    float band = std::max(post, markLen * 1.8f) + line * 2;
    // This must not exceed the real distance, or Fill would skip blocks that hold ink. The band
    // therefore takes in the widest part, post or long mark, plus a margin.
    if (ax > band && ay > band) return std::min(ax, ay) - band;
    // gap - ax is positive near the centre, which cuts an opening into the line. With a gap of 0
    // the lines run through.
    float h = Intersect(Box(p, {0, 0}, {reach, line}), gap - ax);
    float v = Intersect(Box(p, {0, 0}, {line, reach}), gap - ay);
    float d = Union(h, v);
    // Each post is a box from postFrom to reach: for 0.62 and 0.98 its centre is 0.80 and its half
    // length 0.18.
    d = Union(d, Union(Box({ax, p.y}, {(postFrom + reach) * 0.5f, 0}, {(reach - postFrom) * 0.5f, post}),
                       Box({p.x, ay}, {0, (postFrom + reach) * 0.5f}, {post, (reach - postFrom) * 0.5f})));
    auto marks = [&](float along, float across) {
        // Only the nearest mark is measured: at 0.23 with a step of 0.1, k is 2 and the offset
        // 0.03.
        float k = std::round(along / markStep);
        // No mark sits at the centre, and they end half a step before the posts: with 0.1 and 0.62
        // the limit is 0.57, so the last one is at 0.5. The large value drops out of the union.
        if (k == 0 || std::fabs(k * markStep) > postFrom - markStep * 0.5f) return 1e9f;
        bool major = static_cast<int>(std::fabs(k)) % 5 == 0;
        float len = major ? markLen * 1.8f : markLen;
        return Box({along - k * markStep, across}, {0, 0}, {line * (major ? 1.4f : 1.0f), len});
    };
    // Swapping the coordinates reuses the same marks for the vertical line.
    d = Union(d, Union(marks(p.x, p.y), marks(p.y, p.x)));
    return d;
}

DrawnSprite Reticle() {
    Canvas c(256, 256);
    auto ink = [](V2 p) { return ReticleInk(p, 0.012f, 0.1f, 0.035f, 0.62f, 0.035f, 0.05f, 0.98f); };
    // A faint white rim 0.012 wide shows around the ink, so the dark lines can still be seen over
    // a dark picture.
    c.Fill([ink](V2 p) { return ink(p) - 0.012f; }, Color{1, 1, 1, 0.35f});
    c.Fill(ink, kInk);
    c.Fill([](V2 p) { return Circle(p, {0, 0}, 0.018f); }, Color{0.9f, 0.1f, 0.05f, 1});
    return c.Finish("reticle");
}

DrawnSprite Scope() {
    Canvas c(1024, 1024);
    const float lens = 0.985f;
    // The negated circle is inside out: everything beyond the lens is covered.
    c.Fill([lens](V2 p) { return -Circle(p, {0, 0}, lens); }, Color::Black());
    c.Fill([lens](V2 p) { return Circle(p, {0, 0}, lens); },
           [lens](V2 p) {
               float r = Len(p) / lens;
               // Clear up to 0.52 of the lens radius, then darkening to an alpha of 0.92 at the
               // rim.
               return Color{0, 0, 0, 0.92f * std::pow(SmoothStep(0.52f, 1.0f, r), 1.6f)};
           });
    // The band from 0.961 to 0.985 ends at the lens edge and so hides the join between the shaded
    // glass and the black surround.
    c.Fill([lens](V2 p) { return Outline(Circle(p, {0, 0}, lens - 0.012f), 0.012f); }, Color{0, 0, 0, 1});
    c.Fill([](V2 p) { return ReticleInk(p, 0.0035f, 0.07f, 0.018f, 0.56f, 0.017f, 0.0f, 0.99f); }, kInk);
    c.Fill([](V2 p) { return Circle(p, {0, 0}, 0.007f); }, Color{0.95f, 0.12f, 0.05f, 1});
    DrawnSprite s = c.Finish("scope");
    // 1024 pixels plus padding do not fit on the shared page.
    s.ownPage = true;
    s.fillsOutside = true;
    // The same black as the sprite's corners, so the edge of the sprite does not show beside the
    // filled area.
    s.outsideColor = Color::Black();
    return s;
}

DrawnSprite Vignette() {
    Canvas c(256, 256);
    // Alpha starts at 0.35 from the centre and is about 0.58 at the middle of each side. The
    // corners lie at 1.414, just short of 1.42, so they end up almost fully black.
    c.Fill([](V2) { return -10.0f; }, [](V2 p) { return Color{0, 0, 0, std::pow(SmoothStep(0.35f, 1.42f, Len(p)), 1.3f)}; });
    return c.Finish("vignette");
}

// A rounded rectangle that slices into nine: corners stay round at any size.
// A rounded panel; a button's has a raised face, and a chosen button's a bright ring round it.
DrawnSprite Panel(const char* name, bool button, bool ring = false) {
    // ring has an effect only together with button.
    Canvas c(96, 96);
    auto outer = [](V2 p) { return RoundBox(p, {0, 0}, {0.97f, 0.97f}, 0.62f); };
    if (button) {
        c.Fill(outer, Color{0.45f, 0.45f, 0.48f, 1});
        // The face covers y from -0.77 to 0.95 over a base that starts at -0.97, so a darker lip
        // of nearly 10 pixels shows below and makes it look raised.
        auto face = [](V2 p) { return RoundBox(p, {0, 0.09f}, {0.94f, 0.86f}, 0.56f); };
        c.Fill(face, Vertical({0.80f, 0.80f, 0.82f, 1}, {1, 1, 1, 1}));
        // A sheen inside the face, 0.08 in from its edge and only above y = 0.35.
        c.Fill([face](V2 p) { return Intersect(face(p) + 0.08f, 0.35f - p.y); }, Color{1, 1, 1, 0.25f});
        // The band reaches from 0.13 inside the outer edge to 0.01 beyond it.
        if (ring) c.Fill([outer](V2 p) { return Outline(outer(p) + 0.06f, 0.07f); }, Color{1, 1, 1, 1});
    } else {
        c.Fill(outer, Vertical({0.86f, 0.87f, 0.90f, 1}, {1, 1, 1, 1}));
        c.Fill([outer](V2 p) { return Outline(outer(p) + 0.03f, 0.03f); }, Color{0.55f, 0.57f, 0.62f, 0.8f});
    }
    DrawnSprite s = c.Finish(name);
    // A corner takes up its radius, 0.62 * 48, plus the margin of 0.03 * 48, about 31.2 pixels.
    // That fits in a border of 32, so stretching the middle leaves the curve alone; a larger
    // radius needs a larger border.
    std::fill(std::begin(s.border), std::end(s.border), 32.0f);
    return s;
}

DrawnSprite Bar() {
    Canvas c(64, 32);
    // The corner radius equals the half height, so the ends are half circles. The canvas is twice
    // as wide as high, hence the half width of 1.96.
    c.Fill([](V2 p) { return RoundBox(p, {0, 0}, {1.96f, 0.94f}, 0.94f); }, Vertical({0.82f, 0.82f, 0.85f, 1}, {1, 1, 1, 1}));
    DrawnSprite s = c.Finish("bar");
    // Leaves 34 columns and 2 rows between the borders to stretch.
    std::fill(std::begin(s.border), std::end(s.border), 15.0f);
    return s;
}

DrawnSprite Badge() {
    Canvas c(128, 128);
    auto rosette = [](V2 p) {
        float a = std::atan2(p.y, p.x);
        // The radius swings between 0.79 and 0.93 twelve times round, which makes the scalloped
        // edge.
        return Len(p) - (0.86f + 0.07f * std::cos(12 * a));
    };
    c.Fill([rosette](V2 p) { return rosette(p + V2{0.02f, 0.05f}); }, kShade);
    c.Fill(rosette, Vertical({0.78f, 0.78f, 0.82f, 1}, {1, 1, 1, 1}));
    c.Fill([](V2 p) { return Circle(p, {0, 0}, 0.62f); }, Vertical({1, 1, 1, 1}, {0.86f, 0.86f, 0.9f, 1}));
    c.Fill([](V2 p) { return Outline(Circle(p, {0, 0}, 0.62f), 0.03f); }, Color{0.5f, 0.5f, 0.56f, 1});
    auto star = StarPoints(0.36f, 0.16f);
    c.Fill([star](V2 p) { return Polygon(p, star); }, Color{0.55f, 0.56f, 0.62f, 1});
    return c.Finish("badge");
}

DrawnSprite Icon(const char* name) {
    std::string n = name;
    Canvas c(128, 128);
    std::function<float(V2)> shape;
    // Names other than the three tested get the two pause bars, so a new icon needs a branch of
    // its own.
    if (n == "check")
        shape = [](V2 p) { return Polyline(p, {{-0.6f, 0.02f}, {-0.18f, -0.42f}, {0.62f, 0.48f}}, 0.14f); };
    else if (n == "close")
        shape = [](V2 p) {
            return Union(Segment(p, {-0.5f, -0.5f}, {0.5f, 0.5f}, 0.14f), Segment(p, {-0.5f, 0.5f}, {0.5f, -0.5f}, 0.14f));
        };
    else if (n == "play")
        shape = [](V2 p) { return Polygon(p, {{-0.4f, -0.62f}, {0.62f, 0.0f}, {-0.4f, 0.62f}}) - 0.06f; };
    else
        shape = [](V2 p) {
            return Union(RoundBox(p, {-0.3f, 0}, {0.15f, 0.6f}, 0.05f), RoundBox(p, {0.3f, 0}, {0.15f, 0.6f}, 0.05f));
        };
    // The shadow is grown by 0.03 as well as shifted, so a little of it shows on the far sides
    // too.
    c.Fill([shape](V2 p) { return shape(p + V2{0.02f, 0.05f}) - 0.03f; }, kShade);
    c.Fill(shape, Color::White());
    return c.Finish(name);
}

DrawnSprite AimPointer() {
    Canvas c(128, 128);
    auto ring = [](V2 p) { return Outline(Circle(p, {0, 0}, 0.62f), 0.07f); };
    auto ticks = [](V2 p) {
        // The round caps bring the inner ends in to 0.67, within the ring's outer edge at 0.69, so
        // the ticks join the ring.
        return Union(Union(Segment(p, {0, 0.72f}, {0, 0.96f}, 0.05f), Segment(p, {0, -0.72f}, {0, -0.96f}, 0.05f)),
                     Union(Segment(p, {0.72f, 0}, {0.96f, 0}, 0.05f), Segment(p, {-0.72f, 0}, {-0.96f, 0}, 0.05f)));
    };
    auto all = [&](V2 p) { return Union(Union(ring(p), ticks(p)), Circle(p, {0, 0}, 0.1f)); };
    // The same silhouette grown by 0.05 lies below in white and leaves a light edge around the
    // red.
    c.Fill([&](V2 p) { return all(p) - 0.05f; }, Color{1, 1, 1, 0.9f});
    c.Fill(all, Color{0.92f, 0.12f, 0.08f, 1});
    return c.Finish("aim_pointer");
}

DrawnSprite Target() {
    Canvas c(128, 128);
    // Largest first, because each disc paints over the middle of the one before and leaves a ring
    // 0.19 wide. Even entries are red, so both the outer ring and the centre are.
    const float radii[] = {0.95f, 0.76f, 0.57f, 0.38f, 0.19f};
    for (int i = 0; i < 5; ++i) {
        float r = radii[i];
        Color col = i % 2 ? Color{0.96f, 0.96f, 0.94f, 1} : Color{0.85f, 0.12f, 0.1f, 1};
        c.Fill([r](V2 p) { return Circle(p, {0, 0}, r); }, col);
    }
    c.Fill([](V2 p) { return Outline(Circle(p, {0, 0}, 0.95f), 0.025f); }, kInk);
    return c.Finish("target");
}

}  // namespace

// The atlas packs sprites in this order and files them by name, so the order decides their places
// and a repeated name would replace the earlier entry. After a change to the list or a drawing,
// kSpriteDrawingsVersion has to change too, since it is part of the cache key.
std::vector<DrawnSprite> DrawBuiltInSprites() {
    std::vector<DrawnSprite> out;
    out.push_back(White());
    out.push_back(Disc());
    out.push_back(RingSprite());
    out.push_back(Glow());
    out.push_back(Shadow());
    out.push_back(Star(true));
    out.push_back(Star(false));
    out.push_back(Lock());
    // Angles run counterclockwise from pointing right.
    out.push_back(Arrow("arrow_right", 0));
    out.push_back(Arrow("arrow_up", 90));
    out.push_back(Arrow("arrow_left", 180));
    out.push_back(Arrow("arrow_down", 270));
    out.push_back(Coin());
    out.push_back(Gun("gun_sniper"));
    out.push_back(Gun("gun_rifle"));
    out.push_back(Gun("gun_pistol"));
    out.push_back(Bullet());
    out.push_back(Reticle());
    out.push_back(Scope());
    out.push_back(Vignette());
    out.push_back(Panel("panel", false));
    out.push_back(Panel("button", true));
    out.push_back(Panel("button_chosen", true, true));
    out.push_back(Bar());
    out.push_back(Badge());
    for (const char* n : {"check", "close", "play", "pause"}) out.push_back(Icon(n));
    out.push_back(AimPointer());
    out.push_back(Target());
    return out;
}

}  // namespace engine::uidraw::detail
