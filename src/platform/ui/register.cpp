// Designer fields of the interface types, their enum names, and RegisterUiTypes.

#include "platform/ui/ui.h"

namespace engine {

namespace {
// Binds the interface types to the names used for them in data: enum value names, field names and
// component type names. The arrays here feed the EnumNames tables below them, each Reflect pairs
// field names with member pointers, and RegisterUiTypes enters the components in the type
// registry. The strings are independent of the C++ identifiers, so renaming a member leaves its
// field name alone, while changing a string changes the name data must use. The lists carry names
// without enum values, so a name's position is its only link to an enumerator.
constexpr auto kRenderMode = NamesInOrder("ScreenSpaceOverlay");
constexpr auto kScaleMode = NamesInOrder("ConstantPixelSize", "ScaleWithScreenSize");
constexpr auto kScreenMatchMode = NamesInOrder("MatchWidthOrHeight", "Expand", "Shrink");
constexpr auto kTextAnchor = NamesInOrder("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
// Has the same three columns as the text anchors but is a separate enum, used for a TextMesh's
// alignment field.
constexpr auto kTextAlignment = NamesInOrder("Left", "Center", "Right");
constexpr auto kFontStyle = NamesInOrder("Normal", "Bold", "Italic", "BoldAndItalic");
// Overflow also appears in the vertical list, which is harmless because each enum has a table of
// its own.
constexpr auto kHorizontalWrap = NamesInOrder("Wrap", "Overflow");
constexpr auto kVerticalWrap = NamesInOrder("Truncate", "Overflow");
constexpr auto kImageType = NamesInOrder("Simple", "Sliced", "Tiled", "Filled");
constexpr auto kFillMethod = NamesInOrder("Horizontal", "Vertical", "Radial90", "Radial180", "Radial360");
constexpr auto kTransition = NamesInOrder("None", "ColorTint");
// The same four directions serve both Scrollbar and Slider, so a change here reaches the fields of
// both.
constexpr auto kScrollbarDirection = NamesInOrder("LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom");
constexpr auto kMovementType = NamesInOrder("Unrestricted", "Elastic", "Clamped");
}  // namespace

// constinit makes the compiler reject a table that would need run-time initialisation, so these
// can be read by other static initialisers without depending on link order. The first argument is
// a phrase with its article, ready to be placed in a sentence.
constinit const EnumTable EnumNames<RenderMode>::table{"a render mode", kRenderMode};
constinit const EnumTable EnumNames<ScaleMode>::table{"a scale mode", kScaleMode};
constinit const EnumTable EnumNames<ScreenMatchMode>::table{"a screen match mode", kScreenMatchMode};
constinit const EnumTable EnumNames<TextAnchor>::table{"a text anchor", kTextAnchor};
constinit const EnumTable EnumNames<TextAlignment>::table{"a text alignment", kTextAlignment};
constinit const EnumTable EnumNames<FontStyle>::table{"a font style", kFontStyle};
constinit const EnumTable EnumNames<HorizontalWrapMode>::table{"a horizontal wrap mode", kHorizontalWrap};
constinit const EnumTable EnumNames<VerticalWrapMode>::table{"a vertical wrap mode", kVerticalWrap};
constinit const EnumTable EnumNames<ImageType>::table{"an image type", kImageType};
constinit const EnumTable EnumNames<FillMethod>::table{"a fill method", kFillMethod};
constinit const EnumTable EnumNames<Transition>::table{"a transition", kTransition};
constinit const EnumTable EnumNames<ScrollbarDirection>::table{"a scroll bar direction", kScrollbarDirection};
constinit const EnumTable EnumNames<MovementType>::table{"a movement type", kMovementType};

// Field returns the builder, which is what lets the calls chain. sortingOrder and overrideSorting
// feed the canvas ordering in the UI module.
void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

// Both scale modes share one flat set of fields; nothing here hides or checks the ones that the
// chosen mode does not use.
void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

// These five values are the whole stored layout. Screen rectangles are computed from them on
// demand, so none is listed as a field.
void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

// interactable and ignoreParentGroups are read during the parent walk in
// Selectable::IsInteractable, so an edit takes effect at the next query with no refresh step.
void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// ReflectGraphic adds the fields common to graphics before the image's own ones.
void Image::Reflect(TypeBuilder<Image>& t) {
    ReflectGraphic(t);
    // fillAmount is bound to the backing member fillAmount_, so a value set through the field is
    // stored as it comes, without a setter running.
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
}

// Shares the graphic fields with Image and CameraSlot through ReflectGraphic.
void Text::Reflect(TypeBuilder<Text>& t) {
    ReflectGraphic(t);
    // The two overflow fields use different enums, so the horizontal one takes Wrap or Overflow
    // and the vertical one Truncate or Overflow.
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("richText", &Text::richText)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Has no fields beyond those common to graphics.
void CameraSlot::Reflect(TypeBuilder<CameraSlot>& t) { ReflectGraphic(t); }

// Does not call ReflectGraphic, so color is listed by hand. It uses anchor together with
// alignment, where Text has a single alignment field holding an anchor value.
void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("fontStyle", &TextMesh::fontStyle)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("richText", &TextMesh::richText);
}

// Like TextMesh, it lists its own color instead of taking the graphic fields.
void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

// One handler bound by name. InvokePersistentCalls resolves component and method on the target at
// call time, so a misspelt name shows up only when the event fires. A null argument means the
// event's own value is passed.
void PersistentCall::Reflect(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);
}

// A plain value held by a selectable, not a component, so it has a field list but no entry in
// RegisterUiTypes.
void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

// The data name onClick refers to onClickCalls, the list of handlers bound by name. The run-time
// event, also called onClick in C++, is not a field.
void Button::Reflect(TypeBuilder<Button>& t) {
    ReflectSelectable(t);
    t.Field("onClick", &Button::onClickCalls);
}

// allowSwitchOff decides whether Toggle::Set lets the last active toggle of the group go off.
void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

// The selectable fields come first, then the toggle's own.
void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    ReflectSelectable(t);
    // isOn writes isOn_ directly, so setting the field neither notifies nor switches off others in
    // the group; Toggle::OnEnable later brings the graphic into line.
    t.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChangedCalls);
}

// value and size go straight into their backing members without the clamping in SetValue and
// SetSize. OnEnable then places the handle from them.
void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    ReflectSelectable(t);
    t.Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("direction", &Scrollbar::direction)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged", &Scrollbar::onValueChangedCalls);
}

// value is stored raw in value_, so it may lie outside minValue and maxValue. That also makes the
// order in which the three are read from data unimportant, since Slider::Value clamps at each
// read.
void Slider::Reflect(TypeBuilder<Slider>& t) {
    ReflectSelectable(t);
    t.Field("value", &Slider::value_)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChangedCalls);
}

// Not a selectable, so there are no tint or interactable fields. The scroll bars may be replaced
// at any time, because LateUpdate compares them with the ones it has subscribed to.
void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

// Must run before data that names these components is loaded. The string is the name data uses.
// PersistentCall and ColorBlock are left out because they live inside components as field values.
void RegisterUiTypes() {
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<RectMask2D>("RectMask2D");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<CameraSlot>("CameraSlot");
    TypeRegistry::Register<TextMesh>("TextMesh");
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<ToggleGroup>("ToggleGroup");
    TypeRegistry::Register<Scrollbar>("Scrollbar");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
    TypeRegistry::Register<Slider>("Slider");
}

}  // namespace engine
