// Rect layout: canvases, canvas scalers, rect transforms, groups and masks.

#include <cmath>

#include "platform/ui/detail/layout.h"

namespace engine {

namespace detail {

// Solves the two linear equations for the local point. A transform flattened to a line or point,
// such as one with zero scale, has no inverse: the result is false and local is left untouched.
bool Affine2::Invert(Vector2 screen, Vector2& local) const {
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float x = screen.x - tx, y = screen.y - ty;
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

// Length of the local x axis once it is on screen, so rotation does not affect it and a mirrored
// axis still gives a positive scale.
float Affine2::ScaleX() const { return std::sqrt(a * a + c * c); }
float Affine2::ScaleY() const { return std::sqrt(b * b + d * d); }

UiNode ScreenNode(float width, float height) {
    UiNode n;
    n.rect = {0, 0, width, height};
    return n;
}

namespace {
// Normally settings combine down the tree: two nested groups at alpha 0.5 give 0.25, and a child
// cannot re-enable what a parent switched off. A group that ignores its parents replaces the
// inherited values outright.
void ApplyGroup(const CanvasGroup& g, UiNode& n) {
    if (g.ignoreParentGroups) {
        n.alpha = g.alpha;
        n.interactable = g.interactable;
        n.blocksRaycasts = g.blocksRaycasts;
    } else {
        n.alpha *= g.alpha;
        n.interactable = n.interactable && g.interactable;
        n.blocksRaycasts = n.blocksRaycasts && g.blocksRaycasts;
    }
}
}  // namespace

// Derives one object's node from its parent's, so it must be applied from the root downwards. An
// object with neither a root canvas nor a rect transform keeps its parent's rect and matrix.
UiNode ApplyNode(const GameObject& go, const UiNode& parent, float width, float height) {
    UiNode n = parent;
    Canvas* canvas = go.GetComponent<Canvas>();
    // Only the topmost canvas is sized to the screen, and its own rect transform is ignored.
    // Nested canvases are placed like any other rect.
    if (canvas && !parent.rootCanvas) {
        // A screen-space canvas covers the screen, its pivot at the centre.
        float s = canvas->ScaleFactor(width, height);
        n.rootCanvas = canvas;
        n.canvasScale = s;
        n.toScreen = Matrix4x4::TRS({width * 0.5f, height * 0.5f, 0}, Quaternion::Identity(), {s, s, 1});
        // The rect is in canvas units around the centre. A 1920x1080 screen at scale 2 gives a
        // 960x540 rect starting at (-480, -270).
        n.rect = {-width * 0.5f / s, -height * 0.5f / s, width / s, height / s};
    } else if (const RectTransform* rt = go.GetComponent<RectTransform>()) {
        // The anchors take a share of the parent and sizeDelta is added. In a parent 200 wide,
        // anchors 0 and 1 with sizeDelta -20 give 180.
        Vector2 size{parent.rect.width * (rt->anchorMax.x - rt->anchorMin.x) + rt->sizeDelta.x,
                     parent.rect.height * (rt->anchorMax.y - rt->anchorMin.y) + rt->sizeDelta.y};
        Vector2 pivotPos = AnchorReference(*rt, parent.rect) + rt->anchoredPosition;
        const Transform& t = go.transform;
        // The local origin is the pivot, so rotation and scale turn around it. Position comes from
        // the anchors alone; the transform's own local position is not read.
        n.toScreen = parent.toScreen * Matrix4x4::TRS({pivotPos.x, pivotPos.y, 0}, t.LocalRotation(), t.LocalScale());
        n.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    }
    if (canvas) n.visible = n.visible && canvas->Enabled();
    if (const CanvasGroup* g = go.GetComponent<CanvasGroup>(); g && g->Enabled()) ApplyGroup(*g, n);
    if (const RectMask2D* m = go.GetComponent<RectMask2D>(); m && m->Enabled()) {
        // The mask becomes an upright box in screen pixels even when its rect is rotated. It must
        // follow the placement above, since it uses the new matrix, and it clips the masking
        // object as well as its children.
        UiRect r = ScreenBounds(n.toScreen, n.rect);
        n.clip = n.clipped ? Intersection(r, n.clip) : r;
        n.clipped = true;
    }
    return n;
}

// Parents are gathered from the nearest upwards, then applied in reverse. Nothing is cached, so
// each call costs one step per ancestor. A root object gets the bare screen node.
UiNode EvaluateParent(const GameObject& go, float width, float height) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = go.transform.Parent(); t; t = t->Parent()) chain.push_back(&t->gameObject());
    UiNode n = ScreenNode(width, height);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) n = ApplyNode(**it, n, width, height);
    return n;
}

UiNode Evaluate(const GameObject& go, float width, float height) {
    return ApplyNode(go, EvaluateParent(go, width, height), width, height);
}

// The point anchoredPosition is measured from: the pivot's place between the two anchors. With a
// parent from 0 to 100, anchors 0.2 and 0.6 and pivot 0.5, it lies at 40.
Vector2 AnchorReference(const RectTransform& rt, const UiRect& p) {
    Vector2 amin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    Vector2 amax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    return {amin.x + (amax.x - amin.x) * rt.pivot.x, amin.y + (amax.y - amin.y) * rt.pivot.y};
}

UiRect ScreenBounds(const Matrix4x4& toScreen, const UiRect& local) {
    Affine2 m = Affine2::From(toScreen);
    Vector2 c[4] = {m.Apply(local.Min()), m.Apply({local.XMin(), local.YMax()}), m.Apply(local.Max()),
                    m.Apply({local.XMax(), local.YMin()})};
    // All four corners are compared, because under rotation or mirroring any of them can be the
    // outermost.
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {Mathf::Min(lo.x, p.x), Mathf::Min(lo.y, p.y)};
        hi = {Mathf::Max(hi.x, p.x), Mathf::Max(hi.y, p.y)};
    }
    return UiRect::MinMax(lo, hi);
}

UiRect Intersection(const UiRect& a, const UiRect& b) {
    float x0 = Mathf::Max(a.XMin(), b.XMin()), y0 = Mathf::Max(a.YMin(), b.YMin());
    float x1 = Mathf::Min(a.XMax(), b.XMax()), y1 = Mathf::Min(a.YMax(), b.YMax());
    // Rects that do not meet give an empty rect instead of a negative size: 0 to 10 against 20 to
    // 30 becomes 20 to 20.
    return UiRect::MinMax({x0, y0}, {Mathf::Max(x0, x1), Mathf::Max(y0, y1)});
}

// The clip is tested in screen pixels and the rect in local units, so a rotated rect is hit by its
// true shape.
bool NodeContains(const UiNode& node, Vector2 screenPoint) {
    if (node.clipped && !node.clip.Contains(screenPoint)) return false;
    Vector2 local;
    return Affine2::From(node.toScreen).Invert(screenPoint, local) && node.rect.Contains(local);
}

}  // namespace detail

// ---- Canvas ----

float Canvas::ScaleFactor(float screenWidth, float screenHeight) const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler || !scaler->Enabled()) return 1.0f;
    return scaler->ScaleFor(screenWidth, screenHeight);
}

float Canvas::ScaleFactor() const {
    const UiModule& ui = UiModule::For(gameObject().GetEngine());
    return ScaleFactor(ui.ScreenWidth(), ui.ScreenHeight());
}

// Disabled canvases count as parents too.
bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

// A nested canvas without its own override takes the order of the nearest parent canvas that
// overrides sorting or is the root.
int Canvas::EffectiveSortingOrder() const {
    if (overrideSorting || IsRootCanvas()) return sortingOrder;
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && (c->overrideSorting || c->IsRootCanvas()))
            return c->sortingOrder;
    return sortingOrder;
}

void Canvas::Awake() { UiModule::For(gameObject().GetEngine()).RegisterCanvas(*this); }
void Canvas::OnDestroy() {
    // Never adds the module: the engine may be tearing down.
    if (UiModule* ui = gameObject().GetEngine().GetModule<UiModule>()) ui->UnregisterCanvas(*this);
}

float CanvasScaler::ScaleFor(float w, float h) const {
    // A factor of zero or less falls back to 1, since ApplyNode divides by the scale.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Also keeps the logarithms below defined.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    float sx = w / referenceResolution.x, sy = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return Mathf::Min(sx, sy);
        case ScreenMatchMode::Shrink: return Mathf::Max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending in log space keeps a 2x-wide and a 2x-tall screen symmetric around the reference.
    float t = Mathf::Clamp01(matchWidthOrHeight);
    // With ratios 2 and 0.5 and an even match, the logs 1 and -1 average to 0 and the scale is 1,
    // where a plain average would give 1.25.
    return std::exp2(Mathf::LerpUnclamped(std::log2(sx), std::log2(sy), t));
}

// ---- RectTransform ----

namespace {
struct ScreenSize {
    float w, h;
};
ScreenSize ScreenOf(const Component& c) {
    const UiModule& ui = UiModule::For(c.gameObject().GetEngine());
    return {ui.ScreenWidth(), ui.ScreenHeight()};
}
}  // namespace

UiRect RectTransform::LocalRect() const {
    auto s = ScreenOf(*this);
    return detail::Evaluate(gameObject(), s.w, s.h).rect;
}

Matrix4x4 RectTransform::LocalToScreenMatrix() const {
    auto s = ScreenOf(*this);
    return detail::Evaluate(gameObject(), s.w, s.h).toScreen;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto s = ScreenOf(*this);
    detail::UiNode n = detail::Evaluate(gameObject(), s.w, s.h);
    detail::Affine2 m = detail::Affine2::From(n.toScreen);
    const UiRect& r = n.rect;
    // Order is bottom-left, top-left, top-right, bottom-right, as seen before any rotation.
    Vector2 c[4] = {m.Apply(r.Min()), m.Apply({r.XMin(), r.YMax()}), m.Apply(r.Max()), m.Apply({r.XMax(), r.YMin()})};
    return {Vector3{c[0].x, c[0].y, 0}, Vector3{c[1].x, c[1].y, 0}, Vector3{c[2].x, c[2].y, 0}, Vector3{c[3].x, c[3].y, 0}};
}

UiRect RectTransform::ScreenRect() const {
    auto s = ScreenOf(*this);
    detail::UiNode n = detail::Evaluate(gameObject(), s.w, s.h);
    return detail::ScreenBounds(n.toScreen, n.rect);
}

// The local origin is the pivot, so this is the pivot's place on screen.
Vector3 RectTransform::WorldPosition() const {
    Vector2 p = detail::Affine2::From(LocalToScreenMatrix()).Apply({0, 0});
    return {p.x, p.y, 0};
}

// Reverses the placement in ApplyNode: the point is taken into the parent's space, and the anchor
// reference is subtracted. If the parent's matrix cannot be inverted, the position stays as it
// was.
void RectTransform::SetWorldPosition(Vector3 screenPoint) {
    auto s = ScreenOf(*this);
    detail::UiNode parent = detail::EvaluateParent(gameObject(), s.w, s.h);
    if (GetComponent<Canvas>() && !parent.rootCanvas) return;  // a screen-space canvas does not move
    Vector2 local;
    if (!detail::Affine2::From(parent.toScreen).Invert({screenPoint.x, screenPoint.y}, local)) return;
    anchoredPosition = local - detail::AnchorReference(*this, parent.rect);
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    return detail::Affine2::From(LocalToScreenMatrix()).Invert(screenPoint, local);
}

// Unlike NodeContains, this ignores masks, so a clipped-away part still counts.
bool RectTransform::Contains(Vector2 screenPoint) const {
    auto s = ScreenOf(*this);
    detail::UiNode n = detail::Evaluate(gameObject(), s.w, s.h);
    Vector2 local;
    return detail::Affine2::From(n.toScreen).Invert(screenPoint, local) && n.rect.Contains(local);
}

// Moves the lower-left edges and leaves the upper-right ones in place. With pivot 0.5, raising the
// left offset by 10 cuts the width by 10 and moves the pivot by 5.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

// The mirror case: the lower-left edges stay, so with pivot 0 only the size changes.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

// Solves ApplyNode's size formula for sizeDelta. In a parent 200 wide with anchors 0 and 1, a
// width of 150 needs -50. Axis 0 is the width, any other value the height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    auto s = ScreenOf(*this);
    UiRect p = detail::EvaluateParent(gameObject(), s.w, s.h).rect;
    if (axis == 0)
        sizeDelta.x = size - p.width * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - p.height * (anchorMax.y - anchorMin.y);
}

// Keeps overwriting the result on the way up, so the topmost canvas wins. Starts at this object
// itself and gives null when there is none.
Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine
