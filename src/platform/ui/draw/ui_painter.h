#pragma once
// Turns the interface's draw list into textured triangles in screen pixels: images (simple,
// nine-sliced, tiled, filled horizontally, vertically or radially) from the sprite atlas and
// texts through the glyph atlas, in draw order, cut into batches by texture and clip rect; a
// camera slot is a batch of its own that holds no triangles and marks where its cameras draw.
// A pressed button and everything on it sit a little lower; a selectable that does not take
// clicks is drawn greyed, with its contents.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/draw/font_cache.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/ui.h"

namespace engine::uidraw {

// Pixels from the bottom-left; colour premultiplied RGBA8, red in the low byte.
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    uint32_t color = 0;
};

// Batches textured with the glyph atlas use this in place of a sprite page.
inline constexpr int kGlyphTexture = -1;
// Batches textured with the batch's own picture.
inline constexpr int kPictureTexture = -2;

struct UiBatch {
    int texture = 0;  // sprite atlas page, kGlyphTexture or kPictureTexture
    std::shared_ptr<const Picture> picture;  // with kPictureTexture
    bool clipped = false;
    UiRect clip;      // pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    const CameraSlot* cameraSlot = nullptr;  // set on a slot's marker, which has no indices
};

struct UiGeometry {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// How far a pressed selectable moves down, in canvas units.
inline constexpr float kPressedDrop = 2.0f;

class UiPainter {
public:
    UiPainter(const SpriteAtlas& sprites, FontCache& fonts) : sprites_(sprites), fonts_(fonts) {}

    // Appends every item, bottom first.
    void Paint(const std::vector<UiDrawItem>& items, UiGeometry& out);
    void PaintImage(const Image& image, const UiDrawItem& item, UiGeometry& out);
    void PaintText(const Text& text, const UiDrawItem& item, UiGeometry& out);
    void MarkSlot(const CameraSlot& slot, UiGeometry& out);

private:
    struct Target;
    void Quad(Target& t, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, int texture);
    void PaintPicture(const Image& image, const UiDrawItem& item, UiGeometry& out);
    void Polygon(Target& t, const std::vector<Vector2>& points, UiRect rect, const SpriteInfo& sprite);

    const SpriteAtlas& sprites_;
    FontCache& fonts_;
};

// The part of `rect` that fill `amount` covers, in the rect's units: a polygon whose every
// point is seen from its first one, so a triangle fan from the first point draws it. Empty
// when nothing is covered.
std::vector<Vector2> FillShape(UiRect rect, FillMethod method, int origin, bool clockwise, float amount);

}  // namespace engine::uidraw
