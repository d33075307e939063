#pragma once
// The vertical zoom slider of the head-up display: a thumb dragged by a finger picks the
// slider value, which selects the gun's zoom entry (60 - value) every frame and shows the
// magnification; a finger on its background strip keeps drags from aiming. Positions of the
// thumb and of the magnification text are in viewport units (0..1 of the screen).

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Gun;
class GunHanddle;

class vSliderRam : public engine::Component {
public:
    engine::Ref<engine::Image> SliderBG;
    engine::Ref<engine::Image> SliderThumb;
    engine::Vector3 ThumbPos;
    engine::Ref<engine::RectTransform> BounderyRect;
    // Thumb travel, viewport units.
    float minY = 0.0f;
    float maxY = 1.0f;
    // A finger drags the thumb.
    bool canMove = false;
    engine::Ref<engine::Text> min;
    engine::Ref<engine::Text> max;
    engine::Ref<engine::Text> output;  // shows the zoom index
    // Range of the slider value.
    float minLimit = 0.0f;
    float maxLimit = 1.0f;
    float outputValue = 0.0f;
    int32_t touchid = 0;  // index of the touch that drags
    // Left empty by the designer: the rig of the object named "Player".
    engine::Ref<GunHanddle> gunHanddle;
    engine::Ref<Gun> GunInst;
    bool ZoomSlidebgClicking = false;
    // The strip that, while touched, blocks aiming.
    engine::Ref<engine::Image> ZoomSliderTempBg;
    engine::Ref<engine::Text> OutPutValueText;  // shows the magnification

    void Start() override;
    void Update() override;

    // Moves the thumb to a touch given in viewport units.
    void moveThumb(float x, float y);
    // The slider value as the gun's zoom entry reads it.
    int SliderNumber() const { return engine::Mathf::RoundToInt(outputValue); }
    // The thumb, the strip or the background under a screen point: a touch there zooms.
    bool Covers(engine::Vector2 screenPoint) const;

    static void Reflect(engine::TypeBuilder<vSliderRam>& t);

private:
    GunHanddle* Rig();
    static engine::Vector2 ViewportOf(const engine::Component* c);
    static void PlaceAtViewport(engine::Component* c, engine::Vector2 viewport);
    static bool Contains(const engine::Component* c, engine::Vector2 screenPoint);
};
