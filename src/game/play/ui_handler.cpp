#include "game/play/ui_handler.h"

#include "game/play/my_game_prefs.h"
#include "game/play/ui_manager.h"
#include "platform/prefs/prefs.h"

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {
std::string NameOf(const GameObject* go) { return go ? go->Name() : std::string("null"); }
}  // namespace

void UI_Handler::Awake() {
    // A copy of the interface brought by a later scene load must not take over.
    if (!_instance) _instance = this;
}

void UI_Handler::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void UI_Handler::enableDisablePanels(GameObject* panel, bool status, GameObject* ifParentObject) {
    Debug::Log("enableDisablePanels:" + NameOf(currentPanel.Get()) + ",is goint to:" + NameOf(panel));
    if (levelResultPanel && levelResultPanel->ActiveSelf()) levelResultPanel->SetActive(false);
    if (ifParentObject) ifParentObject->SetActive(true);
    if (currentPanel) currentPanel->SetActive(false);
    if (panel) panel->SetActive(status);
    currentPanel.Reset(panel);
}

void UI_Handler::Call_LevelComplete() {
    Debug::Log(currentThemeName);
    PlayerPrefs::SetInt(MyGamePrefs::LF_Count, 0);
    enableDisablePanels(levelCompletePanel ? &levelCompletePanel->gameObject() : nullptr, true,
                        levelResultPanel.Get());
}

void UI_Handler::Call_LevelFail() {
    if (UIManager* ui = UIManager::instanceRef) {
        if (GameObject* popup = ui->UnlockPopup(ui->whichpopup)) {
            popup->SetActive(false);
            if (engine::Transform* backdrop = popup->transform.Parent()) backdrop->gameObject().SetActive(false);
        }
    }
    int count = PlayerPrefs::GetInt(MyGamePrefs::LF_Count) + 1;
    PlayerPrefs::SetInt(MyGamePrefs::LF_Count, count);
    Debug::Log("----FailCount:::" + std::to_string(count));
    enableDisablePanels(levelFailPanel ? &levelFailPanel->gameObject() : nullptr, true, levelResultPanel.Get());
    if (levelFailPanel) levelFailPanel->CallAllAnims();
}

void UI_Handler::Reflect(engine::TypeBuilder<UI_Handler>& t) {
    t.Field("loadingPanel", &UI_Handler::loadingPanel)
        .Field("gameHud", &UI_Handler::gameHud)
        .Field("currentPanel", &UI_Handler::currentPanel)
        .Field("themeNames", &UI_Handler::themeNames)
        .Field("Themes", &UI_Handler::Themes)
        .Field("currentThemeName", &UI_Handler::currentThemeName)
        .Field("selectedLevel", &UI_Handler::selectedLevel)
        .Field("levelResultPanel", &UI_Handler::levelResultPanel)
        .Field("levelCompletePanel", &UI_Handler::levelCompletePanel)
        .Field("levelFailPanel", &UI_Handler::levelFailPanel)
        .Field("_TotalGainCash", &UI_Handler::_TotalGainCash)
        .Field("mi_TotalGainCash", &UI_Handler::mi_TotalGainCash)
        .Field("guntype", &UI_Handler::guntype)
        .Field("gunmodel", &UI_Handler::gunmodel)
        .Field("completelevelvideopanel", &UI_Handler::completelevelvideopanel)
        .Field("storepanel", &UI_Handler::storepanel)
        .Field("instruction", &UI_Handler::instruction)
        .Field("bulletobject", &UI_Handler::bulletobject)
        .Field("pageState", &UI_Handler::pageState)
        .Field("bonuslevelText", &UI_Handler::bonuslevelText)
        .Method("Call_LevelComplete", &UI_Handler::Call_LevelComplete)
        .Method("Call_LevelFail", &UI_Handler::Call_LevelFail);
}
