// The OpenGL backend: per frame, every enabled camera draws into an offscreen frame (shadow
// map, sky, opaque meshes, transparent meshes back to front, effects, motion blur), then the
// interface goes on top and the frame is copied to the surface.

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/mesh_builder.h"
#include "platform/render/gl/procedural_textures.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/shadow_fit.h"
#include "platform/render/gl/world_geometry.h"
#include "platform/ui/draw/ui_painter.h"

namespace engine {

using namespace gl;

namespace {

constexpr int kTextureKinds = 7;
constexpr int kLitTextured = 1, kLitGlass = 2, kLitLights = 4, kLitShadowShift = 3;
constexpr int kMaxLights = 4;
constexpr float kCasterReach = 120.0f;
// Meshes not drawn for this many frames give their GPU buffers back.
constexpr int64_t kMeshIdleFrames = 600;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    Vector3 center;
    float radius = 0;
    int64_t lastUsed = 0;
    void Release() {
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        vao = vbo = ibo = 0;
    }
};

// Six planes of a view volume, from its view-projection matrix.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes{};
    explicit Frustum(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                auto& p = planes[static_cast<size_t>(i * 2 + s)];
                float sign = s == 0 ? 1.0f : -1.0f;
                for (int c = 0; c < 4; ++c) p[static_cast<size_t>(c)] = m.At(3, c) + sign * m.At(i, c);
                float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                if (len > 0)
                    for (float& v : p) v /= len;
            }
    }
    bool SphereVisible(Vector3 c, float r) const {
        for (const auto& p : planes)
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r) return false;
        return true;
    }
};

struct MeshDraw {
    const MeshRenderer* renderer = nullptr;
    GpuMesh* mesh = nullptr;
    Matrix4x4 model;
    Vector3 scale;
    Vector3 center;
    float radius = 0;
    float distance = 0;
};

struct SkyLook {
    SkyColors colors;
    float clouds = 0.45f;
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

SkyLook SkyFor(const Camera& camera) {
    SkyLook look{camera.Sky(), 0.45f};
    const Skybox* box = camera.GetComponent<Skybox>();
    if (!box || !box->Enabled() || box->material.empty()) return look;
    std::string m = Lower(box->material);
    if (m == "sunset" || m == "dusk") look = {{{0.30f, 0.34f, 0.62f}, {0.98f, 0.62f, 0.40f}, {0.34f, 0.26f, 0.24f}}, 0.40f};
    else if (m == "overcast" || m == "cloudy") look = {{{0.56f, 0.59f, 0.64f}, {0.78f, 0.80f, 0.83f}, {0.40f, 0.40f, 0.40f}}, 0.85f};
    else if (m == "night") look = {{{0.02f, 0.03f, 0.09f}, {0.10f, 0.13f, 0.22f}, {0.04f, 0.04f, 0.05f}}, 0.15f};
    else if (m == "clear") look.clouds = 0;
    return look;
}

void SetMatrix(Program& p, const char* name, const Matrix4x4& m) { glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, m.m); }
void SetVec3(Program& p, const char* name, Vector3 v) { glUniform3f(p.Uniform(name), v.x, v.y, v.z); }
void SetColor3(Program& p, const char* name, Color c, float k = 1) { glUniform3f(p.Uniform(name), c.r * k, c.g * k, c.b * k); }

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }

float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 inv = model.Inverse();
    // The inverse's transpose, upper 3x3, column-major.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.At(col, row);
}

float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace

struct GlRenderBackend::Impl {
    bool gles = false;
    Program depth, sky, effect, ui, copy;
    // Lit program variants by key, and the camera whose uniforms each one holds.
    std::unordered_map<int, std::unique_ptr<Program>> lit;
    std::unordered_map<const Program*, int64_t> litCamera;
    Program* currentLit = nullptr;
    int64_t cameraStamp = 0;
    bool software = false;
    GLuint emptyVao = 0;

    GLuint frameFbo = 0, frameColor = 0, frameDepth = 0;
    int width = 0, height = 0;
    GLuint historyFbo = 0, historyColor = 0;
    uint64_t historyCamera = 0;
    int64_t historyFrame = -10;

    GLuint shadowFbo = 0, shadowTex = 0;
    int shadowSize = 2048;

    Texture surfaces[kTextureKinds];
    std::vector<Texture> spritePages;
    Texture glyphs;
    bool anisotropy = false;

    GLuint effectVao = 0, effectVbo = 0, effectIbo = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

    std::unordered_map<uint64_t, GpuMesh> meshes;
    uidraw::FontCache fonts;
    const uidraw::SpriteAtlas& sprites = uidraw::SpriteAtlas::Shared();
    uidraw::UiGeometry uiGeometry;
    EffectGeometry effects;
    int64_t frame = 0;
    bool reportedError = false;

    // Gathered once a frame.
    std::vector<MeshRenderer*> renderers;
    std::vector<Light*> lights;

    ~Impl() {
        for (auto& [key, mesh] : meshes) mesh.Release();
        for (Texture& t : surfaces) t.Release();
        for (Texture& t : spritePages) t.Release();
        glyphs.Release();
        ReleaseFrame();
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        GLuint vaos[] = {emptyVao, effectVao, uiVao};
        glDeleteVertexArrays(3, vaos);
        GLuint buffers[] = {effectVbo, effectIbo, uiVbo, uiIbo};
        glDeleteBuffers(4, buffers);
    }

    bool Init(bool isGles, std::string& error) {
        gles = isGles;
        struct Stage {
            Program* program;
            const char* vs;
            const char* fs;
            const char* name;
        };
        const Stage stages[] = {
            {&depth, shaders::kDepthVertex, shaders::kDepthFragment, "depth"},
            {&sky, shaders::kSkyVertex, shaders::kSkyFragment, "sky"},
            {&effect, shaders::kEffectVertex, shaders::kEffectFragment, "effect"},
            {&ui, shaders::kUiVertex, shaders::kUiFragment, "interface"},
            {&copy, shaders::kCopyVertex, shaders::kCopyFragment, "copy"},
        };
        for (const Stage& s : stages)
            if (!s.program->Build(s.vs, s.fs, gles, error)) {
                error = std::string(s.name) + " program: " + error;
                return false;
            }
        // Anisotropic filtering costs a software rasterizer ten times its frame.
        const GLubyte* name = glGetString(GL_RENDERER);
        std::string renderer = name ? reinterpret_cast<const char*>(name) : "";
        software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
                   renderer.find("SwiftShader") != std::string::npos;
        anisotropy = !software && (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
                                   epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"));
        // The richest and the plainest variant of the lit program: if these build, all do.
        if (!LitVariant(kLitTextured | kLitGlass | kLitLights | (2 << kLitShadowShift), error) ||
            !LitVariant(0, error)) {
            error = "lit program: " + error;
            return false;
        }

        glGenVertexArrays(1, &emptyVao);
        MakeDynamicVao(effectVao, effectVbo, effectIbo, true);
        MakeDynamicVao(uiVao, uiVbo, uiIbo, false);

        for (const uidraw::AtlasPage& page : sprites.Pages()) {
            Texture t;
            // Page 0 holds the small sprites, drawn at every size; each later page holds one
            // full-screen sprite (the scope), drawn near its own size and cheaper without mipmaps.
            bool sharedPage = spritePages.empty();
            UploadTexture(t, page.width, page.height, GL_RGBA8, GL_RGBA, page.rgba.data(), sharedPage, false);
            spritePages.push_back(t);
        }
        UploadTexture(glyphs, uidraw::FontCache::kAtlasSize, uidraw::FontCache::kAtlasSize, GL_R8, GL_RED,
                      fonts.AtlasPixels().data(), false, false);
        fonts.ClearDirty();
        MakeShadowMap();
        return true;
    }

    void MakeDynamicVao(GLuint& vao, GLuint& vbo, GLuint& ibo, bool world) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        if (world) {
            auto stride = static_cast<GLsizei>(sizeof(EffectVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, u)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(EffectVertex, color)));
        } else {
            auto stride = static_cast<GLsizei>(sizeof(uidraw::UiVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(uidraw::UiVertex, x)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(uidraw::UiVertex, u)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(uidraw::UiVertex, color)));
        }
        glBindVertexArray(0);
    }

    void MakeShadowMap() {
        if (shadowTex) glDeleteTextures(1, &shadowTex);
        if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void ReleaseFrame() {
        if (frameFbo) glDeleteFramebuffers(1, &frameFbo);
        if (frameColor) glDeleteTextures(1, &frameColor);
        if (frameDepth) glDeleteRenderbuffers(1, &frameDepth);
        if (historyFbo) glDeleteFramebuffers(1, &historyFbo);
        if (historyColor) glDeleteTextures(1, &historyColor);
        frameFbo = frameColor = frameDepth = historyFbo = historyColor = 0;
        historyFrame = -10;
    }

    static GLuint ColorTarget(int w, int h) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    void EnsureFrame(int w, int h) {
        if (frameFbo && w == width && h == height) return;
        ReleaseFrame();
        width = w;
        height = h;
        frameColor = ColorTarget(w, h);
        glGenRenderbuffers(1, &frameDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &frameFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Debug::LogError("render: the frame buffer is incomplete");
    }

    void EnsureHistory() {
        if (historyFbo) return;
        historyColor = ColorTarget(width, height);
        glGenFramebuffers(1, &historyFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, historyFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, historyColor, 0);
    }

    Texture& Surface(TextureKind kind) {
        Texture& t = surfaces[static_cast<int>(kind)];
        if (!t.id) {
            TextureImage img = MakeSurfaceTexture(kind);
            UploadTexture(t, img.width, img.height, GL_RGBA8, GL_RGBA, img.rgba.data(), true, true);
            if (anisotropy) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
        }
        return t;
    }

    GpuMesh& Mesh(const MeshDef& def) {
        uint64_t key = HashMeshDef(def);
        auto it = meshes.find(key);
        if (it == meshes.end()) {
            MeshData data = BuildMesh(def);
            GpuMesh m;
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                         data.vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                         data.indices.data(), GL_STATIC_DRAW);
            auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
            glBindVertexArray(0);
            m.count = static_cast<GLsizei>(data.indices.size());
            m.center = (data.boundsMin + data.boundsMax) * 0.5f;
            m.radius = (data.boundsMax - data.boundsMin).Magnitude() * 0.5f;
            it = meshes.emplace(key, m).first;
        }
        it->second.lastUsed = frame;
        return it->second;
    }

    void DropIdleMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();)
            if (frame - it->second.lastUsed > kMeshIdleFrames) {
                it->second.Release();
                it = meshes.erase(it);
            } else {
                ++it;
            }
    }

    void SyncGlyphs() {
        if (fonts.DirtyTop() < 0) return;
        int top = fonts.DirtyTop(), rows = fonts.DirtyBottom() - top + 1;
        glBindTexture(GL_TEXTURE_2D, glyphs.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, uidraw::FontCache::kAtlasSize, rows, GL_RED, GL_UNSIGNED_BYTE,
                        fonts.AtlasPixels().data() + static_cast<size_t>(top) * uidraw::FontCache::kAtlasSize);
        fonts.ClearDirty();
    }

    void Gather(Engine& engine) {
        renderers = engine.FindObjectsOfType<MeshRenderer>();
        std::erase_if(renderers, [](const MeshRenderer* r) { return !r->IsVisible(); });
        lights = engine.FindObjectsOfType<Light>();
        std::erase_if(lights, [](const Light* l) { return !l->Enabled() || l->type == LightType::Directional; });
    }

    std::vector<MeshDraw> Draws(const Frustum& frustum, Vector3 eye, bool casters) {
        std::vector<MeshDraw> out;
        for (const MeshRenderer* r : renderers) {
            if (casters && (!r->castShadows || r->Alpha() < 0.35f)) continue;
            const Transform& t = r->transform();
            MeshDraw d;
            d.renderer = r;
            d.model = t.LocalToWorldMatrix();
            d.scale = t.LossyScale();
            GpuMesh& m = Mesh(r->mesh);
            if (m.count == 0) continue;
            d.mesh = &m;
            d.center = d.model.MultiplyPoint3x4(m.center);
            d.radius = m.radius * MaxAbs(d.scale);
            if (!frustum.SphereVisible(d.center, d.radius)) continue;
            d.distance = Vector3::Distance(eye, d.center);
            out.push_back(d);
        }
        return out;
    }

    // Returns the light's view-projection, or false when nothing casts.
    bool ShadowPass(const Camera& cam, const SunState& sun, float shadowDistance, Matrix4x4& lightVP) {
        if (sun.shadows == LightShadows::None || sun.intensity <= 0 || sun.direction.y > -0.02f) return false;
        const Transform& t = cam.transform();
        float far = std::min(cam.farClipPlane, shadowDistance);
        if (far <= cam.nearClipPlane) return false;
        auto corners = FrustumSlice(t.Position(), t.Rotation(), cam.fieldOfView, cam.Aspect(), cam.nearClipPlane, far);
        lightVP = FitSunShadow(sun.direction, corners, shadowSize, kCasterReach);
        std::vector<MeshDraw> casters = Draws(Frustum(lightVP), t.Position(), true);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        depth.Use();
        SetMatrix(depth, "uLightViewProj", lightVP);
        for (const MeshDraw& d : casters) {
            SetMatrix(depth, "uModel", d.model);
            glBindVertexArray(d.mesh->vao);
            glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        return true;
    }

    void SetFog(Program& p, const EnvironmentDef& env) {
        glUniform1i(p.Uniform("uFogMode"), env.fog ? static_cast<int>(env.fogMode) + 1 : 0);
        SetColor3(p, "uFogColor", env.fogColor);
        glUniform3f(p.Uniform("uFogParams"), env.fogStartDistance, env.fogEndDistance, env.fogDensity);
    }

    void DrawSky(const Camera& cam, const Matrix4x4& viewProj, const SunState& sun, const EnvironmentDef& env, double time) {
        SkyLook look = SkyFor(cam);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        sky.Use();
        SetMatrix(sky, "uInvViewProj", viewProj.Inverse());
        SetColor3(sky, "uTop", look.colors.top);
        SetColor3(sky, "uHorizon", look.colors.horizon);
        SetColor3(sky, "uBottom", look.colors.bottom);
        SetVec3(sky, "uSunDir", sun.direction);
        SetColor3(sky, "uSunColor", sun.color, std::min(sun.intensity, 1.5f));
        glUniform1f(sky.Uniform("uClouds"), look.clouds);
        float drift = static_cast<float>(std::fmod(time * 0.004, 1000.0));
        glUniform2f(sky.Uniform("uCloudOffset"), drift, drift * 0.3f);
        glUniform1f(sky.Uniform("uFogAmount"), env.fog ? 0.75f : 0.0f);
        SetColor3(sky, "uFogColor", env.fogColor);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    // Camera-wide values of the lit programs, set into each variant the first time it draws
    // for this camera.
    struct LitCamera {
        Matrix4x4 viewProj, lightVP;
        Vector3 eye;
        SunState sun;
        Color skyAmbient, groundAmbient, skyTop, skyHorizon;
        const EnvironmentDef* env = nullptr;
        float normalOffset = 0;
        int lightCount = 0;
        float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, dir[kMaxLights * 3] = {};
    } litCam;

    Program* LitVariant(int key, std::string& error) {
        auto it = lit.find(key);
        if (it != lit.end()) return it->second.get();
        std::string defines;
        if (key & kLitTextured) defines += "#define TEXTURED 1\n";
        if (key & kLitGlass) defines += "#define GLASS 1\n";
        if (key & kLitLights) defines += "#define LIGHTS 1\n";
        defines += "#define SHADOWS " + std::to_string(key >> kLitShadowShift) + "\n";
        auto p = std::make_unique<Program>();
        if (!p->Build(shaders::kLitVertex, shaders::kLitFragment, gles, error, defines)) return nullptr;
        p->Use();
        glUniform1i(p->Uniform("uDetail"), 0);
        glUniform1i(p->Uniform("uShadowMap"), 1);
        glUniform1f(p->Uniform("uShadowStrength"), 1.0f);
        return lit.emplace(key, std::move(p)).first->second.get();
    }

    void PrepareLit(const Camera& cam, const Matrix4x4& viewProj, const SunState& sun, const EnvironmentDef& env,
                    bool shadows, const Matrix4x4& lightVP) {
        ++cameraStamp;
        currentLit = nullptr;
        LitCamera& c = litCam;
        c.viewProj = viewProj;
        c.lightVP = lightVP;
        c.eye = cam.transform().Position();
        c.sun = sun;
        c.env = &env;
        SkyLook look = SkyFor(cam);
        c.skyAmbient = Add(Scale(env.ambientLight, 0.9f), Scale(look.colors.top, 0.22f));
        c.groundAmbient = Add(Scale(env.ambientLight, 0.55f), Scale(look.colors.bottom, 0.12f));
        c.skyTop = look.colors.top;
        c.skyHorizon = look.colors.horizon;
        float len = std::sqrt(lightVP.At(0, 0) * lightVP.At(0, 0) + lightVP.At(0, 1) * lightVP.At(0, 1) +
                              lightVP.At(0, 2) * lightVP.At(0, 2));
        float texelWorld = len > 0 ? 2.0f / (len * static_cast<float>(shadowSize)) : 0.0f;
        c.normalOffset = shadows ? texelWorld * 1.5f : 0.0f;

        // The nearest point and spot lights.
        std::vector<const Light*> near(lights.begin(), lights.end());
        std::sort(near.begin(), near.end(), [&](const Light* a, const Light* b) {
            return Vector3::Distance(a->transform().Position(), c.eye) < Vector3::Distance(b->transform().Position(), c.eye);
        });
        c.lightCount = std::min<int>(kMaxLights, static_cast<int>(near.size()));
        for (int i = 0; i < c.lightCount; ++i) {
            const Light& l = *near[static_cast<size_t>(i)];
            Vector3 p = l.transform().Position(), f = l.transform().Forward();
            c.pos[i * 4 + 0] = p.x, c.pos[i * 4 + 1] = p.y, c.pos[i * 4 + 2] = p.z, c.pos[i * 4 + 3] = l.range;
            c.col[i * 4 + 0] = l.color.r * l.intensity, c.col[i * 4 + 1] = l.color.g * l.intensity;
            c.col[i * 4 + 2] = l.color.b * l.intensity;
            c.col[i * 4 + 3] = l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.0f;
            c.dir[i * 3 + 0] = f.x, c.dir[i * 3 + 1] = f.y, c.dir[i * 3 + 2] = f.z;
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);
    }

    // Whether any of the camera's point or spot lights reaches the object.
    bool LitByLamps(const MeshDraw& d) const {
        for (int i = 0; i < litCam.lightCount; ++i) {
            Vector3 p{litCam.pos[i * 4], litCam.pos[i * 4 + 1], litCam.pos[i * 4 + 2]};
            if (Vector3::Distance(p, d.center) < litCam.pos[i * 4 + 3] + d.radius) return true;
        }
        return false;
    }

    Program& UseLit(int key) {
        std::string error;
        Program* p = LitVariant(key, error);
        if (!p) {
            // Every variant compiled at start-up once; this only happens on a broken driver.
            if (!reportedError) Debug::LogError("render: lit program: " + error);
            reportedError = true;
            p = LitVariant(0, error);
        }
        if (p != currentLit) {
            p->Use();
            currentLit = p;
        }
        int64_t& stamp = litCamera[p];
        if (stamp != cameraStamp) {
            stamp = cameraStamp;
            const LitCamera& c = litCam;
            SetMatrix(*p, "uViewProj", c.viewProj);
            SetMatrix(*p, "uLightViewProj", c.lightVP);
            SetVec3(*p, "uCameraPos", c.eye);
            SetVec3(*p, "uSunDir", c.sun.direction);
            SetColor3(*p, "uSunColor", c.sun.color, c.sun.intensity);
            SetColor3(*p, "uSkyAmbient", c.skyAmbient);
            SetColor3(*p, "uGroundAmbient", c.groundAmbient);
            SetColor3(*p, "uSkyTop", c.skyTop);
            SetColor3(*p, "uSkyHorizon", c.skyHorizon);
            SetFog(*p, *c.env);
            glUniform1f(p->Uniform("uShadowNormalOffset"), c.normalOffset);
            glUniform1f(p->Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowSize));
            glUniform1i(p->Uniform("uLightCount"), c.lightCount);
            glUniform4fv(p->Uniform("uLightPos"), kMaxLights, c.pos);
            glUniform4fv(p->Uniform("uLightColor"), kMaxLights, c.col);
            glUniform3fv(p->Uniform("uLightDir"), kMaxLights, c.dir);
        }
        return *p;
    }

    void DrawMesh(const MeshDraw& d, bool shadows, LightShadows shadowKind) {
        const MeshRenderer& r = *d.renderer;
        TextureKind kind = r.texture;
        Color base = r.color;
        if (kind != TextureKind::None && base.r == 1 && base.g == 1 && base.b == 1) {
            Color def = DefaultSurfaceColor(kind);
            base = {def.r, def.g, def.b, base.a};
        }
        SurfaceLook look = LookOf(kind);
        int shadowMode = !shadows || !r.receiveShadows ? 0 : shadowKind == LightShadows::Hard ? 1 : 2;
        int key = (kind != TextureKind::None ? kLitTextured : 0) | (kind == TextureKind::Glass ? kLitGlass : 0) |
                  (LitByLamps(d) ? kLitLights : 0) | shadowMode << kLitShadowShift;
        Program& p = UseLit(key);
        glUniform4f(p.Uniform("uBaseColor"), base.r, base.g, base.b, r.Alpha());
        if (kind != TextureKind::None) glBindTexture(GL_TEXTURE_2D, Surface(kind).id);
        glUniform1f(p.Uniform("uTileSize"), look.tileSize);
        glUniform1f(p.Uniform("uMacroSize"), look.macroSize);
        glUniform1f(p.Uniform("uSpecular"), look.specular);
        glUniform1f(p.Uniform("uShininess"), look.shininess);
        glUniform1f(p.Uniform("uAlphaScale"), look.alphaScale);
        SetMatrix(p, "uModel", d.model);
        float nm[9];
        NormalMatrix(d.model, nm);
        glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, nm);
        SetVec3(p, "uObjectScale", {std::fabs(d.scale.x), std::fabs(d.scale.y), std::fabs(d.scale.z)});
        // A mirrored object turns its triangles over.
        glFrontFace(Determinant3(d.model) < 0 ? GL_CCW : GL_CW);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    }

    void DrawEffects(Engine& engine, const Camera& cam, const Matrix4x4& viewProj, const SunState& sun,
                     const EnvironmentDef& env) {
        const Transform& t = cam.transform();
        ViewBasis view{t.Position(), t.Right(), t.Up(), t.Forward()};
        float light = std::clamp(0.45f + 0.55f * sun.intensity * std::max(0.0f, -sun.direction.y) +
                                     0.3f * (env.ambientLight.r + env.ambientLight.g + env.ambientLight.b) / 3.0f,
                                 0.3f, 1.3f);
        effects.Clear();
        for (const TrailRenderer* tr : engine.FindObjectsOfType<TrailRenderer>())
            if (tr->IsVisible()) AddTrail(*tr, view, effects);
        for (const ParticleSystem* ps : engine.FindObjectsOfType<ParticleSystem>())
            if (ps->Enabled()) AddParticles(*ps, view, light, effects);
        for (const SpriteBillboard* b : engine.FindObjectsOfType<SpriteBillboard>())
            if (b->IsVisible()) AddBillboard(*b, sprites, view, effects);
        for (const SpriteRenderer* s : engine.FindObjectsOfType<SpriteRenderer>())
            if (s->Enabled()) AddSprite(*s, sprites, effects);
        for (const TextMesh* tm : engine.FindObjectsOfType<TextMesh>())
            if (tm->Enabled()) AddTextMesh(*tm, fonts, effects);
        if (effects.batches.empty()) return;
        SyncGlyphs();

        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effects.vertices.size() * sizeof(EffectVertex)),
                     effects.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(effects.indices.size() * sizeof(uint32_t)),
                     effects.indices.data(), GL_STREAM_DRAW);
        effect.Use();
        SetMatrix(effect, "uViewProj", viewProj);
        SetVec3(effect, "uCameraPos", view.position);
        SetFog(effect, env);
        glUniform1i(effect.Uniform("uTex"), 0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (const EffectBatch& b : effects.batches) {
            glUniform1i(effect.Uniform("uMode"), static_cast<int>(b.mode));
            if (b.mode == EffectMode::Sprite && b.texture >= 0 && static_cast<size_t>(b.texture) < spritePages.size())
                glBindTexture(GL_TEXTURE_2D, spritePages[static_cast<size_t>(b.texture)].id);
            else if (b.mode == EffectMode::Glyph)
                glBindTexture(GL_TEXTURE_2D, glyphs.id);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        }
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }

    void MotionBlurPass(const Camera& cam, const MotionBlur& blur, Rect r) {
        EnsureHistory();
        bool continuing = historyCamera == cam.InstanceId() && historyFrame == frame - 1;
        historyCamera = cam.InstanceId();
        historyFrame = frame;
        if (continuing) {
            glBindFramebuffer(GL_FRAMEBUFFER, historyFbo);
            glViewport(r.x, r.y, r.w, r.h);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            copy.Use();
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, frameColor);
            glUniform1i(copy.Uniform("uTex"), 0);
            float fw = static_cast<float>(width), fh = static_cast<float>(height);
            glUniform4f(copy.Uniform("uRect"), static_cast<float>(r.x) / fw, static_cast<float>(r.y) / fh,
                        static_cast<float>(r.w) / fw, static_cast<float>(r.h) / fh);
            glUniform2f(copy.Uniform("uTexel"), 1.0f / fw, 1.0f / fh);
            glUniform1f(copy.Uniform("uAlpha"), 1.0f - std::clamp(blur.blurAmount, 0.0f, 0.92f));
            glUniform1i(copy.Uniform("uBlur"), blur.extraBlur ? 1 : 0);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDisable(GL_BLEND);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, historyFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameFbo);
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, historyFbo);
        }
        glBlitFramebuffer(r.x, r.y, r.x + r.w, r.y + r.h, r.x, r.y, r.x + r.w, r.y + r.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
    }

    void DrawCamera(Engine& engine, const Camera& cam, const SunState& sun, const EnvironmentDef& env, float shadowDistance) {
        ViewportRect pr = cam.PixelRect();
        Rect r{static_cast<int>(std::floor(pr.x)), static_cast<int>(std::floor(pr.y)), 0, 0};
        r.w = static_cast<int>(std::ceil(pr.x + pr.width)) - r.x;
        r.h = static_cast<int>(std::ceil(pr.y + pr.height)) - r.y;
        r.w = std::min(r.w, width - r.x);
        r.h = std::min(r.h, height - r.y);
        if (r.w <= 0 || r.h <= 0) return;

        Matrix4x4 viewProj = cam.ProjectionMatrix() * cam.WorldToCameraMatrix();
        Matrix4x4 lightVP;
        bool shadows = ShadowPass(cam, sun, shadowDistance, lightVP);

        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glViewport(r.x, r.y, r.w, r.h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.w, r.h);
        glDepthMask(GL_TRUE);
        switch (cam.clearFlags) {
            case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::SolidColor: {
                Color c = cam.backgroundColor;
                glClearColor(c.r, c.g, c.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case CameraClearFlags::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        glDisable(GL_SCISSOR_TEST);
        if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(cam, viewProj, sun, env, engine.GetClock().time);

        Vector3 eye = cam.transform().Position();
        std::vector<MeshDraw> draws = Draws(Frustum(viewProj), eye, false);
        std::vector<MeshDraw> opaque, transparent;
        for (const MeshDraw& d : draws)
            (d.renderer->IsTransparent() || d.renderer->texture == TextureKind::Glass ? transparent : opaque).push_back(d);
        std::sort(opaque.begin(), opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
            if (a.renderer->texture != b.renderer->texture) return a.renderer->texture < b.renderer->texture;
            return a.distance < b.distance;
        });
        std::sort(transparent.begin(), transparent.end(),
                  [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        PrepareLit(cam, viewProj, sun, env, shadows, lightVP);
        for (const MeshDraw& d : opaque) DrawMesh(d, shadows, sun.shadows);
        if (!transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            // Back faces first, then front faces: the inside of a bottle shows through its front.
            for (const MeshDraw& d : transparent) {
                glCullFace(GL_FRONT);
                DrawMesh(d, shadows, sun.shadows);
                glCullFace(GL_BACK);
                DrawMesh(d, shadows, sun.shadows);
            }
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        glFrontFace(GL_CW);
        DrawEffects(engine, cam, viewProj, sun, env);

        if (const MotionBlur* mb = cam.GetComponent<MotionBlur>(); mb && mb->Enabled()) MotionBlurPass(cam, *mb, r);
    }

    void DrawInterface(Engine& engine) {
        UiModule* module = engine.GetModule<UiModule>();
        if (!module) return;
        uiGeometry.Clear();
        uidraw::UiPainter painter(sprites, fonts);
        painter.Paint(module->DrawList(), uiGeometry);
        if (uiGeometry.batches.empty()) return;
        SyncGlyphs();

        glBindFramebuffer(GL_FRAMEBUFFER, frameFbo);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ui.Use();
        glUniform2f(ui.Uniform("uScreenSize"), module->ScreenWidth(), module->ScreenHeight());
        glUniform1i(ui.Uniform("uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiGeometry.vertices.size() * sizeof(uidraw::UiVertex)),
                     uiGeometry.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiGeometry.indices.size() * sizeof(uint32_t)),
                     uiGeometry.indices.data(), GL_STREAM_DRAW);
        // Interface pixels map onto the frame even when the two sizes differ for a frame.
        float sx = static_cast<float>(width) / std::max(1.0f, module->ScreenWidth());
        float sy = static_cast<float>(height) / std::max(1.0f, module->ScreenHeight());
        for (const uidraw::UiBatch& b : uiGeometry.batches) {
            if (b.indexCount == 0) continue;
            if (b.clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(b.clip.x * sx)), static_cast<GLint>(std::floor(b.clip.y * sy)),
                          static_cast<GLsizei>(std::ceil(b.clip.width * sx)), static_cast<GLsizei>(std::ceil(b.clip.height * sy)));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            if (b.texture == uidraw::kGlyphTexture) {
                glUniform1i(ui.Uniform("uMode"), 1);
                glBindTexture(GL_TEXTURE_2D, glyphs.id);
            } else {
                glUniform1i(ui.Uniform("uMode"), 0);
                size_t page = static_cast<size_t>(std::max(0, b.texture));
                glBindTexture(GL_TEXTURE_2D, spritePages[std::min(page, spritePages.size() - 1)].id);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    void CheckErrors() {
        GLenum e = glGetError();
        if (e != GL_NO_ERROR && !reportedError) {
            reportedError = true;
            Debug::LogError("render: GL error " + std::to_string(e) + " during a frame");
        }
    }
};

GlRenderBackend::GlRenderBackend(std::shared_ptr<GlSurface> surface)
    : surface_(std::move(surface)), impl_(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() { impl_.reset(); }

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::shared_ptr<GlSurface> surface, std::string& error) {
    if (!surface) {
        error = "no surface to draw on";
        return nullptr;
    }
    bool gles = surface->IsGles();
    int version = epoxy_gl_version();
    if (gles ? version < 30 : version < 33) {
        error = "the GL context is version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                (gles ? "; OpenGL ES 3.0 is needed" : "; OpenGL 3.3 is needed");
        return nullptr;
    }
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend(std::move(surface)));
    if (!b->impl_->Init(gles, error)) return nullptr;
    return b;
}

void GlRenderBackend::SetShadowMapSize(int size) {
    int s = 512;
    while (s < size && s < 4096) s *= 2;
    if (s == impl_->shadowSize) return;
    impl_->shadowSize = s;
    impl_->MakeShadowMap();
}

void GlRenderBackend::BeginFrame() {}

void GlRenderBackend::DrawScene(Engine& engine) {
    Impl& d = *impl_;
    ++d.frame;
    d.fonts.BeginFrame();
    int w = std::max(1, surface_->DrawableWidth()), h = std::max(1, surface_->DrawableHeight());
    d.EnsureFrame(w, h);
    RenderModule& module = RenderModule::Of(engine);
    if (module.ScreenWidth() != w || module.ScreenHeight() != h) module.SetScreenSize(w, h);

    glBindFramebuffer(GL_FRAMEBUFFER, d.frameFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);

    d.Gather(engine);
    SunState sun = module.Sun();
    const EnvironmentDef& env = module.Environment();
    for (Camera* cam : module.Cameras()) d.DrawCamera(engine, *cam, sun, env, shadowDistance_);
    d.DrawInterface(engine);
    d.DropIdleMeshes();
    d.CheckErrors();
    ++frames_;
}

void GlRenderBackend::EndFrame() {
    Impl& d = *impl_;
    if (!d.frameFbo) return;
    int w = surface_->DrawableWidth(), h = surface_->DrawableHeight();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, d.width, d.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, w == d.width && h == d.height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    surface_->Present();
}

RgbaImage GlRenderBackend::ReadFrame() const {
    const Impl& d = *impl_;
    RgbaImage img;
    if (!d.frameFbo) return img;
    img.width = d.width;
    img.height = d.height;
    std::vector<uint8_t> raw(static_cast<size_t>(d.width) * static_cast<size_t>(d.height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    img.pixels.resize(raw.size());
    size_t row = static_cast<size_t>(d.width) * 4;
    for (int y = 0; y < d.height; ++y)
        std::copy_n(&raw[static_cast<size_t>(d.height - 1 - y) * row], row, &img.pixels[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
    return img;
}

bool GlRenderBackend::Screenshot(const std::string& path) {
    RgbaImage img = ReadFrame();
    if (img.width == 0) return false;
    return WritePng(path, img);
}

}  // namespace engine
