// Designer fields of the interface types, their enum names, and RegisterUiTypes.

#include "platform/ui/ui.h"

namespace engine {

namespace {
template <size_t N>
std::span<const char* const> Names(const std::array<const char*, N>& a) {
    return {a.data(), a.size()};
}
constexpr std::array<const char*, 1> kRenderMode{"ScreenSpaceOverlay"};
constexpr std::array<const char*, 2> kScaleMode{"ConstantPixelSize", "ScaleWithScreenSize"};
constexpr std::array<const char*, 3> kScreenMatchMode{"MatchWidthOrHeight", "Expand", "Shrink"};
constexpr std::array<const char*, 9> kTextAnchor{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                 "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                 "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<const char*, 3> kTextAlignment{"Left", "Center", "Right"};
constexpr std::array<const char*, 4> kFontStyle{"Normal", "Bold", "Italic", "BoldAndItalic"};
constexpr std::array<const char*, 2> kHorizontalWrap{"Wrap", "Overflow"};
constexpr std::array<const char*, 2> kVerticalWrap{"Truncate", "Overflow"};
constexpr std::array<const char*, 4> kImageType{"Simple", "Sliced", "Tiled", "Filled"};
constexpr std::array<const char*, 5> kFillMethod{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
constexpr std::array<const char*, 2> kTransition{"None", "ColorTint"};
constexpr std::array<const char*, 4> kScrollbarDirection{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
constexpr std::array<const char*, 3> kMovementType{"Unrestricted", "Elastic", "Clamped"};
}  // namespace

std::span<const char* const> EnumNames(RenderMode) { return Names(kRenderMode); }
std::span<const char* const> EnumNames(ScaleMode) { return Names(kScaleMode); }
std::span<const char* const> EnumNames(ScreenMatchMode) { return Names(kScreenMatchMode); }
std::span<const char* const> EnumNames(TextAnchor) { return Names(kTextAnchor); }
std::span<const char* const> EnumNames(TextAlignment) { return Names(kTextAlignment); }
std::span<const char* const> EnumNames(FontStyle) { return Names(kFontStyle); }
std::span<const char* const> EnumNames(HorizontalWrapMode) { return Names(kHorizontalWrap); }
std::span<const char* const> EnumNames(VerticalWrapMode) { return Names(kVerticalWrap); }
std::span<const char* const> EnumNames(ImageType) { return Names(kImageType); }
std::span<const char* const> EnumNames(FillMethod) { return Names(kFillMethod); }
std::span<const char* const> EnumNames(Transition) { return Names(kTransition); }
std::span<const char* const> EnumNames(ScrollbarDirection) { return Names(kScrollbarDirection); }
std::span<const char* const> EnumNames(MovementType) { return Names(kMovementType); }

namespace detail {
bool ReadNamedEnum(int& out, const DataValue& v, std::span<const char* const> names, std::string& err) {
    if (v.IsString()) {
        for (size_t i = 0; i < names.size(); ++i)
            if (v.AsString() == names[i]) {
                out = static_cast<int>(i);
                return true;
            }
    } else if (v.IsNumber()) {
        double d = v.AsNumber();
        if (d >= 0 && d < static_cast<double>(names.size()) && d == static_cast<int>(d)) {
            out = static_cast<int>(d);
            return true;
        }
    }
    std::string list;
    for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    err = ExpectedError(("one of " + list).c_str(), v);
    return false;
}
}  // namespace detail

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& t) {
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void Image::Reflect(TypeBuilder<Image>& t) {
    ReflectGraphic(t);
    t.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
}

void Text::Reflect(TypeBuilder<Text>& t) {
    ReflectGraphic(t);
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

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void PersistentCall::Reflect(TypeBuilder<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target)
        .Field("component", &PersistentCall::component)
        .Field("method", &PersistentCall::method)
        .Field("argument", &PersistentCall::argument);
}

void ColorBlock::Reflect(TypeBuilder<ColorBlock>& t) {
    t.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Button::Reflect(TypeBuilder<Button>& t) {
    ReflectSelectable(t);
    t.Field("onClick", &Button::onClickCalls);
}

void ToggleGroup::Reflect(TypeBuilder<ToggleGroup>& t) { t.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    ReflectSelectable(t);
    t.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChangedCalls);
}

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& t) {
    ReflectSelectable(t);
    t.Field("value", &Scrollbar::value_)
        .Field("size", &Scrollbar::size_)
        .Field("direction", &Scrollbar::direction)
        .Field("handleRect", &Scrollbar::handleRect)
        .Field("onValueChanged", &Scrollbar::onValueChangedCalls);
}

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}

void RegisterUiTypes() {
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<CanvasScaler>("CanvasScaler");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<RectMask2D>("RectMask2D");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Text>("Text");
    TypeRegistry::Register<TextMesh>("TextMesh");
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Toggle>("Toggle");
    TypeRegistry::Register<ToggleGroup>("ToggleGroup");
    TypeRegistry::Register<Scrollbar>("Scrollbar");
    TypeRegistry::Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
