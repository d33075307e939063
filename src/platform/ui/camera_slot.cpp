// Where a camera slot's picture goes: its rect and masks, and whether the draw list shows it.

#include "platform/ui/detail/layout.h"

namespace engine {

namespace {
bool HasArea(const UiRect& r) { return r.width > 0 && r.height > 0; }
}  // namespace

CameraSlotPlacement CameraSlot::Placement() const {
    const UiModule& ui = UiModule::For(gameObject().GetEngine());
    detail::UiNode node = detail::Evaluate(gameObject(), ui.ScreenWidth(), ui.ScreenHeight());
    CameraSlotPlacement p;
    p.rect = detail::ScreenBounds(node.toScreen, node.rect);
    p.clipped = node.clipped;
    p.clip = node.clip;
    // Drawn where the draw list reaches it and some of it is left to see, as the painter draws images.
    UiRect seen = p.clipped ? detail::Intersection(p.rect, p.clip) : p.rect;
    p.shown = IsActiveAndEnabled() && node.rootCanvas && node.visible && color.a * node.alpha > 0 && HasArea(seen);
    return p;
}

}  // namespace engine
