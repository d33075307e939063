#pragma once
// Shows or hides an interface object the scene may have left unset.

#include "platform/core/core.h"

inline void SetVisible(engine::GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}
inline void SetVisible(const engine::Ref<engine::GameObject>& go, bool visible) { SetVisible(go.Get(), visible); }
