// Draws the development server's pictures of the maker's other apps (the menu advert, each
// app's carousel picture in both shapes and its icon, the exit page's game) into a folder:
// promo_pictures DIR. Each app is a sky, hills and an emblem of its own, drawn from shapes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/ui.h"

namespace {

// Each channel runs from 0 to 1; Draw turns them into bytes at the very end.
struct Rgb {
    float r, g, b;
};

// Goes from a at t = 0 to b at t = 1, channel by channel. t is not clamped, so callers keep it
// within that range.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

enum class Emblem { Clay, Target, Duck, Bottle };

struct App {
    const char* name;  // the part of the package id after its last "."
    Rgb skyTop, skyLow, hills, accent;
    Emblem emblem;
};

// main draws three pictures for each row, and the name starts their file names, so two rows must
// not share one.
const App kApps[] = {
    {"skeetclub", {0.16f, 0.35f, 0.66f}, {0.98f, 0.72f, 0.42f}, {0.22f, 0.40f, 0.22f}, {0.95f, 0.45f, 0.12f}, Emblem::Clay},
    {"archerybay", {0.10f, 0.45f, 0.62f}, {0.70f, 0.90f, 0.92f}, {0.15f, 0.48f, 0.38f}, {0.90f, 0.16f, 0.16f}, Emblem::Target},
    {"duckpond", {0.36f, 0.56f, 0.82f}, {0.86f, 0.93f, 0.98f}, {0.28f, 0.55f, 0.25f}, {0.98f, 0.82f, 0.18f}, Emblem::Duck},
    {"bottlerange", {0.45f, 0.22f, 0.40f}, {0.98f, 0.62f, 0.38f}, {0.58f, 0.40f, 0.22f}, {0.20f, 0.70f, 0.35f}, Emblem::Bottle},
};

// Coverage of the emblem at a point of the unit square around it (0 outside, 1 inside) and its shade.
float EmblemAt(Emblem e, float x, float y, Rgb accent, Rgb& colour) {
    const float r = std::sqrt(x * x + y * y);
    // Turns a distance-like value, negative inside the shape, into coverage with a soft outline: 0
    // gives 0.5, and the ramp reaches 1 at -1/240 and 0 at +1/240. Every shape below is written so
    // that its outline falls at 0.
    auto edge = [](float d) { return std::clamp(0.5f - d * 120.0f, 0.0f, 1.0f); };
    switch (e) {
        case Emblem::Clay: {
            // A diamond that reaches 1 to each side and 0.42 up and down.
            const float body = edge(std::abs(x) / 1.0f + std::abs(y) / 0.42f - 1.0f);
            colour = Mix(accent, {1, 1, 1}, y > 0.12f ? 0.35f : 0.0f);
            return body;
        }
        case Emblem::Target: {
            // Five bands of width 0.2: r = 0.3 gives ring 1, white, and r = 0.5 gives ring 2, the
            // accent. Ring 0 is even too, so its own colour has to be set after the stripe.
            const int ring = static_cast<int>(r * 5.0f);
            colour = ring % 2 == 0 ? accent : Rgb{1, 1, 1};
            if (ring == 0) colour = {1.0f, 0.85f, 0.2f};
            return edge(r - 1.0f);
        }
        case Emblem::Duck: {
            // Dividing by the half axes turns the ellipse into a unit circle, so edge can be used
            // on it as on a round shape.
            const float body = edge(std::hypot(x / 0.9f, (y + 0.25f) / 0.55f) - 1.0f);
            const float head = edge(std::hypot(x - 0.45f, y - 0.45f) / 0.38f - 1.0f);
            const float beak = edge(std::hypot((x - 0.92f) / 0.22f, (y - 0.4f) / 0.1f) - 1.0f);
            colour = beak > 0 ? Rgb{0.95f, 0.45f, 0.1f} : accent;
            // The eye only recolours: it lies wholly within the head, so it adds nothing to the
            // coverage below.
            const float eye = edge(std::hypot(x - 0.55f, y - 0.55f) / 0.07f - 1.0f);
            if (eye > 0) colour = {0.05f, 0.05f, 0.05f};
            // The largest value joins the parts; a sum would pass 1 where they overlap.
            return std::max({body, head, beak});
        }
        case Emblem::Bottle: {
            // Above 0.2 is the narrow neck, below it the body.
            const float w = y > 0.2f ? 0.18f : 0.42f;
            // Negative only when the point is within both the width and the height. At x = 0.3 the
            // body gives -0.12, inside, while the neck gives 0.12, outside.
            const float inside = std::max(std::abs(x) - w, std::abs(y) - 0.95f);
            colour = Mix(accent, {1, 1, 1}, x < -0.1f ? 0.3f : 0.0f);
            return edge(inside);
        }
    }
    return 0;
}

// Paints each pixel back to front: sky, hills, sun, emblem, then an icon's rim. A later layer
// covers an earlier one, so the order matters. The result has four bytes a pixel, rows from the
// top down.
std::vector<uint8_t> Draw(const App& app, int width, int height, bool iconOnly) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Pixels for one unit of the emblem, taken from the shorter side so that it fits wide and tall
    // pictures alike: 600 by 372 gives 111.6.
    const float size = static_cast<float>(std::min(width, height)) * (iconOnly ? 0.36f : 0.3f);
    const float cx = static_cast<float>(width) * 0.5f, cy = static_cast<float>(height) * (iconOnly ? 0.5f : 0.45f);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
            const float fy = static_cast<float>(py) / static_cast<float>(height);
            Rgb c = Mix(app.skyTop, app.skyLow, fy);
            const float fx = static_cast<float>(px) / static_cast<float>(width);
            // The ridge wavers between 0.66 and 0.82 of the height. fy grows downwards, so a
            // larger value is a lower ridge.
            const float hill = 0.74f + 0.05f * std::sin(fx * 7.0f) + 0.03f * std::sin(fx * 17.0f + 1.0f);
            if (fy > hill) c = Mix(app.hills, {0.05f, 0.1f, 0.05f}, (fy - hill) * 2.0f);
            // A sun low in the sky.
            const float sun = std::hypot(fx - 0.8f, (fy - 0.28f) * static_cast<float>(height) / static_cast<float>(width));
            // The vertical distance was scaled by height over width, which keeps the disc round
            // and makes 0.07 a share of the width: 42 pixels at 600.
            if (sun < 0.07f) c = Mix(c, {1.0f, 0.95f, 0.8f}, 0.9f);
            Rgb shade{};
            // cy - py flips the axis, because EmblemAt has y growing upwards while rows grow
            // downwards.
            const float cover = EmblemAt(app.emblem, (static_cast<float>(px) - cx) / size, (cy - static_cast<float>(py)) / size,
                                         app.accent, shade);
            c = Mix(c, shade, cover);
            // A dark rim frames an icon.
            if (iconOnly && (px < 4 || py < 4 || px >= width - 4 || py >= height - 4)) c = {0.06f, 0.08f, 0.12f};
            uint8_t* p = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f);
            p[3] = 255;
        }
    return rgba;
}

// A square size is what makes a picture an icon, with a larger emblem and a rim. An empty encoding
// counts as a failure, like a file that cannot be opened.
bool Write(const std::string& path, const App& app, int width, int height, engine::PictureFormat format) {
    const std::string bytes = engine::EncodePicture(width, height, Draw(app, width, height, height == width), format);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!bytes.empty() && out) return true;
    std::fprintf(stderr, "promo_pictures: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

// Exits with 0 when all is written, 1 when some picture failed and 2 for wrong arguments. The
// folder must exist already, as opening a file does not create it.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: promo_pictures DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;
    for (const App& app : kApps) {
        const std::string base = dir + "/" + app.name;
        // Write stands before && ok so that it still runs after an earlier failure; the other way
        // round, one bad picture would skip all the rest.
        ok = Write(base + "_L.jpg", app, 600, 372, engine::PictureFormat::Jpeg) && ok;
        ok = Write(base + ".jpg", app, 338, 600, engine::PictureFormat::Jpeg) && ok;
        ok = Write(base + "_I.png", app, 128, 128, engine::PictureFormat::Png) && ok;
    }
    return ok ? 0 : 1;
}
