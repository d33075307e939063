#include "platform/ui/draw/font_cache.h"
#include "platform/ui/draw/text_layout.h"

namespace engine {

TextFit MeasureTextFit(const Text& text, const UiDrawItem& item) {
    // Measuring needs the fonts' metrics only; one cache serves every caller.
    static uidraw::FontCache fonts;
    return uidraw::FitText(fonts, uidraw::SettingsFor(text, item));
}

}  // namespace engine
