#pragma once
// Rectangles and the interface enums with their scene names; reached through platform/ui/ui.h.

#include "platform/core/core.h"

namespace engine {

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

// Their names, in platform/ui/register.cpp; written by name in state dumps.
template <> struct EnumNames<RenderMode> { static const EnumTable table; };
template <> struct EnumNames<ScaleMode> { static const EnumTable table; };
template <> struct EnumNames<ScreenMatchMode> { static const EnumTable table; };
template <> struct EnumNames<TextAnchor> { static const EnumTable table; };
template <> struct EnumNames<TextAlignment> { static const EnumTable table; };
template <> struct EnumNames<FontStyle> { static const EnumTable table; };
// How a text sits in its rect at the size it is laid out (after best fit): the room its lines
// need past the rect, in the rect's units, whether a word had to be broken inside because it
// is wider than the rect, and how many of its characters the font cannot draw.
struct TextFit {
    float overWidth = 0;
    float overHeight = 0;
    bool brokenWord = false;
    int missingGlyphs = 0;
    bool Fits() const { return overWidth <= 0 && overHeight <= 0 && !brokenWord && missingGlyphs == 0; }
};

template <> struct EnumNames<HorizontalWrapMode> { static const EnumTable table; };
template <> struct EnumNames<VerticalWrapMode> { static const EnumTable table; };
template <> struct EnumNames<ImageType> { static const EnumTable table; };
template <> struct EnumNames<FillMethod> { static const EnumTable table; };
template <> struct EnumNames<Transition> { static const EnumTable table; };
template <> struct EnumNames<ScrollbarDirection> { static const EnumTable table; };
template <> struct EnumNames<MovementType> { static const EnumTable table; };

}  // namespace engine
