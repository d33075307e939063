#pragma once
// Tileable detail textures for the procedural materials (wood grain, glass, terracotta, grass,
// sand, brushed metal) and the look of each material. A texture holds brightness detail
// around 0.83 that the shader multiplies with the material colour.

#include <cstdint>
#include <vector>

#include "platform/render/render.h"

namespace engine::gl {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows bottom to top, 4 bytes a pixel
};

// How a material reads on screen.
struct SurfaceLook {
    float tileSize = 1.0f;    // metres of surface one texture repeat covers
    float macroSize = 0.0f;   // a second, coarse sample against visible tiling; 0 for none
    float specular = 0.2f;    // highlight strength
    float shininess = 24.0f;  // highlight tightness
    float alphaScale = 1.0f;  // glass is see-through even at full colour alpha
};

// Size is a power of two; the same kind always gives the same image. Read from the data
// folder's cache when an earlier run drew it, else drawn and cached.
TextureImage MakeSurfaceTexture(TextureKind kind, int size = 256);
// The same image drawn now, without the cache.
TextureImage DrawSurfaceTexture(TextureKind kind, int size);
// The colour a white renderer takes with this texture.
Color DefaultSurfaceColor(TextureKind kind);
SurfaceLook LookOf(TextureKind kind);

}  // namespace engine::gl
