// The scroll strip: content sliding in a viewport, driven by drags and scroll bars.

#include "platform/ui/detail/layout.h"

namespace engine {

namespace {
// Slides a content rect inside a viewport and keeps up to two scroll bars in step with it. Drags,
// bar events and the position setters change the content's anchoredPosition, working in screen
// pixels and converting to the parent's units. Sync then pushes size and value to the bars and
// raises onValueChanged if the position differs from the last one reported. LateUpdate repeats
// subscribing, clamping and syncing each frame, which picks up outside changes to layout or bars.
// syncing_ stops a bar update made here from coming back as a scroll request.
float Along(const UiRect& r, int axis) { return axis == 0 ? r.width : r.height; }
float MinOf(const UiRect& r, int axis) { return axis == 0 ? r.x : r.y; }
}  // namespace

// With no viewport set, the strip's own rect is the window; the result is null if that is absent
// too.
RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Returns how much of the overflow lies before the view's left or bottom edge. A 300 pixel content
// starting at -50 in a 100 pixel view starting at 0 gives 50 / 200 = 0.25. The result is not
// clamped, and content that fits gives 0.
float ScrollRect::Normalized(int axis) const {
    RectTransform* c = content.Get();
    RectTransform* v = ViewRect();
    if (!c || !v) return 0.0f;
    UiRect cr = c->ScreenRect(), vr = v->ScreenRect();
    float overflow = Along(cr, axis) - Along(vr, axis);
    if (overflow <= 0) return 0.0f;
    return (MinOf(vr, axis) - MinOf(cr, axis)) / overflow;
}

namespace {
// Moves the content's rect by this many pixels along the axis.
void MoveContent(RectTransform& c, int axis, float pixels) {
    const UiModule& ui = UiModule::For(c.gameObject().GetEngine());
    detail::UiNode parent = detail::EvaluateParent(c.gameObject(), ui.ScreenWidth(), ui.ScreenHeight());
    // Pixels must be divided by the parent's screen scale, since anchoredPosition is in the
    // parent's units: 30 pixels at scale 2 move it by 15.
    detail::Affine2 m = detail::Affine2::From(parent.toScreen);
    float scale = axis == 0 ? m.ScaleX() : m.ScaleY();
    if (scale <= 0) return;
    if (axis == 0)
        c.anchoredPosition.x += pixels / scale;
    else
        c.anchoredPosition.y += pixels / scale;
}
}  // namespace

// The inverse of Normalized: with an overflow of 200 and the view at 0, v = 0.25 puts the
// content's start at -50. Content that fits is left where it is.
void ScrollRect::SetNormalized(int axis, float v) {
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return;
    UiRect cr = c->ScreenRect(), vr = view->ScreenRect();
    float overflow = Along(cr, axis) - Along(vr, axis);
    if (overflow <= 0) return;
    float wanted = MinOf(vr, axis) - v * overflow;
    MoveContent(*c, axis, wanted - MinOf(cr, axis));
    Sync();
}

float ScrollRect::HorizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::VerticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
// Each axis syncs by itself, so listeners may hear twice, the first time with only x moved.
void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalized(0, v.x);
    SetNormalized(1, v.y);
}

// Brings the content back within its limits on the axes that may scroll; Unrestricted content
// stays wherever it was put.
void ScrollRect::Clamp() {
    if (movementType == MovementType::Unrestricted) return;
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    if (!c || !view) return;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        UiRect cr = c->ScreenRect(), vr = view->ScreenRect();
        float overflow = Along(cr, axis) - Along(vr, axis);
        float cmin = MinOf(cr, axis), vmin = MinOf(vr, axis);
        float wanted = cmin;
        if (overflow <= 0) {
            // Content smaller than the view sits in it by its own pivot (top-left pivot: top-left).
            float pivot = axis == 0 ? c->pivot.x : c->pivot.y;
            // overflow is negative here. A 60 pixel content in a 100 pixel view has -40, so pivot
            // 1 starts it at 40 and its far edge meets the view's.
            wanted = vmin - overflow * pivot;
        } else {
            // The start may run from vmin - overflow, where the far edges meet, to vmin, where the
            // near edges meet.
            wanted = Mathf::Clamp(cmin, vmin - overflow, vmin);
        }
        if (wanted != cmin) MoveContent(*c, axis, wanted - cmin);
    }
}

void ScrollRect::Sync() {
    Vector2 n = NormalizedPosition();
    RectTransform* c = content.Get();
    RectTransform* view = ViewRect();
    syncing_ = true;
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar || !c || !view) continue;
        float csize = Along(c->ScreenRect(), axis);
        // The handle covers the visible share, 100 of 300 pixels being a third; empty content
        // gives a full-length handle.
        bar->SetSize(csize > 0 ? Along(view->ScreenRect(), axis) / csize : 1.0f);
        float value = Mathf::Clamp01(axis == 0 ? n.x : n.y);
        // Rounding noise from a bar-driven move must not echo back as a new value.
        if (Mathf::Abs(bar->Value() - value) > 1e-4f) bar->SetValue(value);
    }
    syncing_ = false;
    if (n != lastNormalized_) {
        // Stored before raising, so a handler that scrolls again compares against this position
        // and not the older one.
        lastNormalized_ = n;
        onValueChanged.Raise(n);
    }
}

void ScrollRect::OnHorizontalBar(float v) {
    if (!syncing_) SetHorizontalNormalizedPosition(v);
}
void ScrollRect::OnVerticalBar(float v) {
    if (!syncing_) SetVerticalNormalizedPosition(v);
}

// Moves the handlers over only when a bar reference has changed, so calling it every frame never
// adds them twice.
void ScrollRect::Subscribe() {
    if (subscribedH_ != horizontalScrollbar) {
        if (Scrollbar* old = subscribedH_.Get()) old->onValueChanged.Remove(this, &ScrollRect::OnHorizontalBar);
        subscribedH_ = horizontalScrollbar;
        if (Scrollbar* bar = subscribedH_.Get()) bar->onValueChanged.Add(this, &ScrollRect::OnHorizontalBar);
    }
    if (subscribedV_ != verticalScrollbar) {
        if (Scrollbar* old = subscribedV_.Get()) old->onValueChanged.Remove(this, &ScrollRect::OnVerticalBar);
        subscribedV_ = verticalScrollbar;
        if (Scrollbar* bar = subscribedV_.Get()) bar->onValueChanged.Add(this, &ScrollRect::OnVerticalBar);
    }
}

void ScrollRect::Unsubscribe() {
    if (Scrollbar* old = subscribedH_.Get()) old->onValueChanged.Remove(this, &ScrollRect::OnHorizontalBar);
    if (Scrollbar* old = subscribedV_.Get()) old->onValueChanged.Remove(this, &ScrollRect::OnVerticalBar);
    subscribedH_.Reset();
    subscribedV_.Reset();
}

void ScrollRect::OnEnable() {
    Subscribe();
    // The position at enabling counts as already reported, so only later movement raises the
    // event.
    lastNormalized_ = NormalizedPosition();
}

void ScrollRect::OnDisable() { Unsubscribe(); }

void ScrollRect::LateUpdate() {
    Subscribe();
    Clamp();
    Sync();
}

// Both starting points are kept so that OnDrag works from the total movement and rounding does not
// build up from step to step.
void ScrollRect::OnBeginDrag(Vector2 pressPoint) {
    dragStart_ = pressPoint;
    if (RectTransform* c = content.Get()) contentStart_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(Vector2 point) {
    RectTransform* c = content.Get();
    if (!c) return;
    const UiModule& ui = UiModule::For(gameObject().GetEngine());
    detail::UiNode parent = detail::EvaluateParent(c->gameObject(), ui.ScreenWidth(), ui.ScreenHeight());
    detail::Affine2 m = detail::Affine2::From(parent.toScreen);
    Vector2 moved = point - dragStart_;
    Vector2 pos = contentStart_;
    // A locked axis, or one with no positive scale, keeps its starting coordinate.
    if (horizontal && m.ScaleX() > 0) pos.x += moved.x / m.ScaleX();
    if (vertical && m.ScaleY() > 0) pos.y += moved.y / m.ScaleY();
    c->anchoredPosition = pos;
    Clamp();
    Sync();
}

}  // namespace engine
