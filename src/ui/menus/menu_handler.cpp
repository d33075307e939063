#include "ui/menus/menu_handler.h"

#include "game/play/ui_handler.h"

// The first wins: a copy brought by a reload of the menu scene goes with that copy's interface.
void Menu_Handler::Awake() {
    if (_instance) return;
    _instance = this;
    FrontEndMenu::instance = this;
}

void Menu_Handler::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    FrontEndMenu::instance = nullptr;
}

UI_Handler* Menu_Handler::Panels() const { return _uiHandler ? _uiHandler.Get() : UI_Handler::_instance; }

void Menu_Handler::GunSelectionIn() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    if (ui->loadingPanel) ui->loadingPanel->SetActive(false);
    if (ui->gunselection) ui->gunselection->SetActive(true);
    ui->currentPanel = ui->gunselection;
    ui->pageState = PageState::GUN;
}

void Menu_Handler::GunSelectionOut() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    if (ui->loadingPanel) ui->loadingPanel->SetActive(true);
    if (ui->gunselection) ui->gunselection->SetActive(false);
    Invoke("LevelIn", 0.5f);
}

void Menu_Handler::LevelIn() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    if (ui->loadingPanel && ui->loadingPanel->ActiveSelf()) ui->loadingPanel->SetActive(false);
    engine::Debug::Log("---- Menu_In");
    ui->enableDisablePanels(ui->levelSelectionPanel.Get(), true, nullptr);
    ui->pageState = PageState::LEVEL;
}

void Menu_Handler::Reflect(engine::TypeBuilder<Menu_Handler>& t) {
    t.Field("levelsCount", &Menu_Handler::levelsCount)
        .Field("_uiHandler", &Menu_Handler::_uiHandler)
        .Method("GunSelectionIn", &Menu_Handler::GunSelectionIn)
        .Method("GunSelectionOut", &Menu_Handler::GunSelectionOut)
        .Method("LevelIn", &Menu_Handler::LevelIn);
}
