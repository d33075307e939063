// The render module: its backend and scene-wide settings, the drawn components it tracks, and
// the frame it gathers from them for the backend in each render phase.

#include <algorithm>

#include "platform/render/detail/slot_target.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {

// Goes through Of, which adds the render module if the engine has none, so the first component to
// be enabled can bring the module into being.
template <class T>
void TrackOn(T& component) {
    RenderModule::Of(component.gameObject().GetEngine()).Track(component);
}

// Looks the module up without adding it: with no module there is no list to leave, and a component
// being disabled should not create one.
template <class T>
void UntrackOn(T& component) {
    if (auto* m = component.gameObject().GetEngine().template GetModule<RenderModule>()) m->Untrack(component);
}

// World-space sprites and texts are interface types, which cannot tell this module when they
// are enabled: one walk of the active objects finds them, by exact type, in hierarchy order.
void CollectWorldGraphics(const GameObject& go, const TypeInfo& sprite, const TypeInfo& text, RenderFrame& frame) {
    // Returning here skips the children too, so an inactive object takes its whole subtree out of
    // the frame.
    if (!go.ActiveInHierarchy()) return;
    for (const auto& c : go.Components()) {
        if (!c->Enabled()) continue;
        // Comparing the addresses of the type descriptors is what makes the static_cast sound.
        if (&c->Type() == &sprite) frame.sprites.push_back(static_cast<const SpriteRenderer*>(c.get()));
        else if (&c->Type() == &text) frame.texts.push_back(static_cast<const TextMesh*>(c.get()));
    }
    for (int i = 0; i < go.transform.ChildCount(); ++i)
        CollectWorldGraphics(go.transform.GetChild(i)->gameObject(), sprite, text, frame);
}

// The next view of a list refilled each frame, reusing the storage the last frame left in it.
CameraView& NextView(std::vector<CameraView>& views, size_t& used) {
    // The reference returned holds only until the next call, since emplace_back may move the
    // views. With three views left from last frame and two cameras now, the first two are refilled
    // and GatherFrame's resize drops the third.
    if (used == views.size()) views.emplace_back();
    return views[used++];
}

// How the camera looks this frame into `pixelRect`, and which of the frame's meshes it may see.
void FillView(CameraView& v, const Camera& c, const ViewportRect& pixelRect, const RenderFrame& frame) {
    const Transform& t = c.transform();
    // The view may still hold another camera's values from last frame, so every field is written
    // here; a field added to CameraView needs a line here too.
    v.camera = &c;
    v.pixelRect = pixelRect;
    v.position = t.Position();
    v.rotation = t.Rotation();
    v.right = t.Right();
    v.up = t.Up();
    v.forward = t.Forward();
    v.fieldOfView = c.fieldOfView;
    v.aspect = c.Aspect();
    v.nearClipPlane = c.nearClipPlane;
    v.farClipPlane = c.farClipPlane;
    v.worldToCamera = c.WorldToCameraMatrix();
    v.projection = c.ProjectionMatrix();
    v.viewProjection = v.projection * v.worldToCamera;
    v.clearFlags = c.clearFlags;
    v.backgroundColor = c.backgroundColor;
    const Skybox* box = c.GetComponent<Skybox>();
    v.skybox = box && box->Enabled() ? box : nullptr;
    // Falls back to the frame's environment, which GatherFrame must therefore fill before any
    // view.
    v.sky = v.skybox ? v.skybox->Colors() : frame.environment.Sky();
    const MotionBlur* blur = c.GetComponent<MotionBlur>();
    v.motionBlur = blur && blur->Enabled() ? blur : nullptr;
    // GatherFrame sets these again, after this call, for cameras that draw into a slot.
    v.slot = nullptr;
    v.clipped = false;
    v.meshes.clear();
    // The list holds indices into frame.meshes, so the meshes must be complete before the views
    // are filled and must keep their order afterwards.
    Frustum view(v.viewProjection);
    for (size_t m = 0; m < frame.meshes.size(); ++m)
        if (view.BoxVisible(frame.meshes[m].bounds)) v.meshes.push_back(static_cast<uint32_t>(m));
}

}  // namespace

// Tracking follows enable and disable, so Sun and GatherFrame can walk the Tracked lists without
// an enabled check of their own.
void Light::OnEnable() { TrackOn(*this); }
void Light::OnDisable() { UntrackOn(*this); }
void MeshRenderer::OnEnable() { TrackOn(*this); }
void MeshRenderer::OnDisable() { UntrackOn(*this); }
void SpriteBillboard::OnEnable() { TrackOn(*this); }
void SpriteBillboard::OnDisable() { UntrackOn(*this); }
void TrailRenderer::OnEnable() { TrackOn(*this); }
void TrailRenderer::OnDisable() { UntrackOn(*this); }

RenderFrameCounts RenderFrame::Counts() const {
    RenderFrameCounts c;
    c.cameras = static_cast<int>(cameras.size());
    c.slotCameras = static_cast<int>(slotCameras.size());
    c.meshes = static_cast<int>(meshes.size());
    // A mesh counts once for each view that sees it: two cameras seeing 10 and 4 meshes add 14,
    // even if only 10 exist.
    for (const auto* views : {&cameras, &slotCameras})
        for (const CameraView& v : *views) c.meshesInViews += static_cast<int>(v.meshes.size());
    c.lights = static_cast<int>(lights.size());
    c.effects = static_cast<int>(trails.size() + particles.size() + billboards.size() + sprites.size() + texts.size());
    c.interface = interface != nullptr;
    return c;
}

// Starting with the null backend means OnRender can call backend_ without a null check.
RenderModule::RenderModule() : backend_(std::make_unique<NullRenderBackend>()) { ApplyStartQuality(); }
RenderModule::~RenderModule() = default;

// This is where the module learns its engine; until the first call engine_ is null and OnRender
// does nothing.
RenderModule& RenderModule::Of(Engine& engine) {
    RenderModule& m = engine.GetOrAddModule<RenderModule>();
    m.engine_ = &engine;
    return m;
}

// Passing null puts the null backend back, so backend_ is never empty. The start quality is
// applied again once the new backend is in place.
void RenderModule::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    ApplyStartQuality();
}

// Sizes below 1 become 1, so 0 by 720 is kept as 1 by 720 and a ratio of the two never divides by
// zero.
void RenderModule::SetScreenSize(int width, int height) {
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

// The first match in the order of cameras_ wins; depth plays no part.
Camera* RenderModule::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> RenderModule::Cameras() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (c->IsActiveAndEnabled()) out.push_back(c);
    // Lower depth comes first, and the stable sort keeps cameras of equal depth in the order of
    // cameras_.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void RenderModule::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

SunState RenderModule::Sun() const {
    // The first tracked directional light overrides the environment's sun.
    for (const Light* l : Tracked<Light>())
        if (l->type == LightType::Directional) return {l->transform().Forward(), l->color, l->intensity, l->shadows};
    Vector3 d = environment_.sunDirection.Normalized();
    // A direction of no length falls back to straight down, so the sun always points somewhere.
    if (d.SqrMagnitude() == 0.0f) d = Vector3::Down();
    return {d, environment_.sunColor, environment_.sunIntensity, environment_.sunShadows};
}

void RenderModule::GatherFrame(RenderFrame& frame) const {
    frame.frameCount = engine_ ? engine_->GetClock().frameCount : 0;
    frame.time = engine_ ? engine_->GetClock().time : 0.0;
    frame.screenWidth = screenWidth_;
    frame.screenHeight = screenHeight_;
    frame.environment = environment_;
    frame.sun = Sun();
    frame.quality = Quality();
    frame.shadowMapSize = appliedShadowMapSize_;
    frame.targetFrameMs = targetFrameTime_ * 1000.0f;

    frame.meshes.clear();
    for (const MeshRenderer* r : Tracked<MeshRenderer>()) {
        std::optional<Bounds> local = MeshBounds(r->mesh);
        // A mesh without bounds cannot be culled and is left out of the frame.
        if (!local) continue;
        const Transform& t = r->transform();
        MeshDrawable& d = frame.meshes.emplace_back();
        d.renderer = r;
        d.localToWorld = t.LocalToWorldMatrix();
        d.lossyScale = t.LossyScale();
        d.bounds = local->Transformed(d.localToWorld);
    }

    size_t screenViews = 0, slotViews = 0;
    for (const Camera* c : Cameras()) {
        if (!c->DrawsIntoSlot()) {
            FillView(NextView(frame.cameras, screenViews), *c, c->PixelRect(), frame);
            continue;
        }
        // A slot that does not show, or is gone, leaves its cameras out of the frame.
        const CameraSlot* slot = c->interfaceSlot.Get();
        detail::SlotTarget target = slot ? detail::SlotTargetOf(*slot, *this) : detail::SlotTarget{};
        if (!target.shown) continue;
        CameraView& v = NextView(frame.slotCameras, slotViews);
        FillView(v, *c, detail::PartOf(target.rect, c->rect), frame);
        v.slot = slot;
        v.clipped = target.clipped;
        v.clip = target.clip;
    }
    // Drops views beyond those filled in this frame, whose camera pointers are out of date.
    frame.cameras.resize(screenViews);
    frame.slotCameras.resize(slotViews);

    frame.lights.clear();
    // Directional lights stay out of this list: the first is already frame.sun, and further ones
    // do not reach the frame.
    for (const Light* l : Tracked<Light>())
        if (l->type != LightType::Directional) frame.lights.push_back(l);
    frame.trails.assign(Tracked<TrailRenderer>().begin(), Tracked<TrailRenderer>().end());
    frame.particles.assign(Tracked<ParticleSystem>().begin(), Tracked<ParticleSystem>().end());
    frame.billboards.assign(Tracked<SpriteBillboard>().begin(), Tracked<SpriteBillboard>().end());
    frame.sprites.clear();
    frame.texts.clear();
    frame.interface = nullptr;
    // The lists and the interface pointer are cleared above, so leaving early keeps no stale
    // pointers.
    if (!engine_) return;
    const TypeInfo& sprite = TypeRegistry::Of<SpriteRenderer>();
    const TypeInfo& text = TypeRegistry::Of<TextMesh>();
    for (const GameObject* root : engine_->Roots()) CollectWorldGraphics(*root, sprite, text, frame);
    frame.interface = engine_->GetModule<UiModule>();
}

void RenderModule::OnRender() {
    if (!engine_) return;
    int width = 0, height = 0;
    // The size is taken over before gathering, so the frame is built for the area the backend is
    // about to draw. If the backend reports none, the size set earlier stands.
    if (backend_->DrawableSize(width, height) && (width != screenWidth_ || height != screenHeight_))
        SetScreenSize(width, height);
    backend_->BeginFrame();
    GatherFrame(frame_);
    backend_->Render(frame_);
    backend_->EndFrame();
}

}  // namespace engine
