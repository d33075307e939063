#pragma once
// Chooses the view's control scheme once per scene: 1 = pointer axes drive the view,
// 3 = device tilt drives it.

#include "platform/core/core.h"

class GameVar : public engine::Component {
public:
    static inline GameVar* myScript = nullptr;
    static inline int32_t GameControlles = 0;
    // Forces the tilt scheme.
    bool Is_Test = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<GameVar>& t);
};
