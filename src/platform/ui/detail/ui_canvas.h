#pragma once
// Canvases, their scaler, rect transforms, groups and masks; reached through platform/ui/ui.h.

#include <array>

#include "platform/ui/detail/ui_types.h"

namespace engine {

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

}  // namespace engine
