#pragma once
// The back key's pages (Escape on a desktop, the phone's back key): each frame the topmost
// route page that shows is put on the bridge's page stack with a record that presses that
// page's back button, and the records of pages that no longer show are taken off; the bridge
// answers the key. The routes are scene data, in priority order, so a popup listed before its
// page is the one on top.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class StackManager;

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

    // Brings the bridge's stack in line with the pages that show now.
    void SyncPages();

    void Update() override;
    static void Reflect(engine::TypeBuilder<BackKey>& t);

private:
    // The record this component has on the stack; empty for none.
    std::string pushed_;
};
