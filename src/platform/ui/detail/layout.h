#pragma once
// Layout state passed down the hierarchy: one evaluation serves single-rect queries (walking
// a parent chain) and the module's traversals (walking canvases top-down), so both agree.

#include <memory>
#include <vector>

#include "platform/ui/ui.h"

namespace engine::detail {

// The screen-plane part of a 4x4 transform: screen = [a b; c d] * local + t.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine2 From(const Matrix4x4& m) {
        return {m.At(0, 0), m.At(0, 1), m.At(1, 0), m.At(1, 1), m.At(0, 3), m.At(1, 3)};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    // False when the transform flattens the plane (a zero scale).
    bool Invert(Vector2 screen, Vector2& local) const;
    // Pixels per local unit along each local axis.
    float ScaleX() const;
    float ScaleY() const;
};

struct UiNode {
    Canvas* rootCanvas = nullptr;  // the screen-space canvas above (or at) this object
    bool visible = true;           // every canvas on the way is enabled
    Matrix4x4 toScreen;            // own pivot-relative units to pixels
    UiRect rect;                   // own rect, pivot-relative
    float canvasScale = 1.0f;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    UiRect clip;  // pixels
};

// The state above every root: the screen itself, one unit per pixel.
UiNode ScreenNode(float width, float height);
// The state of go given its parent's state.
UiNode ApplyNode(const GameObject& go, const UiNode& parent, float width, float height);
// The state of go's parent (ScreenNode for a root), evaluated down from the root.
UiNode EvaluateParent(const GameObject& go, float width, float height);
UiNode Evaluate(const GameObject& go, float width, float height);
// The point of the parent rect from which anchoredPosition moves the pivot.
Vector2 AnchorReference(const RectTransform& rt, const UiRect& parentRect);
// Pixel bounds of a local rect.
UiRect ScreenBounds(const Matrix4x4& toScreen, const UiRect& local);
// The part two rects share; no area (at the corner where they would meet) when they do not overlap.
UiRect Intersection(const UiRect& a, const UiRect& b);
bool NodeContains(const UiNode& node, Vector2 screenPoint);
// Reads the engine's input module; null when the engine has none.
std::unique_ptr<UiPointerSource> MakeInputPointerSource(Engine& engine);

}  // namespace engine::detail
