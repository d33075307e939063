// One camera's trails, particles, billboards, sprites and texts in one stream of quads,
// premultiplied and drawn over the meshes without writing depth.

#include "platform/render/gl/effects_pass.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl/shaders.h"

namespace engine::gl {

// Turns a camera's effects into quads on the CPU and draws them from one vertex buffer with one
// program. Init has to succeed before Draw is called. Draw refills geometry_ from the frame's
// lists, uploads it once and issues an indexed draw for each batch, setting the mode and binding
// textures in between.
EffectsPass::~EffectsPass() { buffers_.Release(); }

bool EffectsPass::Init(bool gles, std::string& error) {
    if (!effect_.Build(shaders::kEffectVertex, shaders::kEffectFragment, gles, error)) {
        error = "effect program: " + error;
        return false;
    }
    buffers_.Create();
    auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
    VertexAttribute(0, 3, GL_FLOAT, stride, offsetof(EffectVertex, position));
    // Reads three floats starting at u, so the two fields after it in EffectVertex belong to this
    // attribute.
    VertexAttribute(1, 3, GL_FLOAT, stride, offsetof(EffectVertex, u));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, stride, offsetof(EffectVertex, color));
    glBindVertexArray(0);
    return true;
}

void EffectsPass::Draw(const CameraView& view, const RenderFrame& frame, AtlasTextures& atlases) {
    const SunState& sun = frame.sun;
    const EnvironmentDef& env = frame.environment;
    ViewBasis basis{view.position, view.right, view.up, view.forward};
    // Brightness for the particles. A sun of intensity 1 straight overhead without ambient light
    // gives 0.45 + 0.55 = 1; a sun shining upward adds nothing.
    float light = std::clamp(0.45f + 0.55f * sun.intensity * std::max(0.0f, -sun.direction.y) +
                                 0.3f * (env.ambientLight.r + env.ambientLight.g + env.ambientLight.b) / 3.0f,
                             0.3f, 1.3f);
    geometry_.Clear();
    for (const TrailRenderer* t : frame.trails) AddTrail(*t, basis, geometry_);
    for (const ParticleSystem* p : frame.particles) AddParticles(*p, basis, light, geometry_);
    for (const SpriteBillboard* b : frame.billboards) AddBillboard(*b, atlases.Sprites(), basis, geometry_);
    for (const SpriteRenderer* s : frame.sprites) AddSprite(*s, atlases.Sprites(), geometry_);
    for (const TextMesh* t : frame.texts) AddTextMesh(*t, atlases.Fonts(), geometry_);
    // Leaves before any GL state is touched.
    if (geometry_.batches.empty()) return;
    // Has to follow AddTextMesh, which is handed the font cache, and precede the draws that sample
    // the glyph texture.
    atlases.SyncGlyphs();

    buffers_.Upload(geometry_.vertices.data(), geometry_.vertices.size() * sizeof(EffectVertex), geometry_.indices);
    effect_.Use();
    SetMatrix(effect_, "uViewProj", view.viewProjection);
    SetVec3(effect_, "uCameraPos", basis.position);
    SetFog(effect_, env);
    glUniform1i(effect_.Uniform("uTex"), 0);
    glEnable(GL_BLEND);
    // The colours already carry their alpha, so the source is added whole and alpha only dims what
    // lies behind.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth writes are off so that overlapping translucent quads do not hide one another.
    glDepthMask(GL_FALSE);
    // Quads show from both sides.
    glDisable(GL_CULL_FACE);
    const std::vector<Texture>& pages = atlases.SpritePages();
    for (const EffectBatch& b : geometry_.batches) {
        glUniform1i(effect_.Uniform("uMode"), static_cast<int>(b.mode));
        if (b.mode == EffectMode::Sprite && b.texture >= 0 && static_cast<size_t>(b.texture) < pages.size())
            glBindTexture(GL_TEXTURE_2D, pages[static_cast<size_t>(b.texture)].id);
        else if (b.mode == EffectMode::Glyph)
            glBindTexture(GL_TEXTURE_2D, atlases.Glyphs());
        DrawIndexed(b.firstIndex, b.indexCount);
    }
    // Put back for later passes; with the mask left off, even a depth clear would do nothing.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
