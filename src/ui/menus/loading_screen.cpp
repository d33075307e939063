#include "ui/menus/loading_screen.h"

#include "game/play/ui_handler.h"

// Before the scene-loaded notice, so the loading panel sees this scene arrive and, left alone,
// hands over to the main menu after its wait.
void LoadingScreen::Awake() {
    UI_Handler* panels = UI_Handler::_instance;
    if (panels && panels->loadingPanel) panels->enableDisablePanels(panels->loadingPanel.Get(), true, nullptr);
}

void LoadingScreen::Reflect(engine::TypeBuilder<LoadingScreen>&) {}
