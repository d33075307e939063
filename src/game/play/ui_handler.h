#pragma once
// The in-level panel controller: the switchboard of the persistent interface. It holds the
// panels, the current panel and page, the selected level, the wallet and the selected gun.
// This is the part the level, the gun and the scoring use; the button handlers, the level
// picker and the reward panels come with the in-level panels.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "ui/menus/button_anims.h"
#include "ui/menus/page_state.h"

class UI_Handler : public engine::Component {
public:
    // The level numbers of one theme.
    struct LevelsInformation {
        std::vector<int32_t> levelNumbers;
        static void Reflect(engine::TypeBuilder<LevelsInformation>& t) {
            t.Field("levelNumbers", &LevelsInformation::levelNumbers);
        }
    };

    static inline UI_Handler* _instance = nullptr;

    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> gameHud;
    engine::Ref<engine::GameObject> currentPanel;
    std::vector<std::string> themeNames;
    std::vector<LevelsInformation> Themes;
    std::string currentThemeName;
    int32_t selectedLevel = 0;
    engine::Ref<engine::GameObject> levelResultPanel;
    engine::Ref<ButtonAnims> levelCompletePanel;
    engine::Ref<ButtonAnims> levelFailPanel;
    std::vector<engine::Ref<engine::Text>> _TotalGainCash;
    int32_t mi_TotalGainCash = 0;
    int32_t guntype = 0;
    int32_t gunmodel = 0;
    engine::Ref<engine::GameObject> completelevelvideopanel;
    engine::Ref<engine::GameObject> storepanel;
    engine::Ref<engine::GameObject> instruction;
    engine::Ref<engine::GameObject> bulletobject;
    PageState pageState = PageState::LOADING;
    engine::Ref<engine::GameObject> bonuslevelText;

    int32_t TotalCash() const { return mi_TotalGainCash; }
    void TotalCash(int32_t cash) { mi_TotalGainCash = cash; }

    // Hides the current panel, shows or hides panel and makes it the current one.
    void enableDisablePanels(engine::GameObject* panel, bool status, engine::GameObject* ifParentObject);
    void Call_LevelComplete();
    void Call_LevelFail();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<UI_Handler>& t);
};
