#pragma once
// The in-level panel controller: the switchboard of the persistent interface. It holds the
// panels, the current panel and page, the themes and their scenes, the selected level, the
// wallet and the selected gun, and handles the in-level and result buttons: pause, resume,
// home, retry, next level, the level picker, the instruction and tutorial, the extra-life and
// exit canvases, and the two reward count-up panels.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"
#include "ui/transitions/button_anims.h"
#include "game/play/page_state.h"

class LevelSelection;

class UI_Handler : public engine::Component {
public:
    // The level numbers of one theme.
    struct LevelsInformation {
        std::vector<int32_t> levelNumbers;
        static void Reflect(engine::TypeBuilder<LevelsInformation>& t) {
            t.Field("levelNumbers", &LevelsInformation::levelNumbers);
        }
    };

    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::GameObject> levelSelectionPanel;
    engine::Ref<engine::GameObject> gameHud;
    engine::Ref<engine::GameObject> pausePanel;
    engine::Ref<engine::GameObject> gunselection;
    engine::Ref<engine::GameObject> currentPanel;
    // Scene name of each theme, by theme index.
    std::vector<std::string> themeNames;
    std::vector<LevelsInformation> Themes;
    // The index of the theme whose list holds the level; -1 for none.
    int ThemeOf(int level) const;
    std::string currentThemeName;
    int32_t selectedLevel = 0;
    engine::Ref<engine::GameObject> levelResultPanel;
    engine::Ref<ButtonAnims> mainMenuPanel;
    engine::Ref<ButtonAnims> levelCompletePanel;
    engine::Ref<ButtonAnims> levelFailPanel;
    engine::Ref<ButtonAnims> Canvas_Pause;
    engine::Ref<ButtonAnims> Canvas_ExitInGame;
    engine::Ref<ButtonAnims> Canvas_Life;
    engine::Ref<engine::Text> Text_ObjectiveReward;
    engine::Ref<engine::Text> Text_HeadShotReward;
    engine::Ref<engine::Text> Text_BodyShotReward;
    engine::Ref<engine::Text> Text_TotalReward;
    engine::Ref<engine::Text> Text_ObjectiveRewardLF;
    engine::Ref<engine::Text> Text_HeadShotRewardLF;
    engine::Ref<engine::Text> Text_BodyShotRewardLF;
    engine::Ref<engine::Text> Text_TotalRewardLF;
    int32_t Objective_Reward = 0;
    int32_t Reward_HS = 0;
    int32_t Reward_BS = 0;
    int32_t Total_Reward = 0;
    int32_t Obj_FailReward = 0;
    // Every text that shows the wallet.
    std::vector<engine::Ref<engine::Text>> _TotalGainCash;
    // The wallet; persisted under "Cashadded" by the scoring part.
    int32_t mi_TotalGainCash = 0;
    engine::Ref<engine::Text> unlockedtext;
    int32_t guntype = 0;
    int32_t gunmodel = 0;
    static inline UI_Handler* _instance = nullptr;
    engine::Ref<engine::GameObject> rewardpanel;
    engine::Ref<engine::Text> rewardtext;
    int32_t numberofgunsunlocked = 0;
    engine::Ref<engine::GameObject> completelevelvideopanel;
    // While it is visible the bonus countdown pauses.
    engine::Ref<engine::GameObject> storepanel;
    engine::Ref<engine::GameObject> spinpanel;
    engine::Ref<engine::GameObject> instruction;
    // The instruction's line for levels against bullets and the one for levels against the clock.
    engine::Ref<engine::GameObject> instructionbody;
    engine::Ref<engine::GameObject> bonusinstructionbody;
    engine::Ref<engine::GameObject> bulletobject;
    engine::Ref<LevelSelection> levelSelection;
    engine::Ref<engine::Scrollbar> scrollbar;
    PageState pageState = PageState::LOADING;
    // Mirror of "Unlocked_LevelsF".
    int32_t mi_UnlockedLevels = 0;
    engine::Ref<engine::GameObject> bonuslevelText;
    // Failure reward panels shown, wrapping at 7.
    static inline int32_t mi_FailCount = 0;
    // The player left a bonus level towards the level page, which then scrolls to a fixed place.
    bool isbonusscroll = false;
    engine::Ref<engine::GameObject> tutorialobject;

    int32_t TotalCash() const { return mi_TotalGainCash; }
    void TotalCash(int32_t cash) { mi_TotalGainCash = cash; }

    // Hides the current panel, shows or hides panel and makes it the current one.
    void enableDisablePanels(engine::GameObject* panel, bool status, engine::GameObject* ifParentObject);

    void ButtonPauseClick();
    // The advert service's hand-back after the pause advert.
    void ShowPauseAfterAd();
    void Btn_ResumeClick();
    void Btn_PauseHomeClick();
    void Btn_PRetry();
    void Btn_RetryClick();
    void Btn_HomeClick();
    void Btn_LFHomeClick();
    void LCHomeClick() {}
    void Btn_NextLevClick();
    void OnLevelClick(int num);
    void LevelPicker();
    void InvokeSpinInGunSelection();
    void SpinObject();
    void GunSelctionSpinClose();
    void Call_LevelComplete();
    // Completing the newest level opens the next one; again for the same level it does nothing.
    void UnlockNextLevel();
    void Call_LevelFail();
    void Onclickinstructionclose();
    void TutorialTextFalse();
    void TutorialFalse();
    void Call_LifePanel();
    void OnBtn_Click(std::string BtnName);
    void Call_AFterVideoSucces();
    // The extra-life panel has no revive behind it.
    void Call_AddExtraLife() {}
    void Btn_ExitClick();
    void Btn_PlayOnClick();
    void Exit_Out();
    void rateclosingFun();
    void Rewardselectionout();

    // The strip position the level page takes after a bonus level, by unlocked count; false
    // for counts without one.
    static bool BonusScrollPosition(int unlockedLevels, float& position);
    // Right after a bonus level, puts the level strip at that fixed position.
    void ScrollAfterBonus() {
        if (isbonusscroll) ApplyBonusScroll(false);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<UI_Handler>& t);

private:
    void LC_Properties();
    void LF_Properties();
    bool RewardAlreadyCounted();
    void ShowRewardRows(const engine::Ref<engine::Text>& objective, const engine::Ref<engine::Text>& head,
                        const engine::Ref<engine::Text>& body, const engine::Ref<engine::Text>& total) const;
    engine::Routine ShowTotal_Reward();
    engine::Routine ShowTotal_RewardLF();
    engine::Routine SrollValue();
    engine::Routine FadeTutorialText(engine::Ref<engine::Text> text);
    void PlayClick() const;
    void StopJingle() const;
    LevelSelection* LevelPage() const;
    bool IsBonusLevel(int level) const;
    void ApplyBonusScroll(bool logIt);

    // The level set-up whose result panel has counted its reward.
    int32_t countedResult_ = -1;
};
