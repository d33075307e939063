#pragma once
// Cameras, drawables, lights, sky, fog, trails, particles and image effects as data. A render
// backend reads these components each frame and draws them; with the null backend (the
// default) they run headless, so game code and tests see the same values with or without GL.
//
// Conventions: left-handed world (+X right, +Y up, +Z forward); screen points are pixels from
// the bottom-left of the screen; viewport points are 0..1 across the camera's own rectangle,
// with z the distance along the camera's forward axis.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/core.h"

namespace engine {

class Camera;

// ---------------------------------------------------------------- field types

// A rectangle: normalized (0..1 of the screen) for a camera's viewport, or in pixels.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    bool operator==(const ViewportRect&) const = default;
};

// Read as [x, y, width, height] or {"x", "y", "width", "height"}; written as the array.
template <>
struct FieldCodec<ViewportRect> : PlainCopy<ViewportRect> {
    static bool Read(ViewportRect& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const ViewportRect& f);
};

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };
enum class FogMode { Linear, Exponential, ExponentialSquared };
enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };
enum class MeshShape { Box, Sphere, Cylinder, Capsule, Cone, Plane, Lathe, Composite };
enum class TextureKind { None, Wood, Glass, Terracotta, Grass, Sand, Metal };
enum class ParticleKind { GlassShards, WoodSplinters, TerracottaChips, Dust, Feathers, Blood };

namespace detail {
// Enum fields of this module read from their names (any case) or numbers, written as names,
// so scene files say "shape": "Cylinder".
template <class E>
struct RenderEnumCodec : PlainCopy<E> {
    static bool Read(E& f, const DataValue& v, FieldContext&, std::string& err);
    static DataValue Write(const E& f);
};
}  // namespace detail

template <> struct FieldCodec<CameraClearFlags> : detail::RenderEnumCodec<CameraClearFlags> {};
template <> struct FieldCodec<FogMode> : detail::RenderEnumCodec<FogMode> {};
template <> struct FieldCodec<LightType> : detail::RenderEnumCodec<LightType> {};
template <> struct FieldCodec<LightShadows> : detail::RenderEnumCodec<LightShadows> {};
template <> struct FieldCodec<MeshShape> : detail::RenderEnumCodec<MeshShape> {};
template <> struct FieldCodec<TextureKind> : detail::RenderEnumCodec<TextureKind> {};
template <> struct FieldCodec<ParticleKind> : detail::RenderEnumCodec<ParticleKind> {};

// ---------------------------------------------------------------- scene-wide settings

// A vertical sky gradient.
struct SkyColors {
    Color top, horizon, bottom;
    bool operator==(const SkyColors&) const = default;
};

// The scene-wide look: ambient light, fog, the sun when no directional Light is enabled, and
// the sky of cameras that clear to the skybox without a Skybox of their own.
struct EnvironmentDef {
    Color ambientLight{0.45f, 0.47f, 0.52f};
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.74f, 0.80f, 0.86f};
    float fogDensity = 0.01f;         // exponential modes
    float fogStartDistance = 50.0f;   // linear mode
    float fogEndDistance = 400.0f;
    Vector3 sunDirection{-0.32f, -0.77f, 0.55f};  // the way the light travels
    Color sunColor{1.0f, 0.96f, 0.88f};
    float sunIntensity = 1.0f;
    LightShadows sunShadows = LightShadows::Soft;
    Color skyTopColor{0.24f, 0.46f, 0.82f};
    Color skyHorizonColor{0.74f, 0.85f, 0.95f};
    Color skyBottomColor{0.42f, 0.40f, 0.36f};

    // How much of a surface at this distance shows through the fog: 1 clear, 0 all fog.
    float FogFactor(float distance) const;
    SkyColors Sky() const { return {skyTopColor, skyHorizonColor, skyBottomColor}; }

    template <class T>
    static void ReflectFields(TypeBuilder<T>& t);
    static void Reflect(TypeBuilder<EnvironmentDef>& t) { ReflectFields(t); }
};

// The sun a renderer lights the scene with.
struct SunState {
    Vector3 direction;  // unit vector, the way the light travels
    Color color;
    float intensity = 1;
    LightShadows shadows = LightShadows::Soft;
};

// Scene-wide render settings and the screen size of the running engine. The app feeds the
// screen size (default 1280x800); cameras turn it into pixels.
class RenderSettings {
public:
    static EnvironmentDef& Environment();
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
    // The first enabled directional Light, else the environment's sun.
    static SunState Sun();
};

// Puts its values into the scene-wide settings when enabled, so a scene file states its sky,
// fog and sun.
class SceneEnvironment final : public Component, public EnvironmentDef {
public:
    void OnEnable() override;
    static void Reflect(TypeBuilder<SceneEnvironment>& t);
};

// ---------------------------------------------------------------- cameras

// A ray from a camera through a screen or viewport point, in world space.
struct ViewRay {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera drawing the scene into its rectangle of the screen.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // draw order: lower first
    ViewportRect rect;   // normalized
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, by depth (ties in creation order).
    static std::vector<Camera*> AllCameras();

    // The part of the screen this camera draws to, in pixels.
    ViewportRect PixelRect() const;
    float Aspect() const;

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // Starts on the near plane.
    ViewRay ScreenPointToRay(Vector3 screen) const;
    ViewRay ViewportPointToRay(Vector3 viewport) const;

    // OpenGL conventions: the view matrix maps into a right-handed eye space looking down -Z,
    // the projection into clip space with depth -1..1.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    // From an enabled Skybox on the camera's object, else the scene's.
    SkyColors Sky() const;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Camera>& t);
};

// Base of full-screen effects on a camera's object; the renderer applies the enabled ones in
// component order.
class ImageEffect : public Component {
public:
    ~ImageEffect() override = default;
};

// Blends each frame with the previous ones: the finishing shot's smear.
class MotionBlur final : public ImageEffect {
public:
    float blurAmount = 0.8f;  // 0..1, how much of the previous frames stays
    bool extraBlur = false;
    static void Reflect(TypeBuilder<MotionBlur>& t);
};

// The sky of the camera on the same object, in place of the scene's.
class Skybox final : public Component {
public:
    Color topColor{0.24f, 0.46f, 0.82f};
    Color horizonColor{0.74f, 0.85f, 0.95f};
    Color bottomColor{0.42f, 0.40f, 0.36f};
    std::string material;  // a named built-in sky; empty for the gradient
    SkyColors Colors() const { return {topColor, horizonColor, bottomColor}; }
    static void Reflect(TypeBuilder<Skybox>& t);
};

// A light; directional lights shine along the object's forward axis.
class Light final : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // degrees
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1.0f;
    static void Reflect(TypeBuilder<Light>& t);
};

// ---------------------------------------------------------------- drawables

// Base of everything drawn; disabled renderers are not drawn.
class Renderer : public Component {
public:
    ~Renderer() override = default;
    bool castShadows = true;
    bool receiveShadows = true;
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    template <class T>
    static void ReflectRenderer(TypeBuilder<T>& t) {
        t.Field("castShadows", &Renderer::castShadows).Field("receiveShadows", &Renderer::receiveShadows);
    }
};

// One piece of a composite mesh, placed in the mesh's local space. Its shape fills the unit
// box scaled by `scale`.
struct MeshPart {
    MeshShape shape = MeshShape::Box;
    Vector3 offset;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    Color color = Color::White();  // multiplies the renderer's colour
    std::vector<Vector2> profile;  // lathe parts
    int segments = 0;              // 0: the mesh's
    static void Reflect(TypeBuilder<MeshPart>& t);
};

// A procedural mesh. Every shape fills the box of `size` centred on the origin: a sphere of
// diameter size, a cylinder, capsule or cone standing on the Y axis (cone apex up), a plane
// in XZ facing +Y. A lathe revolves `profile` points (radius, height), bottom to top, about
// local Y in local units. A composite draws `parts` (which may not be composite themselves).
struct MeshDef {
    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::One();
    int segments = 24;  // around round shapes
    std::vector<Vector2> profile;
    std::vector<MeshPart> parts;
    static void Reflect(TypeBuilder<MeshDef>& t);
};

// Draws a procedural mesh with a flat or procedurally textured material.
class MeshRenderer final : public Renderer {
public:
    MeshDef mesh;
    Color color = Color::White();
    TextureKind texture = TextureKind::None;
    float transparency = 0.0f;  // 0 opaque, 1 invisible; multiplies with the colour's alpha
    float Alpha() const { return color.a * (1.0f - Mathf::Clamp01(transparency)); }
    bool IsTransparent() const { return Alpha() < 0.999f; }
    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

// A quad facing the camera at the object's position.
class SpriteBillboard final : public Renderer {
public:
    std::string sprite;  // an atlas sprite by name
    Vector2 size = Vector2::One();
    Color color = Color::White();
    static void Reflect(TypeBuilder<SpriteBillboard>& t);
};

// A point of a trail: where the object was, and the game time it was there.
struct TrailPoint {
    Vector3 position;
    double time = 0;
};

// A ribbon behind a moving object: records its world positions (at least minVertexDistance
// apart, after each frame's movement) and drops those older than `time` game seconds. The
// renderer draws from the oldest point to the object's current position.
class TrailRenderer final : public Renderer {
public:
    float time = 5.0f;
    float startWidth = 0.1f;  // at the object
    float endWidth = 0.0f;    // at the oldest point
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    const std::vector<TrailPoint>& Points() const { return points_; }
    int PositionCount() const { return static_cast<int>(points_.size()); }
    // Along the trail: 0 at the object, 1 at the oldest point.
    float WidthAt(float along) const { return Mathf::Lerp(startWidth, endWidth, along); }
    Color ColorAt(float along) const { return Color::Lerp(startColor, endColor, along); }

    void LateUpdate() override;
    static void Reflect(TypeBuilder<TrailRenderer>& t);

private:
    std::vector<TrailPoint> points_;
};

// One live particle, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    float rotation = 0;         // degrees about the view axis
    float angularVelocity = 0;  // degrees per second
    Color color = Color::White();
};

// Shards, splinters, chips, dust, feathers or blood. Play() emits `burstCount` particles at
// once (and `rateOverTime` per second while it plays) from the object's position, within
// `spreadAngle` of its forward axis, then simulates them on game time: gravity, drag, ageing.
// It stops playing when stopped, or when its duration is over and its last particle has died.
class ParticleSystem final : public Component {
public:
    ParticleKind kind = ParticleKind::Dust;
    bool playOnAwake = true;
    int burstCount = 20;
    float rateOverTime = 0.0f;
    float duration = 1.0f;  // seconds of rate emission; forever when looping
    bool loop = false;
    float startSpeed = 5.0f;
    float speedVariation = 0.3f;     // fraction of startSpeed, either way
    float lifetime = 1.5f;
    float lifetimeVariation = 0.25f;  // fraction of lifetime, shorter only
    float startSize = 0.1f;
    float sizeVariation = 0.3f;
    float gravityModifier = 1.0f;  // times 9.81 m/s² downward
    float drag = 0.0f;             // velocity lost per second, as a rate
    float spreadAngle = 180.0f;    // degrees from forward; 180 is every direction
    Color color = Color::White();
    int maxParticles = 500;
    int randomSeed = 0;  // 0: from the component's identity

    void Play();
    // Stops emitting; live particles fly on unless cleared.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    float NextRandom();  // in [0, 1)
    void Simulate(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 0;
};

// The usual colour of each kind of particle, for code that spawns them.
Color DefaultParticleColor(ParticleKind kind);

// ---------------------------------------------------------------- backends and the module

// What draws the scene. The GL backend draws what the components above describe; the null
// backend draws nothing.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame() = 0;
    virtual void DrawScene(Engine& engine) = 0;
    virtual void EndFrame() = 0;
    // Writes the last frame to an image file; false when there is no image.
    virtual bool Screenshot(const std::string& path) = 0;
};

// Draws nothing; counts the frames it was asked for.
class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame() override {}
    void DrawScene(Engine&) override { ++frames_; }
    void EndFrame() override {}
    bool Screenshot(const std::string&) override { return false; }
    int64_t FramesDrawn() const { return frames_; }

private:
    int64_t frames_ = 0;
};

// Rendering state of one engine: the backend, the cameras, the scene-wide settings and the
// screen size. Draws once per frame in the render phase.
class RenderModule final : public EngineModule {
public:
    RenderModule();
    ~RenderModule() override;
    static RenderModule& Of(Engine& engine);

    // Null restores the null backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *backend_; }
    bool Screenshot(const std::string& path) { return backend_->Screenshot(path); }

    EnvironmentDef& Environment() { return environment_; }
    // Sizes below one pixel become one.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    Camera* MainCamera() const;
    std::vector<Camera*> Cameras() const;
    SunState Sun() const;

    void OnRender() override;

    // Called by cameras as they wake and go.
    void AddCamera(Camera& camera) { cameras_.push_back(&camera); }
    void RemoveCamera(Camera& camera);

private:
    Engine* engine_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    EnvironmentDef environment_;
    int screenWidth_ = 1280;
    int screenHeight_ = 800;
    std::vector<Camera*> cameras_;  // awake cameras in the order they woke
};

// Registers every component type of this module with its designer fields.
void RegisterRenderTypes();

}  // namespace engine
