#pragma once
// The interface model: canvases, rect transforms, images, texts, buttons, toggles, scroll bars,
// sliders, scroll strips and the pointer routing that decides which element a screen point reaches.
// Nothing here draws; a renderer reads UiModule::DrawList().
//
// Screen coordinates are pixels from the bottom-left. A screen-space canvas covers the whole
// screen; its CanvasScaler turns pixels into canvas units, in which every rect below it is laid
// out. RectTransform ignores the Transform's position (anchors place it) but applies its
// rotation and scale about the pivot.

#include "platform/ui/detail/ui_types.h"
#include "platform/ui/detail/ui_canvas.h"
#include "platform/ui/detail/ui_graphics.h"
#include "platform/ui/detail/ui_picture.h"
#include "platform/ui/detail/ui_selectables.h"
#include "platform/ui/detail/ui_routing.h"

namespace engine {

// Registers Canvas, CanvasScaler, RectTransform, CanvasGroup, RectMask2D, Image, Text,
// CameraSlot, TextMesh, SpriteRenderer, Button, Toggle, ToggleGroup, Scrollbar, ScrollRect and Slider.
void RegisterUiTypes();

}  // namespace engine
