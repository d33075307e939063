#pragma once
// Camera-facing geometry rebuilt every frame: trail ribbons, particles, billboards,
// world-space sprites and texts (internal to render/gl; no GL here).

#include <cstdint>
#include <vector>

#include "platform/render/render.h"
#include "platform/ui/draw/font_cache.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "platform/ui/ui.h"

namespace engine::gl {

enum class EffectMode { Ribbon = 0, Sprite = 1, Glyph = 2, Particle = 3 };

// 28 bytes. Colour is straight RGBA8, red in the low byte.
struct EffectVertex {
    Vector3 position;
    float u = 0, v = 0, shape = 0;
    uint32_t color = 0;
};

struct EffectBatch {
    EffectMode mode = EffectMode::Ribbon;
    int texture = 0;  // sprite page for Sprite batches
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

struct EffectGeometry {
    std::vector<EffectVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<EffectBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

// Where the camera is and how it is turned, for facing the camera.
struct ViewBasis {
    Vector3 position;
    Vector3 right;
    Vector3 up;
    Vector3 forward;
};

// The particle shape drawn for each kind (see the effect shader).
float ParticleShape(ParticleKind kind);

void AddTrail(const TrailRenderer& trail, const ViewBasis& view, EffectGeometry& out);
// `light` scales particle colours by the scene's brightness.
void AddParticles(const ParticleSystem& system, const ViewBasis& view, float light, EffectGeometry& out);
void AddBillboard(const SpriteBillboard& billboard, const uidraw::SpriteAtlas& atlas, const ViewBasis& view,
                  EffectGeometry& out);
void AddSprite(const SpriteRenderer& sprite, const uidraw::SpriteAtlas& atlas, EffectGeometry& out);
void AddTextMesh(const TextMesh& text, uidraw::FontCache& fonts, EffectGeometry& out);

}  // namespace engine::gl
