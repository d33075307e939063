#pragma once
// The "Loading" scene's one component: it puts the kept interface's loading panel up as the
// current panel for as long as the scene is shown; the panel's own behaviour takes it down.

#include "platform/core/core.h"

class LoadingScreen : public engine::Component {
public:
    void Awake() override;
    static void Reflect(engine::TypeBuilder<LoadingScreen>& t);
};
