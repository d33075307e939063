// One camera's sky and lit meshes: sun with shadow map, hemisphere ambient, the nearest point
// and spot lights, procedural surfaces and fog, in the lit program variant each mesh needs.

#include "platform/render/gl/scene_pass.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/gl/procedural_textures.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/gl/shadow_pass.h"

namespace engine::gl {

namespace {

// Bits of a lit program's key: three flags, then the shadow mode from bit 3 up. A textured mesh
// near a lamp with soft shadows gets 1 | 4 | 2 << 3 = 21, and 21 >> 3 gives back mode 2.
constexpr int kLitTextured = 1, kLitGlass = 2, kLitLights = 4, kLitShadowShift = 3;

struct SkyLook {
    SkyColors colors;
    float clouds = 0.45f;
};

std::string Lower(std::string s) {
    // Goes through unsigned char because tolower is undefined for negative values, which a plain
    // char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Starts from the camera's own colours and lets a known skybox name replace them; an unknown name
// changes nothing and "clear" just removes the clouds. DrawSky and PrepareLit both call it, so the
// ambient light on meshes matches the sky behind them.
SkyLook SkyFor(const CameraView& view) {
    SkyLook look{view.sky, 0.45f};
    if (!view.skybox || view.skybox->material.empty()) return look;
    std::string m = Lower(view.skybox->material);
    if (m == "sunset" || m == "dusk") look = {{{0.30f, 0.34f, 0.62f}, {0.98f, 0.62f, 0.40f}, {0.34f, 0.26f, 0.24f}}, 0.40f};
    else if (m == "overcast" || m == "cloudy") look = {{{0.56f, 0.59f, 0.64f}, {0.78f, 0.80f, 0.83f}, {0.40f, 0.40f, 0.40f}}, 0.85f};
    else if (m == "night") look = {{{0.02f, 0.03f, 0.09f}, {0.10f, 0.13f, 0.22f}, {0.04f, 0.04f, 0.05f}}, 0.15f};
    else if (m == "clear") look.clouds = 0;
    return look;
}

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a}; }

// Normals need the inverse transpose to stay perpendicular under uneven scale. Swapping the
// indexes while copying does the transposing, which is why the upload passes GL_FALSE.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 inv = model.Inverse();
    // The inverse's transpose, upper 3x3, column-major.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = inv.At(col, row);
}

// DrawMesh uses just the sign: negative means the matrix mirrors, as a scale of (-1, 1, 1) does.
float Determinant3(const Matrix4x4& m) {
    return m.At(0, 0) * (m.At(1, 1) * m.At(2, 2) - m.At(1, 2) * m.At(2, 1)) -
           m.At(0, 1) * (m.At(1, 0) * m.At(2, 2) - m.At(1, 2) * m.At(2, 0)) +
           m.At(0, 2) * (m.At(1, 0) * m.At(2, 1) - m.At(1, 1) * m.At(2, 0));
}

}  // namespace

ScenePass::~ScenePass() {
    for (Texture& t : surfaces_) t.Release();
    noise_.Release();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Must succeed before anything is drawn. It stores gles_ first because both variant builders read
// it, and it leaves the plain sky and lit programs built, which DrawSky and UseLit fall back on.
// The textured sky is left to its first use.
bool ScenePass::Init(bool gles, bool anisotropy, std::string& error) {
    gles_ = gles;
    anisotropy_ = anisotropy;
    if (!SkyVariant(SkyDetail::ProceduralClouds, error) || !SkyVariant(SkyDetail::Gradient, error)) {
        error = "sky program: " + error;
        return false;
    }
    // The richest and the plainest variant of the lit program: if these build, all do.
    if (!LitVariant(kLitTextured | kLitGlass | kLitLights | (2 << kLitShadowShift), error) || !LitVariant(0, error)) {
        error = "lit program: " + error;
        return false;
    }
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

// Made on first use, so a kind no mesh shows costs nothing. The parameter calls act on the bound
// texture and so rely on UploadTexture leaving the new one bound.
Texture& ScenePass::Surface(TextureKind kind) {
    Texture& t = surfaces_[static_cast<int>(kind)];
    if (!t.id) {
        TextureImage img = MakeSurfaceTexture(kind);
        UploadTexture(t, img.width, img.height, GL_RGBA8, GL_RGBA, img.rgba.data(), true, true);
        if (anisotropy_) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
    return t;
}

// Built once per detail level and kept. A failed build returns null with the reason in error and
// leaves the slot empty, so the next call tries again.
Program* ScenePass::SkyVariant(SkyDetail detail, std::string& error) {
    auto& slot = sky_[static_cast<int>(detail)];
    if (slot) return slot.get();
    auto p = std::make_unique<Program>();
    std::string defines = "#define CLOUDS " + std::to_string(static_cast<int>(detail)) + "\n";
    if (!p->Build(shaders::kSkyVertex, shaders::kSkyFragment, gles_, error, defines)) return nullptr;
    slot = std::move(p);
    return slot.get();
}

// The procedural sky's four octaves of value noise (its hash, its octave offsets, doubling
// frequencies) on a lattice that wraps every kNoisePeriod cells, so the texture tiles: the
// same clouds for one lookup.
constexpr int kNoiseSize = 256, kNoisePeriod = 16;

GLuint ScenePass::NoiseTexture() {
    if (noise_.id) return noise_.id;
    auto fract = [](float v) { return v - std::floor(v); };
    auto hash = [&](float x, float y, int period) {
        auto p = static_cast<float>(period);
        // Wraps the lattice point into 0..period before hashing, so opposite edges draw the same
        // values: with period 16, both -1 and 15 hash as 15.
        x = x - p * std::floor(x / p);
        y = y - p * std::floor(y / p);
        x = fract(x * 123.34f), y = fract(y * 456.21f);
        float d = x * (x + 45.32f) + y * (y + 45.32f);
        x += d, y += d;
        return fract(x * y);
    };
    auto noise = [&](float x, float y, int period) {
        float ix = std::floor(x), iy = std::floor(y);
        float fx = x - ix, fy = y - iy;
        fx = fx * fx * (3 - 2 * fx);
        fy = fy * fy * (3 - 2 * fy);
        float a = hash(ix, iy, period), b = hash(ix + 1, iy, period);
        float c = hash(ix, iy + 1, period), d = hash(ix + 1, iy + 1, period);
        float bottom = a + (b - a) * fx, top = c + (d - c) * fx;
        return bottom + (top - bottom) * fy;
    };
    std::vector<uint8_t> texels(static_cast<size_t>(kNoiseSize) * kNoiseSize);
    for (int y = 0; y < kNoiseSize; ++y)
        for (int x = 0; x < kNoiseSize; ++x) {
            float px = static_cast<float>(x) * kNoisePeriod / kNoiseSize, py = static_cast<float>(y) * kNoisePeriod / kNoiseSize;
            float sum = 0, amp = 0.5f;
            // The position doubles with each octave, so the period must double too, or the finer
            // octaves would no longer fit the tile. The weights add up to 0.9375 and are not
            // scaled back to 1.
            for (int o = 0, period = kNoisePeriod; o < 4; ++o, period *= 2, amp *= 0.5f) {
                sum += amp * noise(px, py, period);
                px = px * 2 + 1.7f, py = py * 2 + 9.2f;
            }
            texels[static_cast<size_t>(y) * kNoiseSize + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::clamp(sum, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    UploadTexture(noise_, kNoiseSize, kNoiseSize, GL_R8, GL_RED, texels.data(), true, true);
    // Set after the upload to replace its minifying filter; SetFiltering leaves this texture
    // alone.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    return noise_.id;
}

// Updates the textures already made; Surface reads trilinear_ for those made later. It leaves the
// last one bound, which does no harm because DrawMesh binds its own before a textured draw.
void ScenePass::SetFiltering(bool trilinear) {
    if (trilinear == trilinear_) return;
    trilinear_ = trilinear;
    // Blending two mipmap levels is a software rasterizer's dearest texture lookup.
    for (Texture& t : surfaces_) {
        if (!t.id) continue;
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    }
}

// Runs between the opaque and the transparent meshes, so hidden sky pixels are not shaded and
// glass blends over a finished sky. It changes the program in use and the depth and culling state,
// which DrawMeshes sets again afterwards.
void ScenePass::DrawSky(const CameraView& view, const RenderFrame& frame) {
    SkyLook look = SkyFor(view);
    const SunState& sun = frame.sun;
    const EnvironmentDef& env = frame.environment;
    // A sky without clouds takes the plain gradient program whatever the quality level asks.
    SkyDetail detail = look.clouds > 0 ? frame.quality.sky : SkyDetail::Gradient;
    std::string error;
    Program* p = SkyVariant(detail, error);
    if (!p) {
        errors_.Report("render: sky program: " + error);
        // Init has already built this variant, so the call finds it in its slot. The detail is
        // changed along with it, to skip the noise texture below.
        p = SkyVariant(SkyDetail::Gradient, error);
        detail = SkyDetail::Gradient;
    }
    Program& sky = *p;
    // Behind everything drawn so far: only the pixels still at the far plane take the sky.
    glEnable(GL_DEPTH_TEST);
    // Equality has to pass, since the sky lies at the far plane, the same depth as the untouched
    // pixels.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky.Use();
    SetMatrix(sky, "uInvViewProj", view.viewProjection.Inverse());
    SetColor3(sky, "uTop", look.colors.top);
    SetColor3(sky, "uHorizon", look.colors.horizon);
    SetColor3(sky, "uBottom", look.colors.bottom);
    SetVec3(sky, "uSunDir", sun.direction);
    // Capped for the sky alone: a sun of intensity 3 counts as 1.5 here and as 3 on the meshes.
    SetColor3(sky, "uSunColor", sun.color, std::min(sun.intensity, 1.5f));
    glUniform1f(sky.Uniform("uClouds"), look.clouds);
    // Reduced in double before narrowing to float, so the drift stays smooth in a long session; it
    // starts over after 250000 time units.
    float drift = static_cast<float>(std::fmod(frame.time * 0.004, 1000.0));
    glUniform2f(sky.Uniform("uCloudOffset"), drift, drift * 0.3f);
    glUniform1f(sky.Uniform("uFogAmount"), env.fog ? 0.75f : 0.0f);
    SetColor3(sky, "uFogColor", env.fogColor);
    if (detail == SkyDetail::TexturedClouds) {
        // Unit 2 keeps the noise away from the surface texture on unit 0 and the shadow map on
        // unit 1. It is selected before NoiseTexture, whose first call also binds while uploading.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, NoiseTexture());
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(sky.Uniform("uNoise"), 2);
        glUniform1f(sky.Uniform("uNoisePeriod"), static_cast<float>(kNoisePeriod));
    }
    // The three vertices carry no attributes, but a core profile still needs a vertex array bound
    // to draw.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Writing must be back on, as a depth clear is masked by it too.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Sorts the camera's visible meshes into two lists, then draws opaque ones, the sky if asked for,
// and transparent ones. The gpu list runs parallel to frame.meshes, and view.meshes holds indexes
// into both. The lists are members, so their storage is reused from one camera to the next.
void ScenePass::DrawMeshes(const CameraView& view, const RenderFrame& frame, const std::vector<GpuMesh*>& gpu,
                           const ShadowPass& shadows, bool shadowed, const Matrix4x4& lightViewProjection, bool sky) {
    SetFiltering(frame.quality.trilinearFiltering);
    Frustum volume(view.viewProjection);
    opaque_.clear();
    transparent_.clear();
    for (uint32_t i : view.meshes) {
        MeshDraw d;
        if (!PlaceMesh(frame.meshes[i], *gpu[i], volume, view.position, d)) continue;
        const MeshRenderer& r = d.Renderer();
        (r.IsTransparent() || r.texture == TextureKind::Glass ? transparent_ : opaque_).push_back(d);
    }
    // Near to far: the depth test then drops what the near ones hide (the gun before the
    // ground) before it is shaded, which is worth far more than fewer texture changes.
    std::sort(opaque_.begin(), opaque_.end(), [](const MeshDraw& a, const MeshDraw& b) { return a.distance < b.distance; });
    // Blending depends on order, so the farthest is drawn first and nearer ones are laid over it.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const MeshDraw& a, const MeshDraw& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Comes before the first DrawMesh, which reads the lamps and camera values gathered here.
    PrepareLit(view, frame, shadows, shadowed, lightViewProjection);
    // The softer of what the sun asks and what the level allows.
    ShadowQuality shadowKind = frame.sun.shadows == LightShadows::Hard && frame.quality.shadows == ShadowQuality::Soft
                                   ? ShadowQuality::Hard
                                   : frame.quality.shadows;
    for (const MeshDraw& d : opaque_) DrawMesh(d, shadowed, shadowKind);
    if (sky) {
        DrawSky(view, frame);
        // The sky's program is now in use. Without this reset, UseLit could take the last lit
        // program for current, skip Use and send the mesh's uniforms to the sky program.
        currentLit_ = nullptr;
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    if (transparent_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces still test depth but do not write it, so one cannot hide another that
    // is drawn later.
    glDepthMask(GL_FALSE);
    // Back faces first, then front faces: the inside of a bottle shows through its front.
    for (const MeshDraw& d : transparent_) {
        // Culling the front faces leaves the back ones, so each transparent mesh costs two draws.
        glCullFace(GL_FRONT);
        DrawMesh(d, shadowed, shadowKind);
        glCullFace(GL_BACK);
        DrawMesh(d, shadowed, shadowKind);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns the key's bits into shader defines and keeps the program under that key. Failures are not
// stored, so a later call builds again.
Program* ScenePass::LitVariant(int key, std::string& error) {
    auto it = lit_.find(key);
    if (it != lit_.end()) return it->second.get();
    std::string defines;
    if (key & kLitTextured) defines += "#define TEXTURED 1\n";
    if (key & kLitGlass) defines += "#define GLASS 1\n";
    if (key & kLitLights) defines += "#define LIGHTS 1\n";
    defines += "#define SHADOWS " + std::to_string(key >> kLitShadowShift) + "\n";
    auto p = std::make_unique<Program>();
    if (!p->Build(shaders::kLitVertex, shaders::kLitFragment, gles_, error, defines)) return nullptr;
    // Uniforms belong to the program and outlast a switch to another, so these fixed values are
    // set once, right after the build. The samplers name units 0 and 1.
    p->Use();
    glUniform1i(p->Uniform("uDetail"), 0);
    glUniform1i(p->Uniform("uShadowMap"), 1);
    glUniform1f(p->Uniform("uShadowStrength"), 1.0f);
    return lit_.emplace(key, std::move(p)).first->second.get();
}

// Gathers once per camera what the lit programs share; UseLit copies it into a program when that
// program is first needed. Raising the stamp is what marks the values held by every program as out
// of date.
void ScenePass::PrepareLit(const CameraView& view, const RenderFrame& frame, const ShadowPass& shadows, bool shadowed,
                           const Matrix4x4& lightViewProjection) {
    ++cameraStamp_;
    currentLit_ = nullptr;
    LitCamera& c = litCam_;
    const EnvironmentDef& env = frame.environment;
    const Matrix4x4& lightVP = lightViewProjection;
    c.viewProj = view.viewProjection;
    c.lightVP = lightVP;
    c.eye = view.position;
    c.sun = frame.sun;
    // Kept as a pointer into the frame, so litCam_ must not be read for drawing after that frame
    // is gone.
    c.env = &env;
    SkyLook look = SkyFor(view);
    c.skyAmbient = Add(Scale(env.ambientLight, 0.9f), Scale(look.colors.top, 0.22f));
    c.groundAmbient = Add(Scale(env.ambientLight, 0.55f), Scale(look.colors.bottom, 0.12f));
    c.skyTop = look.colors.top;
    c.skyHorizon = look.colors.horizon;
    // The length of the matrix's first row is how far shadow-map x moves per world unit, whichever
    // way the light is turned. The map spans 2 in those coordinates, so a box 40 wide gives 0.05,
    // and with 2048 texels one texel covers 2 / (0.05 * 2048) = 0.0195. The normal offset is one
    // and a half of that, about 0.029.
    float len = std::sqrt(lightVP.At(0, 0) * lightVP.At(0, 0) + lightVP.At(0, 1) * lightVP.At(0, 1) +
                          lightVP.At(0, 2) * lightVP.At(0, 2));
    float mapSize = static_cast<float>(shadows.Size());
    float texelWorld = len > 0 ? 2.0f / (len * mapSize) : 0.0f;
    c.normalOffset = shadowed ? texelWorld * 1.5f : 0.0f;
    c.shadowTexel = 1.0f / mapSize;

    // The nearest point and spot lights.
    std::vector<const Light*> near(frame.lights.begin(), frame.lights.end());
    std::sort(near.begin(), near.end(), [&](const Light* a, const Light* b) {
        return Vector3::Distance(a->transform().Position(), c.eye) < Vector3::Distance(b->transform().Position(), c.eye);
    });
    // Lamps beyond kMaxLights are dropped, the farthest from the eye first; with no lamps the
    // count is 0 and the loop does not run.
    c.lightCount = std::min<int>(kMaxLights, static_cast<int>(near.size()));
    for (int i = 0; i < c.lightCount; ++i) {
        const Light& l = *near[static_cast<size_t>(i)];
        Vector3 p = l.transform().Position(), f = l.transform().Forward();
        c.pos[i * 4 + 0] = p.x, c.pos[i * 4 + 1] = p.y, c.pos[i * 4 + 2] = p.z, c.pos[i * 4 + 3] = l.range;
        c.col[i * 4 + 0] = l.color.r * l.intensity, c.col[i * 4 + 1] = l.color.g * l.intensity;
        c.col[i * 4 + 2] = l.color.b * l.intensity;
        // A spot stores the cosine of half its angle, 0.866 for 60 degrees. A point light stores
        // -2, below any cosine, so no direction can fall outside its cone.
        c.col[i * 4 + 3] = l.type == LightType::Spot ? std::cos(l.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.0f;
        c.dir[i * 3 + 0] = f.x, c.dir[i * 3 + 1] = f.y, c.dir[i * 3 + 2] = f.z;
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows.Map());
    // Unit 0 must be active again, because Surface, SetFiltering and DrawMesh bind without
    // choosing a unit.
    glActiveTexture(GL_TEXTURE0);
}

// Whether any of the camera's point or spot lights reaches the object.
bool ScenePass::LitByLamps(const MeshDraw& d) const {
    for (int i = 0; i < litCam_.lightCount; ++i) {
        Vector3 p{litCam_.pos[i * 4], litCam_.pos[i * 4 + 1], litCam_.pos[i * 4 + 2]};
        // Two spheres overlap when their centres are closer than the radii together: range 10 and
        // radius 2 reach 11 but not 12. A spot's direction is ignored, so one facing away merely
        // picks the richer program and no light is missed.
        if (Vector3::Distance(p, d.center) < litCam_.pos[i * 4 + 3] + d.radius) return true;
    }
    return false;
}

// Makes the variant current and up to date with the camera, skipping whatever already holds. The
// caller may then set the mesh's own uniforms straight away.
Program& ScenePass::UseLit(int key) {
    std::string error;
    Program* p = LitVariant(key, error);
    if (!p) {
        // Every variant compiled at start-up once; this only happens on a broken driver.
        errors_.Report("render: lit program: " + error);
        // The plain variant has been kept since Init, so the mesh still appears, without texture,
        // lamps or shadows.
        p = LitVariant(0, error);
    }
    if (p != currentLit_) {
        p->Use();
        currentLit_ = p;
    }
    // Each program remembers the camera it was last filled for, so the block below runs once per
    // program and camera, however often meshes switch between programs.
    int64_t& stamp = litCamera_[p];
    if (stamp != cameraStamp_) {
        stamp = cameraStamp_;
        const LitCamera& c = litCam_;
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
        glUniform1f(p->Uniform("uShadowTexel"), c.shadowTexel);
        glUniform1i(p->Uniform("uLightCount"), c.lightCount);
        // The arrays go over whole. Slots past lightCount can still hold an earlier camera's
        // lamps, so uLightCount has to go with them.
        glUniform4fv(p->Uniform("uLightPos"), kMaxLights, c.pos);
        glUniform4fv(p->Uniform("uLightColor"), kMaxLights, c.col);
        glUniform3fv(p->Uniform("uLightDir"), kMaxLights, c.dir);
    }
    return *p;
}

void ScenePass::DrawMesh(const MeshDraw& d, bool shadowed, ShadowQuality shadowKind) {
    const MeshRenderer& r = d.Renderer();
    const Matrix4x4& model = d.drawable->localToWorld;
    Vector3 scale = d.drawable->lossyScale;
    TextureKind kind = r.texture;
    Color base = r.color;
    // Exact white stands for no colour chosen, so the material's own is used and the renderer's
    // alpha kept: white wood becomes 0.64, 0.44, 0.26. A nearly white tint is left as it is.
    if (kind != TextureKind::None && base.r == 1 && base.g == 1 && base.b == 1) {
        Color def = DefaultSurfaceColor(kind);
        base = {def.r, def.g, def.b, base.a};
    }
    SurfaceLook look = LookOf(kind);
    // 0 is no shadow, 1 hard, 2 soft. A mesh that does not receive shadows gets 0 even when the
    // pass has a shadow map.
    int shadowMode = !shadowed || !r.receiveShadows ? 0 : shadowKind == ShadowQuality::Hard ? 1 : shadowKind == ShadowQuality::Soft ? 2 : 0;
    int key = (kind != TextureKind::None ? kLitTextured : 0) | (kind == TextureKind::Glass ? kLitGlass : 0) |
              (LitByLamps(d) ? kLitLights : 0) | shadowMode << kLitShadowShift;
    // Has to come before the uniform calls below, which write to the program in use.
    Program& p = UseLit(key);
    glUniform4f(p.Uniform("uBaseColor"), base.r, base.g, base.b, r.Alpha());
    if (kind != TextureKind::None) glBindTexture(GL_TEXTURE_2D, Surface(kind).id);
    glUniform1f(p.Uniform("uTileSize"), look.tileSize);
    glUniform1f(p.Uniform("uMacroSize"), look.macroSize);
    glUniform1f(p.Uniform("uSpecular"), look.specular);
    glUniform1f(p.Uniform("uShininess"), look.shininess);
    glUniform1f(p.Uniform("uAlphaScale"), look.alphaScale);
    SetMatrix(p, "uModel", model);
    float nm[9];
    NormalMatrix(model, nm);
    glUniformMatrix3fv(p.Uniform("uNormalMatrix"), 1, GL_FALSE, nm);
    // Sizes without sign: mirroring is dealt with by the winding order below.
    SetVec3(p, "uObjectScale", {std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // A mirrored object turns its triangles over.
    glFrontFace(Determinant3(model) < 0 ? GL_CCW : GL_CW);
    glBindVertexArray(d.mesh->vao);
    // The null pointer is an offset of zero into the index buffer that the vertex array brings
    // along.
    glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::gl
