// Camera selection, the part of the screen or of an interface slot a camera draws to, and the
// conversions between world, viewport and screen points.

#include <algorithm>
#include <cmath>

#include "platform/render/detail/slot_target.h"
#include "platform/ui/ui.h"

namespace engine {

namespace {
// Keeps a point on the camera's plane from dividing by zero.
float SafeDepth(float z) {
    constexpr float kMin = 1e-6f;
    if (std::fabs(z) >= kMin) return z;
    // The sign is kept, so a point just behind the camera stays behind: -1e-8 becomes -1e-6, while
    // exactly zero counts as in front.
    return z < 0.0f ? -kMin : kMin;
}
}  // namespace

namespace detail {

// Scales the slot's placement by the ratio of render size to interface size. With a render width
// of 1920 over an interface width of 960, sx is 2, and a slot at x 100 with width 300 lands at 200
// with width 600.
SlotTarget SlotTargetOf(const CameraSlot& slot, const RenderModule& module) {
    CameraSlotPlacement p = slot.Placement();
    const UiModule& ui = UiModule::For(slot.gameObject().GetEngine());
    // The floor of 1 keeps an interface without a size from dividing by zero.
    float sx = static_cast<float>(module.ScreenWidth()) / std::max(1.0f, ui.ScreenWidth());
    float sy = static_cast<float>(module.ScreenHeight()) / std::max(1.0f, ui.ScreenHeight());
    auto pixels = [&](const UiRect& r) { return ViewportRect{r.x * sx, r.y * sy, r.width * sx, r.height * sy}; };
    return {p.shown, pixels(p.rect), p.clipped, pixels(p.clip)};
}

ViewportRect PartOf(const ViewportRect& target, const ViewportRect& n) {
    // Both edges are clamped, not the width, so a rect hanging over the left side loses its outer
    // part: x -0.25 with width 0.75 covers 0 to 0.5.
    float x0 = Mathf::Clamp01(n.x), x1 = Mathf::Clamp01(n.x + n.width);
    float y0 = Mathf::Clamp01(n.y), y1 = Mathf::Clamp01(n.y + n.height);
    return {target.x + x0 * target.width, target.y + y0 * target.height, (x1 - x0) * target.width,
            (y1 - y0) * target.height};
}

}  // namespace detail

Camera* Camera::main() { return RenderModule::Of(Engine::Current()).MainCamera(); }

std::vector<Camera*> Camera::AllCameras() { return RenderModule::Of(Engine::Current()).Cameras(); }

void Camera::Awake() { RenderModule::Of(gameObject().GetEngine()).AddCamera(*this); }

void Camera::OnDestroy() { RenderModule::Of(gameObject().GetEngine()).RemoveCamera(*this); }

// Starts from the whole screen and replaces it with the slot's rect when there is one. A camera
// that draws into a slot but has none at hand gets an empty rect, so it does not spill over the
// screen.
ViewportRect Camera::PixelRect() const {
    const RenderModule& m = RenderModule::Of(gameObject().GetEngine());
    ViewportRect target{0, 0, static_cast<float>(m.ScreenWidth()), static_cast<float>(m.ScreenHeight())};
    if (const CameraSlot* slot = interfaceSlot.Get())
        target = detail::SlotTargetOf(*slot, m).rect;
    else if (DrawsIntoSlot())
        return {0, 0, 0, 0};
    return detail::PartOf(target, rect);
}

// An empty rect yields 1, which keeps the divisions by the aspect in the conversions and the
// projection finite.
float Camera::Aspect() const {
    ViewportRect p = PixelRect();
    return p.height > 0.0f && p.width > 0.0f ? p.width / p.height : 1.0f;
}

// Undoes the camera's position and rotation, then divides by the half-size of the view at that
// depth. With a 90 degree field of view and aspect 1, local (1, 0, 2) gives x = 0.5 + 0.5 * 1 / 2
// = 0.75.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.Rotation()) * (world - t.Position());
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float z = SafeDepth(local.z);
    // The depth returned is the unadjusted one: negative marks a point behind the camera, and
    // ViewportToWorldPoint needs it to get back to the same point.
    return {0.5f + 0.5f * local.x / (z * tanHalf * Aspect()), 0.5f + 0.5f * local.y / (z * tanHalf), local.z};
}

// viewport.z is the depth along the camera's forward axis, not the distance to the point; at 0
// every x and y gives the camera's own position.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = transform();
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float z = viewport.z;
    Vector3 local{(viewport.x - 0.5f) * 2.0f * tanHalf * Aspect() * z, (viewport.y - 0.5f) * 2.0f * tanHalf * z, z};
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    ViewportRect p = PixelRect();
    // An empty rect divides by 1, so the result stays finite though it has no meaning as a
    // fraction.
    float w = p.width > 0.0f ? p.width : 1.0f;
    float h = p.height > 0.0f ? p.height : 1.0f;
    return {(screen.x - p.x) / w, (screen.y - p.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    ViewportRect p = PixelRect();
    return {p.x + viewport.x * p.width, p.y + viewport.y * p.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

ViewRay Camera::ViewportPointToRay(Vector3 viewport) const {
    // The ray starts on the near plane, and the z passed in is ignored.
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 direction = (origin - transform().Position()).Normalized();
    // With a near plane of 0 the origin is the camera's position and the difference has no
    // direction, so forward stands in.
    if (direction.SqrMagnitude() == 0.0f) direction = transform().Forward();
    return {origin, direction};
}

ViewRay Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = transform();
    Quaternion inv = Quaternion::Inverse(t.Rotation());
    // The inverse of rotating and then moving: the translation has to be turned by the inverse
    // rotation as well. The transform's scale is left out.
    Matrix4x4 m = Matrix4x4::TRS(inv * -t.Position(), inv, Vector3::One());
    // Our eye space looks down +Z; GL's looks down -Z.
    for (int col = 0; col < 4; ++col) m.At(2, col) = -m.At(2, col);
    return m;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    float f = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float n = nearClipPlane, fa = farClipPlane;
    Matrix4x4 p;
    p.At(0, 0) = f / Aspect();
    p.At(1, 1) = f;
    // Depth maps to -1 at the near plane and 1 at the far one. With n = 1 and fa = 3 the terms are
    // -2 and -3, so eye z -1 gives (2 - 3) / 1 = -1 and z -3 gives (6 - 3) / 3 = 1. The two planes
    // must differ.
    p.At(2, 2) = (fa + n) / (n - fa);
    p.At(2, 3) = 2.0f * fa * n / (n - fa);
    p.At(3, 2) = -1.0f;
    p.At(3, 3) = 0.0f;
    return p;
}

SkyColors Camera::Sky() const {
    // An enabled Skybox on the camera's own object takes precedence over the environment's sky.
    if (const Skybox* s = GetComponent<Skybox>(); s && s->Enabled()) return s->Colors();
    return RenderModule::Of(gameObject().GetEngine()).Environment().Sky();
}

}  // namespace engine
