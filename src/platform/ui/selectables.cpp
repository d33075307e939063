// Handlers bound by name, and the pressable elements: buttons, toggles, scroll bars.

#include "platform/ui/detail/layout.h"

namespace engine {

// ---- PersistentCall ----

void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const DataValue& eventValue,
                           const Component& source) {
    // Copied first: a handler may destroy the source or change its list.
    const std::vector<PersistentCall> list = calls;
    // Built before any handler runs, because source may be gone by the time an error has to be
    // logged.
    const std::string where = source.TypeName() + " on '" + source.gameObject().Path() + "'";
    for (const PersistentCall& call : list) {
        // A fixed argument in the binding wins over the event's value.
        const DataValue& arg = call.argument.value.IsNull() ? eventValue : call.argument.value;
        GameObject* target = call.target.Get();
        if (!target) {
            // A broken binding is logged and skipped; the handlers after it still run.
            Debug::LogError(where + ": handler " + call.component + "." + call.method + " has no target");
            continue;
        }
        if (call.component == "GameObject" && call.method == "SetActive") {
            // SetActive belongs to the object and not to a component, hence the special case.
            // Numbers count as true unless zero, and anything that is neither a bool nor a number
            // switches the object off.
            target->SetActive(arg.IsBool() ? arg.AsBool() : (arg.IsNumber() && arg.AsNumber() != 0));
            continue;
        }
        Component* c = target->GetComponent(call.component);
        if (!c) {
            Debug::LogError(where + ": '" + target->Path() + "' has no component " + call.component);
            continue;
        }
        if (!c->CallMethod(call.method, arg))
            Debug::LogError(where + ": " + call.component + " on '" + target->Path() + "' has no handler " +
                            call.method);
    }
}

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Starts at the element itself, so a group on the same object counts. One blocking group is
    // enough, unless a nearer group that ignores its parents ends the walk first.
    for (const Transform* t = &transform(); t; t = t->Parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        if (!g->interactable) return false;
        if (g->ignoreParentGroups) break;
    }
    return true;
}

bool Selectable::IsPressed() const {
    // Only looks the module up and does not create it; without one nothing can be pressed.
    const UiModule* ui = gameObject().GetEngine().GetModule<UiModule>();
    return ui && ui->IsPressed(*this);
}

// An explicit target wins; otherwise a graphic on the same object is used, and the result may be
// null.
Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
    if (transition == Transition::None) return Color::White();
    // The disabled colour takes precedence, so an element that loses interactivity while held
    // shows as disabled and not as pressed.
    Color c = !IsInteractable() ? colors.disabledColor : IsPressed() ? colors.pressedColor : colors.normalColor;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

// ---- Button ----

void Button::InvokeOnClick() {
    // Handlers may destroy the button. The reference turns null in that case, and the run-time
    // event is then not touched.
    Ref<Button> self(this);
    InvokePersistentCalls(onClickCalls, DataValue(), *this);
    if (self) onClick.Raise();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

// All changes of state come through here. Leaving the group rule first, it stores the state, shows
// the graphic, switches off the rest of the group and notifies last, so handlers see the group
// settled.
void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group.Get();
    // The group rules apply only while both the group and this toggle are active and enabled.
    bool inGroup = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    // A group that may not be empty keeps its last toggle on.
    if (inGroup && !on && !g->allowSwitchOff) {
        bool othersOn = false;
        for (Toggle* t : g->ActiveToggles()) othersOn = othersOn || t != this;
        if (!othersOn) on = true;
    }
    if (isOn_ == on) return;
    // Stored before the others are switched off: their own Set call looks for another active
    // toggle that is on, and finds this one. Otherwise a group that may not be empty would refuse
    // to let them go.
    isOn_ = on;
    if (GameObject* shown = graphic.Get()) shown->SetActive(on);
    Ref<Toggle> self(this);
    if (inGroup && on)
        for (Toggle* t : g->ActiveToggles())
            if (t != this) t->Set(false, notify);
    if (!notify || !self) return;
    InvokePersistentCalls(onValueChangedCalls, DataValue(on), *this);
    if (self) onValueChanged.Raise(on);
}

void Toggle::OnPointerClick() { SetIsOn(!isOn_); }

void Toggle::OnEnable() {
    if (GameObject* shown = graphic.Get()) shown->SetActive(isOn_);
}

// Searches all toggles of the engine on each call, so group membership needs no registration and
// follows changes to the group field at once.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : gameObject().GetEngine().FindObjectsOfType<Toggle>())
        if (t->group == this && t->IsActiveAndEnabled() && t->IsOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    // Lifted for the loop only; with the rule in force the last toggle would turn itself back on.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
    allowSwitchOff = keep;
}

// ---- Scrollbar ----

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

// Clamps to 0..1, and moves the handle and notifies only on a real change. This ends the exchange
// when a listener sets the same value again.
void Scrollbar::Set(float v, bool notify) {
    v = Mathf::Clamp01(v);
    bool changed = v != Value();
    value_ = v;
    if (!changed) return;
    UpdateHandle();
    if (!notify) return;
    Ref<Scrollbar> self(this);
    InvokePersistentCalls(onValueChangedCalls, DataValue(v), *this);
    if (self) onValueChanged.Raise(v);
}

void Scrollbar::SetSize(float s) {
    size_ = Mathf::Clamp01(s);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    RectTransform* h = handleRect.Get();
    if (!h) return;
    bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    float range = 1.0f - Size();
    float lo = reversed ? 1.0f - Value() * range - Size() : Value() * range;
    float hi = lo + Size();
    if (IsHorizontal()) {
        h->anchorMin.x = lo;
        h->anchorMax.x = hi;
    } else {
        h->anchorMin.y = lo;
        h->anchorMax.y = hi;
    }
}

void Scrollbar::OnEnable() { UpdateHandle(); }

// Dragging is relative to the value at the press, so the handle does not jump to the pointer.
void Scrollbar::OnBeginDrag(Vector2 pressPoint) {
    dragStart_ = pressPoint;
    dragStartValue_ = Value();
}

void Scrollbar::OnDrag(Vector2 point) {
    if (!IsInteractable()) return;
    // The handle travels over its track (the handle's parent) less its own length.
    const RectTransform* track = nullptr;
    if (RectTransform* h = handleRect.Get())
        if (Transform* p = h->transform().Parent()) track = p->gameObject().GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    UiRect r = track->ScreenRect();
    // A 200 pixel track with size 0.25 leaves 150 pixels of travel, so moving 75 changes the value
    // by 0.5. A handle that fills the track has no travel, and the drag is ignored.
    float length = (IsHorizontal() ? r.width : r.height) * (1.0f - Size());
    if (length <= 0) return;
    float moved = IsHorizontal() ? point.x - dragStart_.x : point.y - dragStart_.y;
    bool reversed = direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
    SetValue(dragStartValue_ + (reversed ? -moved : moved) / length);
}

}  // namespace engine
