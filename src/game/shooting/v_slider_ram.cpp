/*
 * Each frame the slider value is turned into a zoom index for the player's rig and a magnification
 * text, whether or not a finger is down. The touches are then searched for one on the thumb, which
 * begins a drag, and moveThumb turns the dragging finger's height into a new thumb position and
 * value. The value is read before it is changed, so a drag reaches the rig on the following frame.
 */
#include "game/shooting/v_slider_ram.h"

#include <string>

#include "game/shooting/gun.h"
#include "game/shooting/gun_handdle.h"
#include "game/shooting/touch_controller.h"
#include "platform/input/input.h"

using engine::Vector2;
using engine::Mathf::Clamp;

namespace {
Vector2 ScreenSize() {
    return {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
}
}  // namespace

// Divides by the screen size, so 400 pixels up on an 800 pixel screen reads 0.5. A null component,
// or one without a rect, reads (0, 0).
Vector2 vSliderRam::ViewportOf(const engine::Component* c) {
    const engine::RectTransform* rect = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return {};
    engine::Vector3 at = rect->WorldPosition();
    Vector2 size = ScreenSize();
    return {at.x / size.x, at.y / size.y};
}

void vSliderRam::PlaceAtViewport(engine::Component* c, Vector2 viewport) {
    engine::RectTransform* rect = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    Vector2 size = ScreenSize();
    rect->SetWorldPosition({viewport.x * size.x, viewport.y * size.y, 0.0f});
}

// A control that is inactive, missing or without a rect never counts as touched.
bool vSliderRam::Contains(const engine::Component* c, Vector2 screenPoint) {
    const engine::RectTransform* rect = c ? c->GetComponent<engine::RectTransform>() : nullptr;
    return rect && c->gameObject().ActiveInHierarchy() && rect->Contains(screenPoint);
}

bool vSliderRam::Covers(Vector2 screenPoint) const {
    return gameObject().ActiveInHierarchy() &&
           (Contains(SliderThumb.Get(), screenPoint) || Contains(ZoomSliderTempBg.Get(), screenPoint) ||
            Contains(SliderBG.Get(), screenPoint));
}

GunHanddle* vSliderRam::Rig() {
    // Looked up again on each call while the reference is empty, so a player that appears after
    // the slider is still found.
    if (!gunHanddle)
        if (engine::GameObject* player = engine::GameObject::Find("Player"))
            gunHanddle.Reset(player->GetComponent<GunHanddle>());
    return gunHanddle.Get();
}

void vSliderRam::Start() {
    ZoomSlidebgClicking = false;
    if (engine::GameObject* value = engine::GameObject::Find("SliderValue"))
        if (auto* text = value->GetComponent<engine::Text>()) text->text.clear();
    // The value starts at its low end wherever the thumb stands; the thumb's place is not read
    // here.
    outputValue = minLimit;
}

void vSliderRam::Update() {
    // The slider belongs to the player's view: while a bullet camera has the screen it fades.
    if (auto* group = GetComponent<engine::CanvasGroup>()) {
        GunHanddle* rig = Rig();
        // With no rig or camera to ask, the slider stays visible.
        bool viewOn = !rig || !rig->FPScamera || rig->FPScamera->Enabled();
        group->alpha = viewOn ? 1.0f : 0.0f;
    }
    // At a value of 45 the text reads 15x and the rig gets index 15; at 40 they are 10x and 20, so
    // the index falls as the magnification rises.
    int n = SliderNumber();
    if (OutPutValueText) {
        OutPutValueText->text = std::to_string(n - 30) + "x";
        OutPutValueText->fontSize = engine::Screen::Width() / 50;
    }
    if (GunHanddle* rig = Rig()) rig->ZoomAdjust(60 - n);

    TouchController* touch = nullptr;
    if (engine::GameObject* view = engine::GameObject::FindWithTag("MainCamera"))
        touch = view->GetComponent<TouchController>();
    int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        Vector2 at = engine::Input::GetTouch(i).position;
        if (Contains(SliderThumb.Get(), at)) {
            canMove = true;
            touchid = i;
        }
        bool onStrip = Contains(ZoomSliderTempBg.Get(), at);
        if (touch) touch->ZoomSlidebgClicking = onStrip;
        // A touch on the strip takes over the index but does not set canMove, so by itself it
        // starts no drag.
        if (onStrip) touchid = i;
    }
    if (!canMove) return;
    // The dragging finger may be gone (or its index taken by a later finger's end).
    if (touchid < 0 || touchid >= count) {
        canMove = false;
        return;
    }
    engine::Touch finger = engine::Input::GetTouch(touchid);
    Vector2 size = ScreenSize();
    moveThumb(finger.position.x / size.x, finger.position.y / size.y);
    // Tested after the move, so the height at which the finger lifts still counts.
    if (finger.phase == engine::TouchPhase::Ended || finger.phase == engine::TouchPhase::Canceled) canMove = false;
}

// Only the height matters. With travel 0.2 to 0.8 and limits 30 and 60, a touch at 0.5 gives 30 +
// 0.3 / 0.6 * 30 = 45, and one at 0.9 is held at 0.8 and gives 60.
void vSliderRam::moveThumb(float x, float y) {
    (void)x;
    float thumbY = Clamp(y, minY, maxY);
    PlaceAtViewport(SliderThumb.Get(), {ViewportOf(SliderThumb.Get()).x, thumbY});
    // The text rides 0.046 of the screen above the finger, held within the thumb's travel shifted
    // up by 0.042.
    PlaceAtViewport(OutPutValueText.Get(),
                    {ViewportOf(OutPutValueText.Get()).x, Clamp(y + 0.046f, minY + 0.042f, maxY + 0.042f)});
    // A slider without travel keeps its value.
    if (maxY != minY) outputValue = minLimit + (thumbY - minY) / (maxY - minY) * (maxLimit - minLimit);
    if (output) output->text = "OutPut : " + std::to_string(60 - SliderNumber());
}

void vSliderRam::Reflect(engine::TypeBuilder<vSliderRam>& t) {
    t.Field("SliderBG", &vSliderRam::SliderBG)
        .Field("SliderThumb", &vSliderRam::SliderThumb)
        .Field("ThumbPos", &vSliderRam::ThumbPos)
        .Field("BounderyRect", &vSliderRam::BounderyRect)
        .Field("minY", &vSliderRam::minY)
        .Field("maxY", &vSliderRam::maxY)
        .Field("canMove", &vSliderRam::canMove)
        .Field("min", &vSliderRam::min)
        .Field("max", &vSliderRam::max)
        .Field("output", &vSliderRam::output)
        .Field("minLimit", &vSliderRam::minLimit)
        .Field("maxLimit", &vSliderRam::maxLimit)
        .Field("outputValue", &vSliderRam::outputValue)
        .Field("touchid", &vSliderRam::touchid)
        .Field("gunHanddle", &vSliderRam::gunHanddle)
        .Field("GunInst", &vSliderRam::GunInst)
        .Field("ZoomSlidebgClicking", &vSliderRam::ZoomSlidebgClicking)
        .Field("ZoomSliderTempBg", &vSliderRam::ZoomSliderTempBg)
        .Field("OutPutValueText", &vSliderRam::OutPutValueText);
}
