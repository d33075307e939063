/*
 * Compares the saved setting with the applied state each frame and mirrors the rects only when
 * they differ.
 */
#include "game/play/left_handed_layout.h"

#include "game/play/player_settings.h"

void LeftHandedLayout::OnEnable() { Follow(); }

void LeftHandedLayout::Update() { Follow(); }

void LeftHandedLayout::Follow() {
    const bool wanted = PlayerSettings::LeftHanded();
    if (wanted == mirrored_) return;
    mirrored_ = wanted;
    for (auto& rect : rects)
        if (rect) Mirror(*rect);
}

// Anchors 0.7 to 0.9, pivot 1 and x -40 become anchors 0.1 to 0.3, pivot 0 and x 40. The old
// minimum is saved first because the next line overwrites it.
void LeftHandedLayout::Mirror(engine::RectTransform& rect) {
    const float minX = rect.anchorMin.x;
    rect.anchorMin.x = 1.0f - rect.anchorMax.x;
    rect.anchorMax.x = 1.0f - minX;
    rect.pivot.x = 1.0f - rect.pivot.x;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
}

void LeftHandedLayout::Reflect(engine::TypeBuilder<LeftHandedLayout>& t) { t.Field("rects", &LeftHandedLayout::rects); }
