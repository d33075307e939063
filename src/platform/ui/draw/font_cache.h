#pragma once
// TrueType fonts (DejaVu) and a glyph atlas filled on demand: each glyph is rasterized once
// per pixel size, so text is crisp at every size. The atlas is one 8-bit coverage page,
// top row first; when it fills up it starts over at the next frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/ui.h"

namespace engine::uidraw {

// A font file and the metrics read from it. Face 0..3 are DejaVu Sans regular, bold, oblique
// and bold oblique; other DejaVu files come by name.
using FaceId = int;

struct GlyphBitmap {
    int atlasX = 0, atlasY = 0;  // top-left in the atlas
    int width = 0, height = 0;   // 0 for blank glyphs (space)
    // From the pen on the baseline to the bitmap's top-left, pixels, y up.
    float left = 0, top = 0;
};

class FontCache {
public:
    static constexpr int kAtlasSize = 1024;
    static constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False when not even the regular face could be read; text then draws nothing.
    bool Loaded() const;
    // The face for a Text's font name and style: a DejaVu file name without ".ttf"
    // ("DejaVuSansMono-Bold") or empty for DejaVu Sans in the given style.
    FaceId Face(std::string_view fontName, FontStyle style);

    // Metrics in pixels for text of `pixelSize` (the em square).
    float Ascent(FaceId face, float pixelSize) const;
    float Descent(FaceId face, float pixelSize) const;  // negative: below the baseline
    float LineHeight(FaceId face, float pixelSize) const;
    float Advance(FaceId face, uint32_t codepoint, float pixelSize) const;
    float Kerning(FaceId face, uint32_t left, uint32_t right, float pixelSize) const;
    bool HasGlyph(FaceId face, uint32_t codepoint) const;

    // The glyph rasterized at a whole pixel size; null when the atlas is full this frame.
    const GlyphBitmap* Glyph(FaceId face, uint32_t codepoint, int pixelSize);

    const std::vector<uint8_t>& AtlasPixels() const { return atlas_; }
    // Rows of the atlas changed since the last ClearDirty (inclusive, -1 when clean).
    int DirtyTop() const { return dirtyTop_; }
    int DirtyBottom() const { return dirtyBottom_; }
    void ClearDirty() { dirtyTop_ = dirtyBottom_ = -1; }
    // Empties the atlas if it ran out of room, before anything of the new frame is laid out.
    void BeginFrame();

private:
    struct FontFile;
    const FontFile* File(FaceId face) const;
    void Reset();

    std::vector<std::unique_ptr<FontFile>> faces_;
    std::unordered_map<std::string, FaceId> named_;
    std::unordered_map<uint64_t, GlyphBitmap> glyphs_;
    std::vector<uint8_t> atlas_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    bool full_ = false;
    int dirtyTop_ = -1, dirtyBottom_ = -1;
};

}  // namespace engine::uidraw
