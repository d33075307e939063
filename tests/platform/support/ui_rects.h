#pragma once
// Interface rects placed as tests draw them on paper: by their bottom-left corner, in the
// parent's units from the parent's bottom-left corner. Shared by the interface, render and
// window tests.

#include <string>

#include "platform/ui/ui.h"

namespace testing_support {

inline engine::GameObject* PlaceRect(const std::string& name, engine::GameObject* parent, engine::UiRect r) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent->transform);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {r.x, r.y};
    rt->sizeDelta = {r.width, r.height};
    return go;
}

}  // namespace testing_support
