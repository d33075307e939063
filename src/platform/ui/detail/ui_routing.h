#pragma once
// Pointer routing, hit tests, the draw list and scripted clicks; reached through platform/ui/ui.h.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/detail/ui_selectables.h"

namespace engine {

class UiModule;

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

// How a drawn text sits in its rect at the size it is drawn. The fonts belong to the drawing
// library, which defines this.
TextFit MeasureTextFit(const Text& text, const UiDrawItem& item);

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

}  // namespace engine
