#pragma once
// The more-games carousel: one item per promoted app (its picture and an install button) in a
// row that glides to the item in view. A swipe past a quarter of the screen, or an arrow,
// moves one item, wrapping at both ends; the page marks show which item is in view.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class SliderView_Vantry : public engine::Component {
public:
    engine::Ref<engine::RectTransform> Content;     // parent of the items
    engine::Ref<engine::GameObject> itemTemplate;   // an item: a "Picture" image and its buttons
    engine::Ref<engine::RectTransform> ScrollView;  // the window the items slide through
    float itemSpacing = 560.0f;                     // canvas units from one item to the next
    float glideRate = 12.0f;                        // how fast the row closes on its place, per second
    bool isDragging = false;
    std::vector<engine::Ref<engine::GameObject>> items;
    int ShowingItem = 0;
    engine::Vector2 delta;
    engine::Vector2 lastPos;
    engine::Vector2 firstPos;
    std::string CheckedImage = "circle";
    std::string UnCheckedImage = "ring";
    int PreviousItem = -1;
    int childCount = 0;

    void OnEnable() override;
    void Update() override;

    engine::Routine LoadMenuAd(engine::Ref<engine::GameObject> item, int i);
    // Brings item `target` into view at once.
    void SnapTo(int target);
    // "Left" or "Right".
    void Arrow(const std::string& arrowType);

    static void Reflect(engine::TypeBuilder<SliderView_Vantry>& t);

private:
    void BuildItems();
    void Move(int step);
    void ShowDots();
    void Drag();
    float ContentX() const;
    void SetContentX(float x);
};

// One item of the carousel: it shrinks a little as it moves away from the middle of the view.
class SliderView_Item_vantry : public engine::Component {
public:
    engine::Ref<engine::RectTransform> MainView;
    float distance = 0.0f;  // pixels from the middle of MainView
    std::string pkg;        // the app this item promotes

    void Update() override;
    void DownloadNow();

    static void Reflect(engine::TypeBuilder<SliderView_Item_vantry>& t);
};
