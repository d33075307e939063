#pragma once
// What is drawn in a rect: images, texts, camera slots, world texts, sprites; reached through
// platform/ui/ui.h.

#include <memory>
#include <string>

#include "platform/ui/detail/ui_canvas.h"
#include "platform/ui/detail/ui_picture.h"

namespace engine {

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
    // A picture read at run time; when set it is drawn whole over the rect (kept in its aspect
    // with preserveAspect) in place of the sprite.
    std::shared_ptr<const Picture> picture;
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

// Where the cameras aimed at a CameraSlot draw this frame, in interface pixels.
struct CameraSlotPlacement {
    bool shown = false;  // drawn: active and enabled on shown canvases, not faded out, not masked away
    UiRect rect;         // the slot's pixel bounds (around it, when it is rotated)
    bool clipped = false;
    UiRect clip;         // the masks above it, when clipped
};

// A rectangle of the interface that shows the picture of the cameras whose interfaceSlot
// names it, at its place in the draw order: what is drawn before it shows where those
// cameras clear only depth, what is drawn after it covers the picture. Only the alpha of its
// colour counts: faded to nothing (with its groups) it shows no picture, any other alpha
// shows the picture whole.
class CameraSlot : public Graphic {
public:
    CameraSlotPlacement Placement() const;
    static void Reflect(TypeBuilder<CameraSlot>& t);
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

}  // namespace engine
