/*
 * Lays out one carousel item per app in the handler's pkgs and slides the row so that ShowingItem
 * is in the middle. OnEnable rebuilds the items; after that arrows and swipes only change
 * ShowingItem, and Update glides Content towards the matching position. While a finger drags the
 * row, the glide is held off and Drag moves Content itself. Each item scales itself by its
 * distance from the middle of the view and opens its own store page.
 */
#include "services/promo/slider_view.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "services/promo/promo_files.h"
#include "services/promo/slider_menu_ad_handler.h"

namespace {

constexpr float kFarScale = 0.8f;  // the size of an item half a view or more from the middle

}  // namespace

void SliderView_Vantry::OnEnable() {
    BuildItems();
    SnapTo(0);
}

void SliderView_Vantry::BuildItems() {
    for (engine::Ref<engine::GameObject>& old : items)
        if (old) {
            // Switched off first, so an old item is out of sight even if its destruction takes
            // effect later.
            old->SetActive(false);
            Destroy(old.Get());
        }
    items.clear();
    SliderMenuAdHandler* handler = SliderMenuAdHandler::Instance;
    if (!handler || !Content || !itemTemplate) return;
    for (const std::string& package : handler->pkgs) {
        engine::GameObject* item = engine::GameObject::Instantiate(*itemTemplate, &Content->gameObject().transform);
        // A failed copy is left out, and since positions and names use items.size(), the row keeps
        // no gap for it.
        if (!item) continue;
        item->SetName("Item" + std::to_string(items.size()));
        item->transform.SetLocalScale(engine::Vector3::One());
        // With the default spacing of 560, item 2 stands at 1120, and SnapTo(2) puts Content at
        // -1120 to bring it into view.
        if (auto* rect = item->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {itemSpacing * static_cast<float>(items.size()), 0.0f};
        if (auto* view = item->GetComponent<SliderView_Item_vantry>()) {
            view->pkg = package;
            view->MainView = ScrollView;
        }
        // Switched on only after its package and view are set.
        item->SetActive(true);
        items.emplace_back(item);
        // The picture file is numbered by the stored list, which can differ from the place in this
        // row when some apps are installed.
        StartCoroutine(LoadMenuAd(items.back(), SliderMenuAdHandler::StoredIndexOf(package)));
    }
    childCount = static_cast<int>(items.size());
}

engine::Routine SliderView_Vantry::LoadMenuAd(engine::Ref<engine::GameObject> item, int i) {
    if (!item || i < 0) co_return;
    engine::Transform* holder = item->transform.Find("Frame/Picture");
    auto* image = holder ? holder->gameObject().GetComponent<engine::Image>() : nullptr;
    // A picture that does not read leaves the image with none, but the item keeps its place.
    if (image) image->picture = Promo::ReadPicture(Promo::PictureFile(i));
}

void SliderView_Vantry::SnapTo(int target) {
    if (items.empty()) return;
    // The target is clamped, not wrapped: with 3 items, 7 becomes 2 and -1 becomes 0.
    ShowingItem = std::clamp(target, 0, static_cast<int>(items.size()) - 1);
    SetContentX(-itemSpacing * static_cast<float>(ShowingItem));
    ShowDots();
}

void SliderView_Vantry::Arrow(const std::string& arrowType) {
    if (arrowType == "Left") Move(-1);
    else if (arrowType == "Right") Move(1);
}

void SliderView_Vantry::Move(int step) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return;
    // Adding count before the second remainder keeps the result from going negative: with 3 items,
    // a step of -1 from 0 gives (-1 + 3) % 3 = 2. Content is not moved here; Update glides it,
    // across the whole row when the index wraps.
    ShowingItem = ((ShowingItem + step) % count + count) % count;
    ShowDots();
}

void SliderView_Vantry::ShowDots() {
    PreviousItem = ShowingItem;
    SliderMenuAdHandler* handler = SliderMenuAdHandler::Instance;
    if (!handler) return;
    for (size_t i = 0; i < handler->Dots.size(); ++i) {
        engine::Image* dot = handler->Dots[i].Get();
        if (!dot) continue;
        // Marks beyond the number of items are hidden, and a single item shows none at all.
        dot->gameObject().SetActive(i < items.size() && items.size() > 1);
        dot->sprite = static_cast<int>(i) == ShowingItem ? CheckedImage : UnCheckedImage;
    }
}

float SliderView_Vantry::ContentX() const { return Content ? Content->anchoredPosition.x : 0.0f; }

void SliderView_Vantry::SetContentX(float x) {
    if (Content) Content->anchoredPosition.x = x;
}

void SliderView_Vantry::Drag() {
    if (engine::Input::TouchCount() == 0) return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            // Only a touch that begins inside the view can drag the row; the later phases rely on
            // this flag.
            isDragging = ScrollView && ScrollView->Contains(touch.position);
            firstPos = lastPos = touch.position;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (!isDragging) break;
            // The step is measured from the previous sample, not from the start of the touch. With
            // a view 1000 units wide drawn over 500 pixels, a step of 10 pixels moves the row 20
            // units.
            delta = touch.position - lastPos;
            lastPos = touch.position;
            // Pixels to the canvas units the row is laid out in.
            if (ScrollView && ScrollView->sizeDelta.x > 0)
                SetContentX(ContentX() + delta.x * ScrollView->sizeDelta.x / std::max(1.0f, ScrollView->ScreenRect().width));
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            if (!isDragging) break;
            // Cleared on every release, so Update takes over: on a short swipe ShowingItem is
            // unchanged and the row glides back.
            isDragging = false;
            // On a screen 1080 pixels wide the swipe must exceed 270 pixels. A swipe to the left
            // is negative and brings in the next item.
            if (const float swipe = touch.position.x - firstPos.x;
                std::abs(swipe) > static_cast<float>(engine::Screen::Width()) / 4.0f)
                Move(swipe < 0 ? 1 : -1);
            break;
    }
}

void SliderView_Vantry::Update() {
    Drag();
    if (isDragging) return;
    const float target = -itemSpacing * static_cast<float>(ShowingItem);
    // The share of the remaining way covered in this frame: at rate 12 and 1/60 second it is 1 -
    // exp(-0.2), about 0.18. The exponential makes the glide independent of frame rate, and
    // unscaled time keeps it moving when the game's time is stopped.
    const float k = 1.0f - std::exp(-glideRate * engine::Time::UnscaledDeltaTime());
    SetContentX(ContentX() + (target - ContentX()) * k);
}

void SliderView_Vantry::Reflect(engine::TypeBuilder<SliderView_Vantry>& t) {
    t.Field("Content", &SliderView_Vantry::Content)
        .Field("itemTemplate", &SliderView_Vantry::itemTemplate)
        .Field("ScrollView", &SliderView_Vantry::ScrollView)
        .Field("itemSpacing", &SliderView_Vantry::itemSpacing)
        .Field("glideRate", &SliderView_Vantry::glideRate)
        .Field("CheckedImage", &SliderView_Vantry::CheckedImage)
        .Field("UnCheckedImage", &SliderView_Vantry::UnCheckedImage)
        .Field("ShowingItem", &SliderView_Vantry::ShowingItem)
        .Method("Arrow", &SliderView_Vantry::Arrow);
}

void SliderView_Item_vantry::Update() {
    if (!MainView) return;
    auto* rect = GetComponent<engine::RectTransform>();
    if (!rect) return;
    distance = std::abs(rect->WorldPosition().x - MainView->WorldPosition().x);
    // At least 1, so a view without width does not cause a division by zero.
    const float half = std::max(1.0f, MainView->ScreenRect().width * 0.5f);
    // With half at 500 pixels, an item in the middle has scale 1, one 250 away has 0.9, and from
    // 500 on it stays at 0.8.
    const float scale = 1.0f + (kFarScale - 1.0f) * std::min(1.0f, distance / half);
    transform().SetLocalScale({scale, scale, 1.0f});
}

void SliderView_Item_vantry::DownloadNow() { Promo::OpenStorePage(pkg); }

void SliderView_Item_vantry::Reflect(engine::TypeBuilder<SliderView_Item_vantry>& t) {
    t.Field("MainView", &SliderView_Item_vantry::MainView)
        .Field("distance", &SliderView_Item_vantry::distance)
        .Field("pkg", &SliderView_Item_vantry::pkg)
        .Method("DownloadNow", &SliderView_Item_vantry::DownloadNow);
}
