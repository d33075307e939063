/*
 * Builds the overlay's UI objects in code under a given parent. MakeRect is the base the other
 * builders go through, directly or by way of MakeStretched, and they then add images, text or a
 * button. The engine owns what is created; the returned pointers are only for further setup.
 */
#include "platform/companion/detail/overlay_widgets.h"

namespace engine::companion {

GameObject* MakeRect(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = parent.GetEngine().CreateObject(name, &parent.transform);
    auto* rt = go->AddComponent<RectTransform>();
    // One value serves as both anchors and the pivot, so pos is the offset between matching points
    // of parent and rect: {0.5, 0.5} with pos {0, 0} centres it.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

GameObject* MakeStretched(GameObject& parent, const std::string& name) {
    GameObject* go = MakeRect(parent, name, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* rt = go->GetComponent<RectTransform>();
    // Spreading the anchors over the whole parent while sizeDelta stays zero makes the rect follow
    // the parent's size.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return go;
}

GameObject* MakeBackdrop(GameObject& parent, const std::string& name) {
    GameObject* go = MakeStretched(parent, name);
    auto* dim = go->AddComponent<Image>();
    dim->sprite = "white";
    dim->color = {kInk.r, kInk.g, kInk.b, 0.72f};
    return go;
}

GameObject* MakeCard(GameObject& parent, const std::string& name, Vector2 size) {
    GameObject* go = MakeRect(parent, name, {0.5f, 0.5f}, {0, 0}, size);
    auto* panel = go->AddComponent<Image>();
    panel->sprite = "panel";
    panel->type = ImageType::Sliced;
    panel->color = kCard;
    return go;
}

Text* MakeLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
                bool bold, Color color) {
    auto* t = MakeRect(parent, name, anchor, pos, size)->AddComponent<Text>();
    t->fontSize = fontSize;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the text from catching clicks meant for a button under it.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                   std::function<void()> onClick) {
    GameObject* go = MakeRect(parent, name, anchor, pos, size);
    auto* face = go->AddComponent<Image>();
    face->sprite = "button";
    face->type = ImageType::Sliced;
    face->color = color;
    auto* b = go->AddComponent<Button>();
    b->onClick.Add(std::move(onClick));
    // The name must stay "Label", because ButtonLabel finds the caption by it. A 200 by 60 button
    // gets a 180 by 56 caption.
    Text* caption = MakeLabel(*go, "Label", {0.5f, 0.5f}, {0, 2}, {size.x - 20, size.y - 4}, 26, true, Color::White());
    caption->horizontalOverflow = HorizontalWrapMode::Overflow;
    return b;
}

Text* ButtonLabel(GameObject& button) {
    Transform* label = button.transform.Find("Label");
    return label ? label->gameObject().GetComponent<Text>() : nullptr;
}

}  // namespace engine::companion
