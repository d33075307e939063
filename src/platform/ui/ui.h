#pragma once
// The interface model: canvases, rect transforms, images, texts, buttons, toggles, scroll bars,
// scroll strips and the pointer routing that decides which element a screen point reaches.
// Nothing here draws; a renderer reads UiModule::DrawList().
//
// Screen coordinates are pixels from the bottom-left. A screen-space canvas covers the whole
// screen; its CanvasScaler turns pixels into canvas units, in which every rect below it is laid
// out. RectTransform ignores the Transform's position (anchors place it) but applies its
// rotation and scale about the pivot.

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/core.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class UiModule;

// An axis-aligned rectangle: x, y is its bottom-left corner.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr UiRect() = default;
    constexpr UiRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static UiRect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 Size() const { return {width, height}; }
    // Half-open, so two rects that share an edge never both contain a point on it.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const UiRect&) const = default;
};

// ---- enums (scenes may give them by name or by number) ----

enum class RenderMode { ScreenSpaceOverlay };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class Transition { None, ColorTint };
enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
enum class MovementType { Unrestricted, Elastic, Clamped };

std::span<const char* const> EnumNames(RenderMode);
std::span<const char* const> EnumNames(ScaleMode);
std::span<const char* const> EnumNames(ScreenMatchMode);
std::span<const char* const> EnumNames(TextAnchor);
std::span<const char* const> EnumNames(TextAlignment);
std::span<const char* const> EnumNames(FontStyle);
std::span<const char* const> EnumNames(HorizontalWrapMode);
std::span<const char* const> EnumNames(VerticalWrapMode);
std::span<const char* const> EnumNames(ImageType);
std::span<const char* const> EnumNames(FillMethod);
std::span<const char* const> EnumNames(Transition);
std::span<const char* const> EnumNames(ScrollbarDirection);
std::span<const char* const> EnumNames(MovementType);

namespace detail {
// Reads a name from names (exact) or an index into it.
bool ReadNamedEnum(int& out, const DataValue& v, std::span<const char* const> names, std::string& err);
}  // namespace detail

// Enum fields of this module read "MiddleCenter" as well as 4 and are written as names.
template <class E>
struct NamedEnumCodec : PlainCopy<E> {
    static bool Read(E& f, const DataValue& v, FieldContext&, std::string& err) {
        int i = 0;
        if (!detail::ReadNamedEnum(i, v, EnumNames(E{}), err)) return false;
        f = static_cast<E>(i);
        return true;
    }
    static DataValue Write(const E& f) {
        auto names = EnumNames(E{});
        auto i = static_cast<size_t>(f);
        return i < names.size() ? DataValue(names[i]) : DataValue(static_cast<int>(i));
    }
};
template <> struct FieldCodec<RenderMode> : NamedEnumCodec<RenderMode> {};
template <> struct FieldCodec<ScaleMode> : NamedEnumCodec<ScaleMode> {};
template <> struct FieldCodec<ScreenMatchMode> : NamedEnumCodec<ScreenMatchMode> {};
template <> struct FieldCodec<TextAnchor> : NamedEnumCodec<TextAnchor> {};
template <> struct FieldCodec<TextAlignment> : NamedEnumCodec<TextAlignment> {};
template <> struct FieldCodec<FontStyle> : NamedEnumCodec<FontStyle> {};
template <> struct FieldCodec<HorizontalWrapMode> : NamedEnumCodec<HorizontalWrapMode> {};
template <> struct FieldCodec<VerticalWrapMode> : NamedEnumCodec<VerticalWrapMode> {};
template <> struct FieldCodec<ImageType> : NamedEnumCodec<ImageType> {};
template <> struct FieldCodec<FillMethod> : NamedEnumCodec<FillMethod> {};
template <> struct FieldCodec<Transition> : NamedEnumCodec<Transition> {};
template <> struct FieldCodec<ScrollbarDirection> : NamedEnumCodec<ScrollbarDirection> {};
template <> struct FieldCodec<MovementType> : NamedEnumCodec<MovementType> {};

// ---- canvases and layout ----

// Root of an interface: everything below it is laid out on the screen and drawn in hierarchy
// order (later siblings over earlier ones, children over parents). Canvases draw in order of
// sortingOrder; a disabled canvas hides and blocks nothing. A canvas under another one belongs
// to it unless overrideSorting gives it its own place in the order.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;

    // Pixels per canvas unit for a screen of this size (from the CanvasScaler, 1 without one).
    float ScaleFactor(float screenWidth, float screenHeight) const;
    // For the current screen of the UI module.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    // The sorting order in force: a nested canvas without overrideSorting uses its root's.
    int EffectiveSortingOrder() const;

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Canvas>& t);
};

// How a canvas turns pixels into canvas units. With ScaleWithScreenSize, a layout made for
// referenceResolution keeps its proportions: the scale follows the screen width
// (matchWidthOrHeight 0), its height (1), or a blend of the two in between.
class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;

    float ScaleFor(float screenWidth, float screenHeight) const;
    static void Reflect(TypeBuilder<CanvasScaler>& t);
};

// The rectangle of an interface object, placed by anchors in its parent's rectangle.
// Anchors are fractions of the parent rect; sizeDelta is the size beyond the anchors' span;
// anchoredPosition moves the pivot from the anchors' reference point. All in canvas units.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // Own units, relative to the pivot.
    UiRect LocalRect() const;
    // Own (pivot-relative) units to screen pixels.
    Matrix4x4 LocalToScreenMatrix() const;
    // Pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The pixel bounds of the corners.
    UiRect ScreenRect() const;
    // The pivot in pixels.
    Vector3 WorldPosition() const;
    // Moves anchoredPosition so that the pivot lands on this pixel.
    void SetWorldPosition(Vector3 screenPoint);
    // A pixel in own pivot-relative units; false where the rect has no area (scale 0).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;
    bool Contains(Vector2 screenPoint) const;

    // Edges relative to the anchors.
    Vector2 OffsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
    Vector2 OffsetMax() const {
        return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // axis 0 horizontal, 1 vertical: sets the size keeping the pivot where it is.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The screen-space canvas this rect is laid out on; null when it is on none.
    Canvas* RootCanvas() const;

    static void Reflect(TypeBuilder<RectTransform>& t);
};

// Fades, disables or makes click-through everything below it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    static void Reflect(TypeBuilder<CanvasGroup>& t);
};

// Clips what is below it to its rect: outside it nothing is hit, and the renderer cuts there.
class RectMask2D : public Component {
public:
    static void Reflect(TypeBuilder<RectMask2D>&) {}
};

// ---- graphics ----

// Something drawn in a rect. Only graphics are hit by the pointer, and only with raycastTarget.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

protected:
    template <class T>
    static void ReflectGraphic(TypeBuilder<T>& t) {
        t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    }
};

// A sprite in a rect, whole, nine-sliced, tiled or partly filled (bars, radial timers).
class Image : public Graphic {
public:
    std::string sprite;  // a sprite name in the sprite atlas
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: 0 bottom-left, then
    // clockwise through the corners. Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin = 0;
    bool fillClockwise = true;

    float FillAmount() const { return Mathf::Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

    static void Reflect(TypeBuilder<Image>& t);

private:
    float fillAmount_ = 1.0f;
};

// Text in a rect.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty: the default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    static void Reflect(TypeBuilder<Text>& t);
};

// Text placed in the 3D world (labels over targets), drawn by the scene renderer.
class TextMesh : public Component {
public:
    std::string text;
    std::string font;
    int fontSize = 0;  // 0: the font's own size
    FontStyle fontStyle = FontStyle::Normal;
    float characterSize = 1.0f;  // scales the whole text
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    bool richText = true;

    static void Reflect(TypeBuilder<TextMesh>& t);
};

// A sprite placed in the 3D world, facing along the object's -Z.
class SpriteRenderer : public Component {
public:
    std::string sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<SpriteRenderer>& t);
};

// ---- handlers bound by name ----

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

// ---- pointer routing ----

// One element under a screen point.
struct UiRaycastHit {
    GameObject* gameObject = nullptr;  // valid until the frame ends
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw order over all canvases: higher is drawn later, on top
};

// One graphic to draw, in draw order.
struct UiDrawItem {
    Graphic* graphic = nullptr;  // valid until the frame ends
    Matrix4x4 localToScreen;     // from the graphic's pivot-relative units to pixels
    UiRect rect;                 // the graphic's rect in those units
    Color color;                 // graphic colour times its selectable's tint and the groups' alpha
    bool clipped = false;
    UiRect clip;                 // pixels, when clipped
    int sortingOrder = 0;
    float canvasScale = 1.0f;    // pixels per canvas unit (font sizes are in canvas units)
};

enum class UiClickStatus {
    Clicked,          // a button or toggle took the click
    NotInteractable,  // the element was hit but does not take clicks now
    NoHandler,        // the element was hit; nothing there handles a click
    Covered,          // another element is on top at the target's centre
    NothingHit,       // nothing that takes the pointer is at the centre (no graphic, raycastTarget off, hidden canvas)
    NotOnCanvas,      // the object has no rect on a screen-space canvas
    Inactive,         // the object is not active in the hierarchy
};

struct UiClickResult {
    UiClickStatus status = UiClickStatus::NothingHit;
    Vector2 point;        // the target's centre in pixels
    std::string hitPath;  // the top-most element at the centre, "" for none
    bool Ok() const { return status == UiClickStatus::Clicked; }
    // One line for scripts and logs.
    std::string Describe() const;
};

// Where the pointer comes from when it is not fed by hand. By default the module reads the
// engine's InputModule once the engine has one (touches, with the mouse as finger 0).
class UiPointerSource {
public:
    virtual ~UiPointerSource() = default;
    // Sends this frame's presses, moves and releases to the module.
    virtual void Poll(UiModule& module) = 0;
    // The current position of a pointer that is down; none if it is not down.
    virtual std::optional<Vector2> PointerPosition(int pointerId) const = 0;
    // Positions of every pointer that is down.
    virtual std::vector<Vector2> CurrentPointers() const = 0;
    // Pixels; none to keep the size set with UiModule::SetScreenSize.
    virtual std::optional<std::array<int, 2>> ScreenSize() const = 0;
};

// The interface's frame-level work: the screen size, hit tests, pointer routing and the draw
// list. Components reach it through UiModule::For(engine).
//
// A pointer is pressed on the top-most graphic under it (highest canvas order, then latest in
// hierarchy order); the first enabled Selectable from there up the parents takes the press,
// even when it is not interactable (it then swallows it). A click happens when the release
// lands on the same selectable and it is interactable. Moving beyond dragThreshold over a
// drag handler (scroll strip, scroll bar) turns the press into a drag and cancels the click.
class UiModule : public EngineModule {
public:
    // The pointer id of programmatic clicks.
    static constexpr int kScriptPointerId = -1000;

    static UiModule& For(Engine& engine);

    // ---- screen ----
    // The size used while no pointer source reports one (the input's size wins).
    void SetScreenSize(int width, int height);
    float ScreenWidth() const;
    float ScreenHeight() const;

    // ---- pointer events, pixels from the bottom-left ----
    void PointerDown(int pointerId, Vector2 screenPoint);
    void PointerMove(int pointerId, Vector2 screenPoint);
    // True when the release clicked something.
    bool PointerUp(int pointerId, Vector2 screenPoint);
    void PointerCancel(int pointerId);
    bool IsPointerDown(int pointerId) const;
    float dragThreshold = 10.0f;  // pixels

    // ---- queries ----
    // Every element under the point, top-most first.
    std::vector<UiRaycastHit> RaycastAll(Vector2 screenPoint) const;
    bool IsPointerOverGameObject(Vector2 screenPoint) const;
    // The pointer's current position (from the pointer source, else its last event).
    bool IsPointerOverGameObject(int pointerId) const;
    // Any pointer that is down (with no pointer source and none down: the last one seen).
    bool IsPointerOverGameObject() const;
    bool IsPressed(const Selectable& selectable) const;
    // Visible graphics, bottom first.
    std::vector<UiDrawItem> DrawList() const;

    // A press and release at the centre of the object's rect, delivered only when the object
    // (or something inside it that leads to the same selectable) is what the pointer hits there.
    UiClickResult Click(GameObject& target);

    // ---- plumbing ----
    // Replaces the input-reading source; null leaves the pointer to the calls above alone.
    void SetPointerSource(std::unique_ptr<UiPointerSource> source) {
        source_ = std::move(source);
        ownSource_ = true;
    }
    UiPointerSource* PointerSource() const { return source_.get(); }
    void RegisterCanvas(Canvas& canvas);
    void UnregisterCanvas(Canvas& canvas);
    void OnFrameStart() override;
    // Pointer events are handled after the each-frame hooks, so handlers run once per frame
    // whatever the order of the modules; hit questions asked earlier read the input directly.
    void OnUpdate() override;

private:
    struct Pointer {
        int id = 0;
        Vector2 position;
        Vector2 pressPosition;
        Ref<Selectable> press;
        Ref<Component> drag;
        bool eligibleForClick = false;
        bool inside = false;
        bool dragging = false;
    };
    template <class Visitor>
    void Traverse(Visitor&& visit) const;
    Pointer* FindPointer(int id);
    const Pointer* FindPointer(int id) const;
    void EndPointer(int id, std::optional<Vector2> releasePoint, bool& clicked);
    GameObject* TopHit(Vector2 screenPoint) const;
    void AttachInput();

    Engine* engine_ = nullptr;
    int width_ = 1280;
    int height_ = 720;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Pointer> pointers_;
    std::vector<std::pair<int, Vector2>> lastPositions_;
    std::unique_ptr<UiPointerSource> source_;
    bool ownSource_ = false;  // set by hand: never replaced by the input's
};

// The pointer questions game code asks, about the current engine.
class EventSystem {
public:
    static bool IsPointerOverGameObject();
    static bool IsPointerOverGameObject(int pointerId);
    // A programmatic click (see UiModule::Click).
    static UiClickResult Click(GameObject& target);
};

// Registers Canvas, CanvasScaler, RectTransform, CanvasGroup, RectMask2D, Image, Text,
// TextMesh, SpriteRenderer, Button, Toggle, ToggleGroup, Scrollbar and ScrollRect.
void RegisterUiTypes();

}  // namespace engine
