#pragma once
// The menu scene's button handlers and page entry and exit steps: the main menu, the way from
// Play through the gun page and the spin wheel to the level page, the settings page, and the
// theme pages of the earlier layout (built, not bound in the shipped menu). It sits on the
// kept interface's canvas, so its bindings and lookups outlive every reload of the menu scene.

#include <string>

#include "game/play/front_end_menu.h"
#include "platform/core/core.h"
#include "ui/transitions/button_anims.h"

class UI_Handler;

class Menu_Handler : public engine::Component, public FrontEndMenu {
public:
    static inline Menu_Handler* _instance = nullptr;
    static constexpr int kThemeLockBelow = 15;

    // The highest unlocked-level count that completing levels can reach.
    int32_t levelsCount = kDefaultLevelsCount;
    engine::Ref<UI_Handler> _uiHandler;
    engine::Ref<ButtonAnims> Canvas_Settings;
    engine::Ref<ButtonAnims> Canvas_ThemeSel;
    engine::Ref<ButtonAnims> Canvas_Theme1Levels;
    engine::Ref<ButtonAnims> Canvas_Theme2Levels;
    engine::Ref<engine::GameObject> m_Theme1Levels;
    engine::Ref<engine::GameObject> m_Theme2Levels;
    engine::Ref<engine::GameObject> im_Lock;
    engine::Ref<engine::GameObject> ThemeUnlckPop;
    engine::Ref<engine::GameObject> lockimg;
    bool Is_Theme1In = false;
    bool Is_Theme2In = false;
    int32_t mi_Levels1In = 0;
    int32_t mi_Levels2In = 0;

    // Main menu.
    void Btn_PlayClick();
    void Btn_SettingsClick();
    void Btn_SetHomeClick();
    void Btn_PlayOnClick();
    void Btn_ExitClick();
    void Btn_SoundClick();
    // "ACHIEV", "LEADER" or "MOREGAMES", through the service facade.
    void buttonact(std::string act);
    void Menu_In();
    void Menu_Out();
    void Settings_In();
    void Setting_Out();

    // Gun page, spin wheel and level page.
    void OnGunButtonClick();
    void GunSelectionIn() override;
    void GunSelectionOut() override;
    void InvokeSpinInGunSelection();
    void LevelIn();
    void LevelSelcectionBack();
    int32_t LevelsCount() const override { return levelsCount; }

    // Theme pages.
    void Btn_ThemeClick(int num);
    void Btn_TSHomeClick();
    void Btn_BackLSClick();
    void Btn_LSHomeClick();
    void countiBtn_themeunlck();
    void ThemeSel_In();
    void ThemeSel_Out();
    void Theme1Levels_In();
    void Theme2Levels_In();
    void Theme1Levels_Out();
    void Theme2Levels_Out();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<Menu_Handler>& t);

private:
    UI_Handler* Panels() const;
    ButtonAnims* MainMenuAnims() const;
    void ReverseMainMenu() const;
    void HideLoading() const;
    engine::Routine ScrollNextFrame();
};
