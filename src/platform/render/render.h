#pragma once
// Cameras, drawables, lights, sky, fog, trails, particles and image effects as data. Each frame
// the render module gathers them into a RenderFrame that a backend draws; with the null backend
// (the default) they run headless, so game code and tests see the same values with or without GL.
//
// Conventions: left-handed world (+X right, +Y up, +Z forward); screen points are pixels from
// the bottom-left of the screen; viewport points are 0..1 across the camera's own rectangle,
// with z the distance along the camera's forward axis.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/core.h"

namespace engine {

class Camera;
class CameraSlot;
class SpriteRenderer;
class TextMesh;
class UiModule;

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

// ---------------------------------------------------------------- quality levels

// How the sun's shadow is looked up: none, one filtered lookup (a hard edge), or four (soft).
enum class ShadowQuality { Off, Hard, Soft };
// The sky behind the scene: the plain gradient, clouds from a small noise texture, or clouds
// from four octaves of per-pixel noise.
enum class SkyDetail { Gradient, TexturedClouds, ProceduralClouds };

// What one quality level sets. The 3D view is drawn at a resolution scale within
// [minResolutionScale, maxResolutionScale] (the interface always at full size), chosen each
// frame to hold the target frame time; a level whose two ends are equal draws at a fixed scale.
struct QualityLevel {
    const char* name = "";
    float minResolutionScale = 1.0f;  // never below 0.5
    float maxResolutionScale = 1.0f;
    ShadowQuality shadows = ShadowQuality::Soft;
    int shadowMapSize = 2048;   // texels a side
    float shadowDistance = 160.0f;  // metres from the camera over which shadows are drawn
    float particleScale = 1.0f;     // multiplies the particles every system emits
    SkyDetail sky = SkyDetail::ProceduralClouds;
    bool trilinearFiltering = true;  // blends mipmap levels of surface textures (else the nearest level)
};

// The engine's quality levels, by index: 0 "Fastest", 1 "Fast", 2 "Low", 3 "Medium", 4 "High"
// (see ARCHITECTURE.md). The level belongs to the current engine's render module; until it is
// set, the renderer picks one for the machine (a software rasterizer starts at "Low").
class QualitySettings {
public:
    static constexpr int kFastest = 0, kFast = 1, kLow = 2, kMedium = 3, kHigh = 4;
    static const std::vector<QualityLevel>& Levels();
    static std::vector<std::string> Names();
    static int GetQualityLevel();
    // Out-of-range indices are clamped. Without `applyExpensiveChanges` the shadow map keeps
    // its size until a later call applies them; everything else changes at the next frame.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& Current();
    // The multiplier particle systems apply to the particles they emit.
    static float ParticleScale();
    // The scale the 3D view was last drawn at (1 before any frame is drawn).
    static float ResolutionScale();
    // The target frame time the dynamic resolution holds, in seconds (1/60 by default).
    static float TargetFrameTime();
    static void SetTargetFrameTime(float seconds);
};

// The dynamic resolution scale: fed the time of each drawn frame, it answers the scale to draw
// the next one at, within [minimum, maximum] and never below 0.5. It waits for a few frames
// at a scale before judging it (their median, so one slow frame does not move it), steps down
// toward the scale that would take 80 % of the target when frames run over 92 % of it, and up
// by one step only while frames take under 70 % of it, and not for two seconds of frames after
// a step down; between the two it holds. Scales are whole steps of 1/20, so a steady frame
// time settles on one scale.
class DynamicResolution {
public:
    static constexpr float kFloor = 0.5f;
    static constexpr float kStep = 0.05f;
    static constexpr int kSettleFrames = 8;
    static constexpr int kHoldAfterDrop = 120;
    static constexpr float kOverBudget = 0.92f, kUnderBudget = 0.70f, kAim = 0.80f;

    explicit DynamicResolution(float targetMs = 1000.0f / 60.0f) : targetMs_(targetMs) {}
    // Keeps the scale inside the new range (the top of it on first use).
    void SetRange(float minimum, float maximum);
    void SetTarget(float targetMs) { targetMs_ = targetMs; }
    // One frame drawn at Scale() took `frameMs`; returns the scale for the next frame.
    float AddFrame(float frameMs);
    float Scale() const { return scale_; }
    float Minimum() const { return min_; }
    float Maximum() const { return max_; }

private:
    void MoveTo(float scale);
    float targetMs_;
    float min_ = 1.0f, max_ = 1.0f, scale_ = 1.0f;
    bool ranged_ = false;
    int hold_ = 0;               // frames left before the scale may rise again
    std::vector<float> window_;  // frame times at the current scale
};

// ---------------------------------------------------------------- cameras

// A ray from a camera through a screen or viewport point, in world space.
struct ViewRay {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera drawing the scene into its rectangle of the screen, or of an interface
// slot: such a camera draws when the interface is drawn up to its slot, only while the slot
// shows, and its rectangle, aspect and conversions follow the slot's rectangle.
class Camera final : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;  // draw order: lower first
    ViewportRect rect;   // normalized, of the screen or of the slot
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    Ref<CameraSlot> interfaceSlot;  // empty: the screen

    // True with a slot, and still once that slot is destroyed: the camera then draws nowhere.
    bool DrawsIntoSlot() const { return interfaceSlot || interfaceSlot.Expired(); }

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();
    // Every enabled camera on an active object, by depth (ties in creation order).
    static std::vector<Camera*> AllCameras();

    // The part of the screen this camera draws to, in pixels (none once its slot is gone).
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
    void OnEnable() override;
    void OnDisable() override;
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
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<MeshRenderer>& t);
};

// A quad facing the camera at the object's position.
class SpriteBillboard final : public Renderer {
public:
    std::string sprite;  // an atlas sprite by name
    Vector2 size = Vector2::One();
    Color color = Color::White();
    void OnEnable() override;
    void OnDisable() override;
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

    void OnEnable() override;
    void OnDisable() override;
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
// Bursts and rates are multiplied by the quality level's particle scale (a burst keeps at least
// one particle); Emit(count) emits exactly what it is asked.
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
    float QualityScale() const;
    void Simulate(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitCarry_ = 0;
    uint32_t rng_ = 0;
};

// The usual colour of each kind of particle, for code that spawns them.
Color DefaultParticleColor(ParticleKind kind);

// ---------------------------------------------------------------- the frame a backend draws

// An axis-aligned box.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size along each axis
    // The box holding this one once carried through an affine matrix.
    Bounds Transformed(const Matrix4x4& m) const;
    // Grows to hold the other box too.
    void Encapsulate(const Bounds& other);
};

// The box in the mesh's local space holding every vertex its definition makes; none when it
// makes no vertex (a composite without parts, a lathe of fewer than two points).
std::optional<Bounds> MeshBounds(const MeshDef& def);

// The six planes of a view volume, taken from its view-projection matrix (GL clip space).
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection);
    // False only when the shape lies wholly outside one plane, so nothing in view is dropped.
    bool SphereVisible(Vector3 center, float radius) const;
    bool BoxVisible(const Bounds& box) const;

private:
    std::array<std::array<float, 4>, 6> planes_{};
};

// A mesh renderer where it stands this frame.
struct MeshDrawable {
    const MeshRenderer* renderer = nullptr;
    Matrix4x4 localToWorld;
    Vector3 lossyScale;
    Bounds bounds;  // world space, holding the whole mesh
};

// One camera's share of a frame: how it looks, and which meshes may show in its view.
struct CameraView {
    const Camera* camera = nullptr;
    ViewportRect pixelRect;
    Vector3 position;
    Quaternion rotation;
    Vector3 right, up, forward;
    float fieldOfView = 60.0f;
    float aspect = 1.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Matrix4x4 worldToCamera, projection, viewProjection;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor;
    SkyColors sky;
    const Skybox* skybox = nullptr;          // enabled, for a named sky
    const MotionBlur* motionBlur = nullptr;  // enabled
    const CameraSlot* slot = nullptr;        // the interface element it draws into, if any
    bool clipped = false;                    // by the interface masks above the slot
    ViewportRect clip;                       // pixels, when clipped
    // Indices into RenderFrame::meshes whose bounds reach into the view, in frame order.
    std::vector<uint32_t> meshes;
};

// How much one frame held; what the null backend keeps of the frames it receives.
struct RenderFrameCounts {
    int cameras = 0;
    int meshes = 0;         // visible mesh renderers
    int meshesInViews = 0;  // summed over every camera, after culling
    int lights = 0;
    int effects = 0;        // trails, particle systems, billboards, sprites and texts
    bool interface = false;
    int slotCameras = 0;  // drawing into interface slots that show
    bool operator==(const RenderFrameCounts&) const = default;
};

// Everything a backend draws in one frame, gathered by RenderModule in the render phase.
// Component pointers stay valid until the frame ends.
struct RenderFrame {
    int64_t frameCount = 0;
    double time = 0;  // game seconds
    int screenWidth = 1;
    int screenHeight = 1;
    EnvironmentDef environment;
    SunState sun;
    std::vector<CameraView> cameras;  // drawn over the screen, by depth, lowest first
    // Cameras drawing into interface slots that show, by depth; each is drawn when the
    // interface is drawn up to its slot.
    std::vector<CameraView> slotCameras;
    // Every visible mesh, in view or not: a caster outside every view still shades one.
    std::vector<MeshDrawable> meshes;
    std::vector<const Light*> lights;  // enabled point and spot lights; the sun is `sun`
    std::vector<const TrailRenderer*> trails;
    std::vector<const ParticleSystem*> particles;
    std::vector<const SpriteBillboard*> billboards;
    std::vector<const SpriteRenderer*> sprites;
    std::vector<const TextMesh*> texts;
    const UiModule* interface = nullptr;  // drawn over the screen's cameras, when the engine has one
    QualityLevel quality;     // the module's level
    int shadowMapSize = 2048;  // the level's map size as last applied with its expensive changes
    float targetFrameMs = 1000.0f / 60.0f;

    RenderFrameCounts Counts() const;
};

// ---------------------------------------------------------------- backends and the module

// What draws a frame. The GL backend draws it; the null backend counts it.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The pixels frames are drawn at, when the backend knows them: the screen takes that size
    // before the frame is gathered, so cameras frame the surface they draw on.
    virtual bool DrawableSize(int& width, int& height) const {
        (void)width, (void)height;
        return false;
    }
    virtual void BeginFrame() = 0;
    virtual void Render(const RenderFrame& frame) = 0;
    virtual void EndFrame() = 0;
    // Writes the last frame to an image file; false when there is no image.
    virtual bool Screenshot(const std::string& path) = 0;
    // The quality level this backend starts at while none is set (-1: the module's default).
    virtual int SuggestedQualityLevel() const { return -1; }
    // The resolution scale of the 3D view in the last frame drawn.
    virtual float ResolutionScale() const { return 1.0f; }
};

// Draws nothing; counts the frames it receives and keeps what the last one held.
class NullRenderBackend final : public RenderBackend {
public:
    void BeginFrame() override {}
    void Render(const RenderFrame& frame) override {
        ++frames_;
        last_ = frame.Counts();
    }
    void EndFrame() override {}
    bool Screenshot(const std::string&) override { return false; }
    int64_t FramesDrawn() const { return frames_; }
    const RenderFrameCounts& LastFrame() const { return last_; }

private:
    int64_t frames_ = 0;
    RenderFrameCounts last_;
};

// Rendering state of one engine: the backend, the cameras, the drawn components, the
// scene-wide settings and the screen size. Gathers a frame and hands it to the backend once
// per frame in the render phase.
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

    // The quality level (an index into QualitySettings::Levels()). Until one is set, the
    // backend's suggestion when it has one, else "High"; STEADYAIM_QUALITY=N in the
    // environment sets one at start-up.
    int QualityLevelIndex() const { return qualityLevel_; }
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    bool QualityLevelChosen() const { return qualityChosen_; }
    const QualityLevel& Quality() const;
    float TargetFrameTime() const { return targetFrameTime_; }
    void SetTargetFrameTime(float seconds);
    int AppliedShadowMapSize() const { return appliedShadowMapSize_; }

    // Sizes below one pixel become one.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }

    Camera* MainCamera() const;
    std::vector<Camera*> Cameras() const;
    SunState Sun() const;

    // Fills `frame` with what is to be drawn now (storage already in it is reused).
    void GatherFrame(RenderFrame& frame) const;
    void OnRender() override;

    // Called by cameras as they wake and go.
    void AddCamera(Camera& camera) { cameras_.push_back(&camera); }
    void RemoveCamera(Camera& camera);
    // Called by lights, renderers and particle systems as they are enabled and disabled.
    template <class T>
    void Track(T& component) {
        std::get<std::vector<T*>>(tracked_).push_back(&component);
    }
    template <class T>
    void Untrack(T& component) {
        std::erase(std::get<std::vector<T*>>(tracked_), &component);
    }

private:
    // The level from the environment or the backend's suggestion, unless one was set.
    void ApplyStartQuality();
    template <class T>
    const std::vector<T*>& Tracked() const {
        return std::get<std::vector<T*>>(tracked_);
    }

    Engine* engine_ = nullptr;
    std::unique_ptr<RenderBackend> backend_;
    EnvironmentDef environment_;
    int qualityLevel_ = QualitySettings::kHigh;
    bool qualityChosen_ = false;
    int appliedShadowMapSize_ = 2048;
    float targetFrameTime_ = 1.0f / 60.0f;
    int screenWidth_ = 1280;
    int screenHeight_ = 800;
    std::vector<Camera*> cameras_;  // awake cameras in the order they woke
    // Enabled components on active objects, in the order they were enabled.
    std::tuple<std::vector<MeshRenderer*>, std::vector<Light*>, std::vector<TrailRenderer*>,
               std::vector<ParticleSystem*>, std::vector<SpriteBillboard*>>
        tracked_;
    RenderFrame frame_;  // kept for its storage
};

// Registers every component type of this module with its designer fields.
void RegisterRenderTypes();

}  // namespace engine
