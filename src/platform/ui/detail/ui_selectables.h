#pragma once
// What the pointer presses and drags, and handlers bound by name; reached through platform/ui/ui.h.

#include <string>
#include <vector>

#include "platform/ui/detail/ui_graphics.h"

namespace engine {

// A fixed argument for a handler; null passes the event's own value (or nothing).
struct HandlerArgument {
    DataValue value;
};
template <>
struct FieldCodec<HandlerArgument> : PlainCopy<HandlerArgument> {
    static bool Read(HandlerArgument& f, const DataValue& v, FieldContext&, std::string&) {
        f.value = v;
        return true;
    }
    static DataValue Write(const HandlerArgument& f) { return f.value; }
};

// A handler a scene binds to an event: the registered method `method` of the component of
// type `component` on `target`. Component "GameObject" with method "SetActive" switches the
// target itself.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    HandlerArgument argument;

    static void Reflect(TypeBuilder<PersistentCall>& t);
};

// Calls each handler in order with its own argument or, when it has none, eventValue.
// A missing target, component or method logs one line naming `source` and is skipped.
void InvokePersistentCalls(const std::vector<PersistentCall>& calls, const DataValue& eventValue,
                           const Component& source);

// ---- selectables ----

// Colour multipliers of a selectable's states, for the renderer.
struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;

    static void Reflect(TypeBuilder<ColorBlock>& t);
};

// Something the pointer presses: buttons, toggles, scroll bars.
class Selectable : public Component {
public:
    bool interactable = true;
    // Switched off, it draws greyed with everything under it; false leaves its look to the
    // disabled tint (a tab switched off because its page is the open one).
    bool greyWhenOff = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;  // empty: the graphic on this object
    ColorBlock colors;

    // interactable, and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    // A pointer that pressed this is still down and over it.
    bool IsPressed() const;
    // The state's colour multiplier for the target graphic (white with no transition).
    Color CurrentTint() const;
    Graphic* TargetGraphic() const;

    // Whether a press and release on it make a click.
    virtual bool HandlesClick() const { return false; }
    // A click that landed on it while it was interactable.
    virtual void OnPointerClick() {}

protected:
    template <class T>
    static void ReflectSelectable(TypeBuilder<T>& t) {
        t.Field("interactable", &Selectable::interactable)
            .Field("greyWhenOff", &Selectable::greyWhenOff)
            .Field("transition", &Selectable::transition)
            .Field("targetGraphic", &Selectable::targetGraphic)
            .Field("colors", &Selectable::colors);
    }
};

// A push button: a click runs the scene's bound handlers, then the run-time listeners.
class Button : public Selectable {
public:
    Event<> onClick;
    std::vector<PersistentCall> onClickCalls;  // the scene's "onClick" list

    // Runs the handlers and listeners as a click does, whatever the button's state.
    void InvokeOnClick();

    bool HandlesClick() const override { return true; }
    void OnPointerClick() override { InvokeOnClick(); }
    static void Reflect(TypeBuilder<Button>& t);
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();
    static void Reflect(TypeBuilder<ToggleGroup>& t);
};

// An on/off switch. A click flips it; changing it raises onValueChanged and the bound handlers
// (with the new value unless a handler has its own argument) and shows or hides `graphic`.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;  // the scene's "onValueChanged" list
    Ref<GameObject> graphic;  // active while on
    Ref<ToggleGroup> group;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    bool HandlesClick() const override { return true; }
    void OnPointerClick() override;
    void OnEnable() override;
    static void Reflect(TypeBuilder<Toggle>& t);

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

// Receives pointer drags that start on it or below it.
class UiDragHandler {
public:
    virtual ~UiDragHandler() = default;
    // pressPoint is where the pointer went down; the drag starts once it has moved far enough.
    virtual void OnBeginDrag(Vector2 pressPoint) = 0;
    // The pointer's position now; handlers move by (point - pressPoint).
    virtual void OnDrag(Vector2 point) = 0;
    virtual void OnEndDrag(Vector2 point) { (void)point; }
};

// A bar whose handle shows a value 0..1 over a track; dragging moves the value.
class Scrollbar : public Selectable, public UiDragHandler {
public:
    Event<float> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;  // the scene's "onValueChanged" list
    Ref<RectTransform> handleRect;  // placed by the value along its parent, the track
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;

    float Value() const { return Mathf::Clamp01(value_); }
    // Clamped; raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The handle's share of the track, 0..1.
    float Size() const { return Mathf::Clamp01(size_); }
    void SetSize(float s);
    bool IsHorizontal() const {
        return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft;
    }

    void OnEnable() override;
    void OnBeginDrag(Vector2 pressPoint) override;
    void OnDrag(Vector2 point) override;
    static void Reflect(TypeBuilder<Scrollbar>& t);

private:
    void Set(float v, bool notify);
    void UpdateHandle();
    float value_ = 0.0f;
    float size_ = 0.2f;
    float dragStartValue_ = 0.0f;
    Vector2 dragStart_;
};

// Told where a pointer went down on it, before any drag or click.
class UiPressHandler {
public:
    virtual ~UiPressHandler() = default;
    virtual void OnPointerDown(Vector2 point) = 0;
};

// A value between minValue and maxValue set along a track: pressing or dragging anywhere on the
// track puts the value under the pointer. The fill stretches from the track's start to the
// value and the handle sits on it, both by their anchors inside their parents.
class Slider : public Selectable, public UiDragHandler, public UiPressHandler {
public:
    Event<float> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;  // the scene's "onValueChanged" list
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;

    float Value() const;
    // Clamped (and rounded with wholeNumbers); raises onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value's place along the track, 0..1.
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnEnable() override;
    void OnPointerDown(Vector2 point) override;
    void OnBeginDrag(Vector2 pressPoint) override;
    void OnDrag(Vector2 point) override;
    static void Reflect(TypeBuilder<Slider>& t);

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void SetFromPoint(Vector2 point);
    bool Reversed() const;
    bool Horizontal() const;
    float value_ = 0.0f;
};

// A strip whose content rect slides inside a viewport: position 0 puts the content's left
// (bottom) edge on the viewport's, 1 its right (top) edge on the viewport's, across the
// content's overflow. Dragging the content with the pointer moves it; scroll bars follow the
// position and move it. Elastic behaves as Clamped (no spring animation).
class ScrollRect : public Component, public UiDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // empty: this object's rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event<Vector2> onValueChanged;

    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 v);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnBeginDrag(Vector2 pressPoint) override;
    void OnDrag(Vector2 point) override;
    static void Reflect(TypeBuilder<ScrollRect>& t);

private:
    RectTransform* ViewRect() const;
    float Normalized(int axis) const;
    void SetNormalized(int axis, float v);
    void Clamp();
    // Brings the scroll bars and onValueChanged up to date with the content's place.
    void Sync();
    void OnHorizontalBar(float v);
    void OnVerticalBar(float v);
    void Subscribe();
    void Unsubscribe();

    Ref<Scrollbar> subscribedH_;
    Ref<Scrollbar> subscribedV_;
    bool syncing_ = false;
    Vector2 lastNormalized_{-1, -1};
    Vector2 dragStart_;
    Vector2 contentStart_;
};

}  // namespace engine
