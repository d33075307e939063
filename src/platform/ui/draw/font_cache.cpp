/*
 * Loads font files through stb_truetype, answers metric questions in pixels and packs rasterized
 * glyphs into one coverage page. Metric calls resolve their face through File, which falls back to
 * face 0, and scale font units by pixel size. Glyph looks in its map first; on a miss it finds
 * room on a shelf, rasterizes there and widens the range of dirty rows. When room runs out it sets
 * full_, and the next BeginFrame empties the page, so places handed out earlier in a frame stay
 * valid until then.
 */
#include "platform/ui/draw/font_cache.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/core/file_read.h"
#include "platform/core/log.h"

namespace engine::uidraw {

struct FontCache::FontFile {
    // info points into these bytes instead of copying them, so they must stay in place, unchanged,
    // while the face is in use.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float unitsPerEm = 2048;
    int ascent = 0, descent = 0, lineGap = 0;

    bool Load(const std::string& path) {
        std::string bytes, why;
        if (!ReadWholeFile(path, kMaxFontFileBytes, bytes, why)) {
            // An absent file gives no error here; the callers decide whether it matters.
            if (why != "no such file") Debug::LogError("text: font " + path + ": cannot be read: " + why);
            return false;
        }
        data.assign(bytes.begin(), bytes.end());
        if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) return false;
        // 1 / scale-for-one-pixel-em is the font's units per em.
        unitsPerEm = 1.0f / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        return true;
    }
    // Pixels per font unit: at 16 px and 2048 units per em it is 1/128, so an advance of 1024
    // units becomes 8 px.
    float Scale(float px) const { return px / unitsPerEm; }
};

namespace {
// In the order of FontStyle, because Face turns a style straight into an index.
constexpr const char* kStyleFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                        "DejaVuSans-BoldOblique.ttf"};

// Face from bit 48, size in bits 32 to 47, code point below. Glyph caps px at 512, so the mask
// drops nothing.
uint64_t GlyphKey(FaceId face, uint32_t cp, int px) {
    return static_cast<uint64_t>(face) << 48 | static_cast<uint64_t>(px & 0xFFFF) << 32 | cp;
}
}  // namespace

FontCache::FontCache() : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {
    for (const char* name : kStyleFiles) {
        auto f = std::make_unique<FontFile>();
        // A face that fails keeps its slot as null, so the later styles keep their indexes; File
        // sends such a slot to face 0.
        if (!f->Load(std::string(kFontDir) + name)) f.reset();
        faces_.push_back(std::move(f));
    }
    if (!faces_[0]) Debug::LogError(std::string("text: cannot read the font ") + kFontDir + kStyleFiles[0] + "; text is not drawn");
}

FontCache::~FontCache() = default;

bool FontCache::Loaded() const { return faces_[0] != nullptr; }

// The outcome for a name is remembered even when it is the fallback, so a missing font is tried
// and logged once.
FaceId FontCache::Face(std::string_view fontName, FontStyle style) {
    if (!fontName.empty()) {
        std::string key(fontName);
        if (auto it = named_.find(key); it != named_.end()) return it->second;
        auto f = std::make_unique<FontFile>();
        FaceId id = 0;
        // A name with a slash is refused before a path is built, so the lookup stays directly in
        // kFontDir.
        if (key.find('/') == std::string::npos && f->Load(kFontDir + key + ".ttf")) {
            faces_.push_back(std::move(f));
            id = static_cast<FaceId>(faces_.size() - 1);
        } else {
            Debug::Log("text: no font '" + key + "'; using DejaVu Sans");
            id = Face("", style);
        }
        named_[key] = id;
        return id;
    }
    return static_cast<FaceId>(style);
}

const FontCache::FontFile* FontCache::File(FaceId face) const {
    if (face >= 0 && static_cast<size_t>(face) < faces_.size() && faces_[static_cast<size_t>(face)])
        return faces_[static_cast<size_t>(face)].get();
    return faces_[0].get();
}

// With no font the metrics are fixed shares of the size, so layout still gets usable boxes: 20 px
// gives ascent 16, descent -4, line height 24 and advance 10.
float FontCache::Ascent(FaceId face, float px) const {
    const FontFile* f = File(face);
    return f ? static_cast<float>(f->ascent) * f->Scale(px) : px * 0.8f;
}

float FontCache::Descent(FaceId face, float px) const {
    const FontFile* f = File(face);
    return f ? static_cast<float>(f->descent) * f->Scale(px) : -px * 0.2f;
}

float FontCache::LineHeight(FaceId face, float px) const {
    const FontFile* f = File(face);
    // descent is negative, so subtracting it adds the depth below the baseline.
    return f ? static_cast<float>(f->ascent - f->descent + f->lineGap) * f->Scale(px) : px * 1.2f;
}

float FontCache::Advance(FaceId face, uint32_t cp, float px) const {
    const FontFile* f = File(face);
    if (!f) return px * 0.5f;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&f->info, static_cast<int>(cp), &advance, &bearing);
    return static_cast<float>(advance) * f->Scale(px);
}

float FontCache::Kerning(FaceId face, uint32_t left, uint32_t right, float px) const {
    const FontFile* f = File(face);
    if (!f) return 0;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&f->info, static_cast<int>(left), static_cast<int>(right))) *
           f->Scale(px);
}

bool FontCache::HasGlyph(FaceId face, uint32_t cp) const {
    const FontFile* f = File(face);
    return f && stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp)) != 0;
}

// The pointer stays good while other glyphs are added, since map nodes do not move, and dies when
// Reset clears the map.
const GlyphBitmap* FontCache::Glyph(FaceId face, uint32_t cp, int px) {
    const FontFile* f = File(face);
    if (!f || px <= 0) return nullptr;
    px = std::min(px, 512);
    uint64_t key = GlyphKey(face, cp, px);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (full_) return nullptr;

    float scale = f->Scale(static_cast<float>(px));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBox(&f->info, static_cast<int>(cp), scale, scale, &x0, &y0, &x1, &y1);
    GlyphBitmap g;
    g.width = std::max(0, x1 - x0);
    g.height = std::max(0, y1 - y0);
    g.left = static_cast<float>(x0);
    // The box is measured y down from the baseline: y0 = -12 and y1 = 3 give height 15 and top 12.
    g.top = static_cast<float>(-y0);
    if (g.width > 0 && g.height > 0) {
        // Larger than the whole page: emptying it would not help, so full_ stays unset.
        if (g.width + 2 > kAtlasSize || g.height + 2 > kAtlasSize) return nullptr;
        // One free pixel follows each glyph. At shelfX_ 1010 a 20-pixel glyph would end at 1031,
        // so it opens a new shelf.
        if (shelfX_ + g.width + 1 > kAtlasSize) {
            shelfX_ = 1;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + g.height + 1 > kAtlasSize) {
            full_ = true;
            return nullptr;
        }
        g.atlasX = shelfX_;
        g.atlasY = shelfY_;
        shelfX_ += g.width + 1;
        shelfHeight_ = std::max(shelfHeight_, g.height);
        stbtt_MakeCodepointBitmap(&f->info, &atlas_[static_cast<size_t>(g.atlasY) * kAtlasSize + static_cast<size_t>(g.atlasX)],
                                  g.width, g.height, kAtlasSize, scale, scale, static_cast<int>(cp));
        // -1 means clean and must not win the minimum.
        dirtyTop_ = dirtyTop_ < 0 ? g.atlasY : std::min(dirtyTop_, g.atlasY);
        dirtyBottom_ = std::max(dirtyBottom_, g.atlasY + g.height - 1);
    }
    // Blank glyphs are stored too, with no atlas room, so a space does not read as a failure.
    return &glyphs_.emplace(key, g).first->second;
}

void FontCache::BeginFrame() {
    if (full_) Reset();
}

void FontCache::Reset() {
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    full_ = false;
    // Clearing touched the whole page, so every row counts as changed.
    dirtyTop_ = 0;
    dirtyBottom_ = kAtlasSize - 1;
}

}  // namespace engine::uidraw
