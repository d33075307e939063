#pragma once
// The back key (Escape on a desktop, the phone's back key): presses the back button of the
// topmost page that shows. The routes are scene data, in priority order, so a popup listed
// before its page answers first.

#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class BackKey : public engine::Component {
public:
    struct Route {
        engine::Ref<engine::GameObject> page;
        engine::Ref<engine::Button> button;
        static void Reflect(engine::TypeBuilder<Route>& t) {
            t.Field("page", &Route::page).Field("button", &Route::button);
        }
    };
    std::vector<Route> routes;

    // Presses the button of the first route whose page shows; false when none does.
    bool GoBack();

    void Update() override;
    static void Reflect(engine::TypeBuilder<BackKey>& t);
};
