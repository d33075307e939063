#pragma once
// One camera's sky and lit meshes: the sky gradient, the lit program variants and the
// camera-wide values they share, the procedural surface textures, opaque meshes then
// transparent ones (internal to render/gl).

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/gl/gl_util.h"
#include "platform/render/gl/mesh_cache.h"

namespace engine::gl {

class ShadowPass;

class ScenePass {
public:
    explicit ScenePass(ErrorOnce& errors) : errors_(errors) {}
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;
    ~ScenePass();

    // Anisotropic filtering of the surface textures when `anisotropy`.
    bool Init(bool gles, bool anisotropy, std::string& error);
    // The view's meshes: opaque ones by material and then near to far, then the sky (with
    // `sky`) on the far plane behind them, then transparent ones far to near. With `shadowed`,
    // the shadow map holds the sun's depth as `lightViewProjection` sees it.
    void DrawMeshes(const CameraView& view, const RenderFrame& frame, const std::vector<GpuMesh*>& gpu,
                    const ShadowPass& shadows, bool shadowed, const Matrix4x4& lightViewProjection, bool sky);

private:
    static constexpr int kTextureKinds = 7;
    static constexpr int kMaxLights = 4;

    // Camera-wide values of the lit programs, set into each variant the first time it draws
    // for this camera.
    struct LitCamera {
        Matrix4x4 viewProj, lightVP;
        Vector3 eye;
        SunState sun;
        Color skyAmbient, groundAmbient, skyTop, skyHorizon;
        const EnvironmentDef* env = nullptr;
        float normalOffset = 0;
        float shadowTexel = 0;
        int lightCount = 0;
        float pos[kMaxLights * 4] = {}, col[kMaxLights * 4] = {}, dir[kMaxLights * 3] = {};
    };

    void DrawSky(const CameraView& view, const RenderFrame& frame);
    Program* SkyVariant(SkyDetail detail, std::string& error);
    GLuint NoiseTexture();
    Program* LitVariant(int key, std::string& error);
    void PrepareLit(const CameraView& view, const RenderFrame& frame, const ShadowPass& shadows, bool shadowed,
                    const Matrix4x4& lightViewProjection);
    bool LitByLamps(const MeshDraw& d) const;
    Program& UseLit(int key);
    void DrawMesh(const MeshDraw& d, bool shadowed, ShadowQuality shadowKind);
    Texture& Surface(TextureKind kind);
    void SetFiltering(bool trilinear);

    ErrorOnce& errors_;
    bool gles_ = false;
    bool anisotropy_ = false;
    bool trilinear_ = true;
    std::unique_ptr<Program> sky_[3];  // by SkyDetail
    Texture noise_;
    GLuint emptyVao_ = 0;
    // Lit program variants by key, and the camera whose uniforms each one holds.
    std::unordered_map<int, std::unique_ptr<Program>> lit_;
    std::unordered_map<const Program*, int64_t> litCamera_;
    Program* currentLit_ = nullptr;
    int64_t cameraStamp_ = 0;
    LitCamera litCam_;
    Texture surfaces_[kTextureKinds];
    std::vector<MeshDraw> opaque_, transparent_;
};

}  // namespace engine::gl
