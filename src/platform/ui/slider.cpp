// The slider: a value along a track, set by pressing or dragging on it.

#include "platform/ui/detail/layout.h"

namespace engine {

// Holds a number between two limits and shows it by moving the anchors of a fill and a handle.
// Presses and drags turn a screen point into a fraction of the track, then into a value that goes
// through Set, as do the public setters. Set clamps, stores, updates the visuals and then
// notifies. Reads clamp again, since the limits or the stored value can change without passing
// through Set.
float Slider::Clamped(float v) const {
    const float lo = Mathf::Min(minValue, maxValue);
    const float hi = Mathf::Max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

float Slider::Value() const { return Clamped(value_); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const { return Mathf::InverseLerp(minValue, maxValue, Value()); }
// Lerp runs from minValue to maxValue as given, so 0.25 over 0 to 10 asks for 2.5, which Set then
// rounds if only whole numbers are allowed.
void Slider::SetNormalizedValue(float n) { SetValue(Mathf::Lerp(minValue, maxValue, n)); }

bool Slider::Reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

bool Slider::Horizontal() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    const bool changed = v != Value();
    value_ = v;
    // Done even when the value is the same, so that setting it again redraws the slider after its
    // limits or direction were changed.
    UpdateVisuals();
    if (!changed || !notify) return;
    // The bound handlers may destroy the slider, so the run-time event is raised only if it
    // survives them.
    Ref<Slider> self(this);
    InvokePersistentCalls(onValueChangedCalls, DataValue(v), *this);
    if (self) onValueChanged.Raise(v);
}

void Slider::UpdateVisuals() {
    const float n = NormalizedValue();
    const float at = Reversed() ? 1.0f - n : n;
    // The fill runs from the track's own start to the value.
    if (RectTransform* fill = fillRect.Get()) {
        float& lo = Horizontal() ? fill->anchorMin.x : fill->anchorMin.y;
        float& hi = Horizontal() ? fill->anchorMax.x : fill->anchorMax.y;
        // At a normalized 0.25 the fill spans 0 to 0.25, or 0.75 to 1 when reversed; the handle
        // sits at its moving edge.
        lo = Reversed() ? at : 0.0f;
        hi = Reversed() ? 1.0f : at;
    }
    if (RectTransform* handle = handleRect.Get()) {
        if (Horizontal()) handle->anchorMin.x = handle->anchorMax.x = at;
        else handle->anchorMin.y = handle->anchorMax.y = at;
    }
}

void Slider::SetFromPoint(Vector2 point) {
    if (!IsInteractable()) return;
    // The handle travels inside its parent; with no handle, over the fill's parent or the slider.
    const RectTransform* track = nullptr;
    // The handle comes first in the list, and the first part whose parent has a rect decides the
    // track.
    for (RectTransform* part : {handleRect.Get(), fillRect.Get()}) {
        if (track || !part) continue;
        if (Transform* p = part->transform().Parent()) track = p->gameObject().GetComponent<RectTransform>();
    }
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    const UiRect r = track->ScreenRect();
    const float length = Horizontal() ? r.width : r.height;
    if (length <= 0) return;
    // Absolute, unlike the scroll bar's drag: on a track starting at 100 and 200 long, a point at
    // 150 gives 0.25, and points past the ends give 0 or 1.
    const float along = Mathf::Clamp01((Horizontal() ? point.x - r.x : point.y - r.y) / length);
    SetNormalizedValue(Reversed() ? 1.0f - along : along);
}

void Slider::OnEnable() { UpdateVisuals(); }
void Slider::OnPointerDown(Vector2 point) { SetFromPoint(point); }
void Slider::OnBeginDrag(Vector2 pressPoint) { SetFromPoint(pressPoint); }
void Slider::OnDrag(Vector2 point) { SetFromPoint(point); }

}  // namespace engine
