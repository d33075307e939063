/*
 * While a press lasts, Update compares the mouse height with the strip's extent, derives ZoomValue
 * from the thumb, asks the camera controller for its extra zoom and then moves the thumb to the
 * mouse. TouchEnable opens a press and the mouse button's release closes it. The first instance to
 * wake is reachable through the static myScript.
 */
#include "game/shooting/zoom_script.h"

#include "game/shooting/camera_controller.h"
#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

namespace {
// The thumb's height in viewport units: an interface thumb by its rect, else its position.
float ThumbHeight(const engine::GameObject& thumb) {
    if (const auto* rect = thumb.GetComponent<engine::RectTransform>())
        return rect->WorldPosition().y / static_cast<float>(engine::Screen::Height());
    return thumb.transform.Position().y;
}

// Keeps the thumb's x. An interface thumb needs the height turned back into pixels, while any
// other takes it directly as its world y, at a fixed depth of 10.
void PlaceThumb(engine::GameObject& thumb, float height) {
    if (auto* rect = thumb.GetComponent<engine::RectTransform>()) {
        engine::Vector3 at = rect->WorldPosition();
        rect->SetWorldPosition({at.x, height * static_cast<float>(engine::Screen::Height()), 0.0f});
        return;
    }
    engine::Vector3 at = thumb.transform.Position();
    thumb.transform.SetPosition({at.x, height, 10.0f});
}
}  // namespace

void ZoomScript::Awake() {
    if (!myScript) myScript = this;
}

void ZoomScript::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying a second one leaves the first
    // reachable.
    if (myScript == this) myScript = nullptr;
}

void ZoomScript::Start() {
    engine::Input::SetMultiTouchEnabled(true);
    Height_Total = Height_Max - Height_Min;
}

void ZoomScript::Update() {
    if (!Touch_Enable) return;
    if (engine::Camera* cam = engine::Camera::main()) {
        engine::Vector3 p = cam->ScreenToViewportPoint(engine::Input::MousePosition());
        Pos_Touch = {p.x, p.y};
        if (SliderObj && p.y >= Height_Min && p.y <= Height_Max) {
            // A strip without height gives no zoom.
            float share = Height_Total != 0.0f ? (ThumbHeight(*SliderObj) - Height_Min) / Height_Total : 0.0f;
            // Taken from where the thumb stood before this frame's move. With the default extent
            // the bottom gives 0 and the top 1 * 0.8 * 20 = 16; the cast drops any fraction.
            ZoomValue = static_cast<int32_t>(share * Height_Max * 10.0f * 2.0f);
            if (CameraController::myScript) CameraController::myScript->ExtraZoom();
            PlaceThumb(*SliderObj, p.y);
        }
    }
    // Checked last and outside the camera test, so the release frame still moves the thumb and a
    // press ends even without a main camera.
    if (engine::Input::GetMouseButtonUp(0)) Touch_Enable = false;
}

void ZoomScript::Reflect(engine::TypeBuilder<ZoomScript>& t) {
    t.Field("SliderObj", &ZoomScript::SliderObj)
        .Field("Height_Min", &ZoomScript::Height_Min)
        .Field("Height_Max", &ZoomScript::Height_Max)
        .Field("Height_Total", &ZoomScript::Height_Total)
        .Field("Touch_Enable", &ZoomScript::Touch_Enable)
        .Field("ZoomValue", &ZoomScript::ZoomValue)
        .Method("TouchEnable", &ZoomScript::TouchEnable);
}
