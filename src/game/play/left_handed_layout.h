#pragma once
// The left-handed layout of a head-up display: while "LeftHanded" is 1 the rects it lists are
// mirrored left to right in their parents (anchors, pivot and position), and put back when it
// goes to 0. What they draw and where they take touches move together, since both are read
// from the rect.

#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class LeftHandedLayout : public engine::Component {
public:
    // The controls and counters that sit on one side.
    std::vector<engine::Ref<engine::RectTransform>> rects;

    // A hidden display catches up before it is first drawn again.
    void OnEnable() override;
    void Update() override;

    // Mirroring twice gives the rect back as it was.
    static void Mirror(engine::RectTransform& rect);

    static void Reflect(engine::TypeBuilder<LeftHandedLayout>& t);

private:
    void Follow();
    bool mirrored_ = false;
};
