/*
 * Drives the interface: it switches panels, loads scenes, starts the chosen level and pays out the
 * result rewards. A single instance owns the work, and currentPanel tracks the panel that the next
 * switch has to hide. A level starts from a number stored in the preferences, which LevelPicker
 * reads and turns into a theme scene. When the level ends, Call_LevelComplete or Call_LevelFail
 * updates the progress keys, shows its panel and starts a coroutine that counts the reward up and
 * then stores it. Timed steps run through Invoke with the method's name as a string.
 */
#include "game/play/ui_handler.h"

#include <algorithm>
#include <sstream>

#include "audio/sound_control.h"
#include "audio/sound_manager.h"
#include "game/play/front_end_menu.h"
#include "game/play/my_game_prefs.h"
#include "game/play/scene_names.h"
#include "game/play/ui_manager.h"
#include "game/play/visibility.h"
#include "game/progression/level_selection.h"
#include "game/progression/spin.h"
#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/plugin_manager.h"

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;
using engine::Time;

namespace {
const char* const kCash = "Cashadded";
const char* const kLevelScroll = "LevelScroll";
constexpr int kFailReward = 150;
constexpr int kHeadShotReward = 100;
constexpr int kBodyShotReward = 50;

std::string NameOf(const GameObject* go) { return go ? go->Name() : std::string("null"); }
// Several panels are linked as components, while the switching code works on game objects. A
// missing link comes through as null instead of being dereferenced.
GameObject* ObjectOf(const engine::Component* c) { return c ? &c->gameObject() : nullptr; }
void SetText(const engine::Ref<engine::Text>& t, int value) {
    if (t) t->text = std::to_string(value);
}
// A stream prints a float without padding, so 0.188 reads "0.188" where std::to_string would give
// "0.188000".
std::string FloatText(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
std::string Describe(const UI_Handler::LevelsInformation& theme) {
    std::string out = "LevelsInformation[";
    for (size_t i = 0; i < theme.levelNumbers.size(); ++i) out += (i ? "," : "") + std::to_string(theme.levelNumbers[i]);
    return out + "]";
}
// Gives null when there is no sound control, so callers test the result. In this code source 1 is
// stopped as the jingle and source 2 as the music.
engine::AudioSource* SoundSource(size_t i) { return SoundControl::_instance ? SoundControl::_instance->Source(i) : nullptr; }

// Shows the reward rows that apply and closes them up under each other in their panel.
void StackRows(std::initializer_list<std::pair<engine::Text*, bool>> rows) {
    constexpr float kTop = -10.0f;
    constexpr float kRowHeight = 30.0f;
    // Counts placed rows only, so a hidden row leaves no gap. With objective and total shown and
    // the two shot rows hidden, the rows sit at -10 and -40 and the panel height becomes 20 + 30 *
    // 2 = 80; with four rows it is 140.
    int shown = 0;
    engine::RectTransform* panel = nullptr;
    for (auto [text, applies] : rows) {
        if (!text) continue;
        text->gameObject().SetActive(applies);
        engine::RectTransform* row = text->GetComponent<engine::RectTransform>();
        if (!applies || !row) continue;
        row->anchoredPosition.y = kTop - kRowHeight * static_cast<float>(shown++);
        if (engine::Transform* parent = text->transform().Parent()) panel = parent->gameObject().GetComponent<engine::RectTransform>();
    }
    if (panel) panel->sizeDelta.y = -2.0f * kTop + kRowHeight * static_cast<float>(shown);
}

// Levels after which "Next" leads through the gun page and the spin wheel (every bonus level is
// among them); after the others the next level starts at once.
bool NextGoesThroughGunPage(int n) {
    switch (n) {
        case 0: case 2: case 5: case 7: case 9: case 11: case 13: case 15:
        case 17: case 19: case 21: case 23: case 25: case 27: case 29: case 30: return true;
        default: return false;
    }
}
}  // namespace

// ---------------------------------------------------------------- life of the instance

void UI_Handler::Awake() {
    // A copy of the interface brought by a later scene load must not take over.
    if (_instance) return;
    _instance = this;
    PluginManager::OnPauseAdShown.Add(this, &UI_Handler::ShowPauseAfterAd);
    pageState = PageState::LOADING;
    // Making the loading panel current lets the first panel switch hide it.
    currentPanel = loadingPanel;
    SetVisible(loadingPanel.Get(), true);
}

void UI_Handler::Start() {
    // A second copy left Awake without becoming the instance, so it must not touch the panels or
    // the stored progress either.
    if (_instance != this) return;
    SetVisible(levelResultPanel.Get(), false);
    SetVisible(ObjectOf(levelCompletePanel.Get()), false);
    SetVisible(ObjectOf(levelFailPanel.Get()), false);
    // The stored number is the index of the highest open level, so a new player starts with level
    // 0 open.
    if (!PlayerPrefs::HasKey(MyGamePrefs::Unlocked_Levels)) PlayerPrefs::SetInt(MyGamePrefs::Unlocked_Levels, 0);
    mi_TotalGainCash = PlayerPrefs::GetInt(kCash, 0);
    mi_UnlockedLevels = PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels);
    if (scrollbar) scrollbar->SetValue(PlayerPrefs::GetFloat(kLevelScroll));
    // Replaces whatever value the scene gave this registered field.
    Obj_FailReward = kFailReward;
    pageState = PageState::MENU;
}

// Only the owner may clear the instance; a spare copy being destroyed would otherwise leave the
// game without one. The pause event is static, so the handler must be removed before this object
// is gone.
void UI_Handler::OnDestroy() {
    if (_instance != this) return;
    _instance = nullptr;
    PluginManager::OnPauseAdShown.Remove(this, &UI_Handler::ShowPauseAfterAd);
}

// ---------------------------------------------------------------- helpers

void UI_Handler::PlayClick() const {
    if (SoundControl::_instance) SoundControl::_instance->PlayButtonClickSound();
}

void UI_Handler::StopJingle() const {
    if (engine::AudioSource* jingles = SoundSource(1)) jingles->Stop();
}

// The direct link wins. The fallback search passes true to take in inactive children, since the
// level page is usually hidden when this is asked.
LevelSelection* UI_Handler::LevelPage() const {
    if (levelSelection) return levelSelection.Get();
    return levelSelectionPanel ? levelSelectionPanel->GetComponentInChildren<LevelSelection>(true) : nullptr;
}

// The level's own button decides when it can be found. Otherwise the answer is about the selected
// level, whatever number was passed in, so callers should pass the selected level.
bool UI_Handler::IsBonusLevel(int level) const {
    if (LevelSelection* page = LevelPage())
        if (Levelinfo* button = page->InfoAt(level)) return button->isbonuslevel;
    return UIManager::SelectedLevelIsBonus();
}

// Only these unlock counts have a scroll position of their own. For other counts the result is
// false and position is left untouched, so the caller must test the result before using it.
bool UI_Handler::BonusScrollPosition(int unlockedLevels, float& position) {
    switch (unlockedLevels) {
        case 6: position = 0.188f; return true;
        case 12: position = 0.387f; return true;
        case 18: position = 0.586f; return true;
        case 24: position = 0.778f; return true;
        case 30: position = 0.0f; return true;
        default: return false;
    }
}

// Works from the member mi_UnlockedLevels, not from the preference, so that member must be up to
// date. A count of 12 stores 0.387 and moves the bar there; a count of 13 changes nothing. Start
// restores the stored position later.
void UI_Handler::ApplyBonusScroll(bool logIt) {
    float position = 0.0f;
    if (!BonusScrollPosition(mi_UnlockedLevels, position)) return;
    if (logIt && mi_UnlockedLevels == 6) Debug::Log("scrollbar value" + FloatText(position));
    PlayerPrefs::SetFloat(kLevelScroll, position);
    if (scrollbar) scrollbar->SetValue(position);
}

// ---------------------------------------------------------------- panel switch

void UI_Handler::enableDisablePanels(GameObject* panel, bool status, GameObject* ifParentObject) {
    Debug::Log("enableDisablePanels:" + NameOf(currentPanel.Get()) + ",is goint to:" + NameOf(panel));
    // The order matters here. The result panel is switched off first because it is also the parent
    // passed in for the complete and fail panels; the next line then switches it back on. The
    // other way round, the new panel would sit under an inactive parent.
    if (levelResultPanel && levelResultPanel->ActiveSelf()) levelResultPanel->SetActive(false);
    if (ifParentObject) ifParentObject->SetActive(true);
    // The old panel is hidden before the new one is shown, so switching to the panel that is
    // already current leaves it visible.
    if (currentPanel) currentPanel->SetActive(false);
    if (panel) panel->SetActive(status);
    // The panel becomes current even when status is false, and a null panel leaves nothing for the
    // next switch to hide.
    currentPanel.Reset(panel);
}

// ---------------------------------------------------------------- pause, home, retry

void UI_Handler::ButtonPauseClick() {
    // This does not open the pause panel itself. ShowPauseAfterAd does that when the service
    // facade raises OnPauseAdShown.
    PlayClick();
    // Game time keeps running: the touch layer ignores touches while the pause panel shows.
    if (PluginManager::Instance) PluginManager::Instance->ShowPauseToHomeInterstitalAd();
}

void UI_Handler::ShowPauseAfterAd() {
    // The instruction is closed first so that it does not show together with the pause panel.
    if (instruction && instruction->ActiveSelf()) instruction->SetActive(false);
    SetVisible(pausePanel.Get(), true);
}

void UI_Handler::Btn_ResumeClick() {
    PlayClick();
    Time::SetTimeScale(1.0f);
    SetVisible(pausePanel.Get(), false);
}

void UI_Handler::Btn_PauseHomeClick() {
    PlayClick();
    Time::SetTimeScale(1.0f);
    SetVisible(pausePanel.Get(), false);
    pageState = PageState::MENU;
    // The loading panel goes up before any scene work, so it is the current panel while the scenes
    // change.
    enableDisablePanels(loadingPanel.Get(), true, nullptr);
    // The theme is unloaded only while it is the active scene; the menu scene is loaded in either
    // case.
    if (engine::SceneManager::GetActiveScene().name == currentThemeName)
        engine::SceneManager::UnloadSceneAsync(currentThemeName);
    engine::SceneManager::LoadScene(kMenuSceneName);
}

void UI_Handler::Btn_PRetry() {
    PlayClick();
    Time::SetTimeScale(1.0f);
    SetVisible(pausePanel.Get(), false);
    enableDisablePanels(loadingPanel.Get(), true, nullptr);
    // The selected level and its preference are not touched, so reloading the theme scene plays
    // the same level again.
    engine::SceneManager::LoadScene(currentThemeName);
}

void UI_Handler::Btn_RetryClick() {
    PlayClick();
    enableDisablePanels(loadingPanel.Get(), true, nullptr);
    engine::SceneManager::LoadScene(currentThemeName);
    StopJingle();
}

void UI_Handler::Btn_HomeClick() {
    PlayClick();
    // Going home from here only switches panels and loads no scene, unlike the home buttons of the
    // pause and fail panels.
    SetVisible(currentPanel.Get(), false);
    enableDisablePanels(ObjectOf(mainMenuPanel.Get()), true, nullptr);
    // Its buttons last played out when the menu was left for the gun page.
    if (mainMenuPanel) mainMenuPanel->CallAllAnims();
    pageState = PageState::MENU;
    StopJingle();
}

void UI_Handler::Btn_LFHomeClick() {
    PlayClick();
    enableDisablePanels(loadingPanel.Get(), true, nullptr);
    engine::SceneManager::LoadScene(kMenuSceneName);
}

// ---------------------------------------------------------------- level picker and next level

void UI_Handler::OnLevelClick(int num) {
    PlayClick();
    // Valid level indices run from 0 to 30 inclusive. Anything else ends here, after the click
    // sound but before the stored selection changes.
    if (num < 0 || num > 30) return;
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, num);
    LevelPicker();
}

void UI_Handler::LevelPicker() {
    // The level comes from the preference, not from a parameter, so a caller has to store
    // Selected_Level first, as OnLevelClick and Btn_NextLevClick do.
    selectedLevel = PlayerPrefs::GetInt(MyGamePrefs::Selected_Level);
    isbonusscroll = false;
    // Puts the wheel back to its starting look, with the turn button showing and the reward popup
    // closed, for its next visit.
    if (Spin* spin = Spin::instance) {
        if (spin->TurnButton) spin->TurnButton->gameObject().SetActive(true);
        SetVisible(spin->spinrewardpopup.Get(), false);
    }
    enableDisablePanels(spinpanel.Get(), false, nullptr);
    // A bonus level counts as played once it is picked, whatever its result turns out to be.
    if (LevelSelection* page = LevelPage())
        if (Levelinfo* button = page->InfoAt(selectedLevel); button && button->isbonuslevel)
            PlayerPrefs::SetInt(button->BonusPlayedKey(), 1);
    // Saved before the level page is hidden, so that Start can put the bar back where the player
    // left it.
    if (scrollbar) PlayerPrefs::SetFloat(kLevelScroll, scrollbar->Value());
    // Cash earned is counted per level, so it starts from zero here.
    if (UIManager::instanceRef) UIManager::instanceRef->currentlevelcashearned = 0;
    enableDisablePanels(levelSelectionPanel.Get(), false, nullptr);
    pageState = PageState::GAMEPLAY;
    if (engine::AudioSource* music = SoundSource(2)) music->Stop();

    // Themes and themeNames are matched by index, and the shorter list sets the limit. If
    // Themes[1] lists level 7, picking 7 loads themeNames[1]. A level number should stand in one
    // theme only, since the break leaves just the inner loop.
    for (size_t i = 0; i < Themes.size() && i < themeNames.size(); ++i) {
        for (int32_t level : Themes[i].levelNumbers) {
            if (level != selectedLevel) continue;
            // Kept for later: the retry buttons reload this scene, and Btn_PauseHomeClick compares
            // it with the active one.
            currentThemeName = themeNames[i];
            SetVisible(loadingPanel.Get(), true);
            currentPanel = loadingPanel;
            Time::SetTimeScale(1.0f);
            Debug::Log(Describe(Themes[i]) + "them");
            engine::SceneManager::LoadScene(themeNames[i]);
            pageState = PageState::GAMEPLAY;
            break;
        }
    }
}

// Returns the index of the first theme that lists the level, or -1 when none does, so the result
// must be tested before it is used as an index.
int UI_Handler::ThemeOf(int level) const {
    for (size_t t = 0; t < Themes.size(); ++t) {
        const auto& numbers = Themes[t].levelNumbers;
        if (std::find(numbers.begin(), numbers.end(), level) != numbers.end()) return static_cast<int>(t);
    }
    return -1;
}

void UI_Handler::Btn_NextLevClick() {
    // Taken before anything changes, because the direct route below overwrites selectedLevel.
    // Level 2 leads through the gun page and the wheel, while level 1 goes straight on to level 2.
    int n = selectedLevel;
    bool bonus = IsBonusLevel(n);
    if (NextGoesThroughGunPage(n)) {
        if (UIManager* ui = UIManager::instanceRef; ui && ui->ribbon) ui->ribbon->gameObject().SetActive(false);
        StopJingle();
        PlayClick();
        int unlocked = PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels);
        Debug::Log(std::to_string(unlocked));
        // UnlockNextLevel writes only the preference, so the member is refreshed here for the
        // scroll position that depends on it.
        mi_UnlockedLevels = unlocked;
        if (FrontEndMenu::instance) FrontEndMenu::instance->GunSelectionIn();
        if (bonus) isbonusscroll = true;
        // The half second leaves the gun page on screen before the wheel replaces it.
        Invoke("InvokeSpinInGunSelection", 0.5f);
    } else if (!bonus) {
        // Level 30 takes the gun page route, so for valid levels n + 1 stays within range: the
        // highest level that gets here is 28. Storing the number must come before LevelPicker,
        // which reads it back.
        PlayerPrefs::SetInt(MyGamePrefs::Selected_Level, n + 1);
        selectedLevel = n + 1;
        LevelPicker();
        StopJingle();
    } else {
        // Catches a bonus level that the gun page list does not name: the player picks the next
        // level by hand.
        StopJingle();
        pageState = PageState::LEVEL;
        enableDisablePanels(levelSelectionPanel.Get(), true, nullptr);
        ApplyBonusScroll(false);
        StartCoroutine(SrollValue());
    }
}

engine::Routine UI_Handler::SrollValue() {
    // Waits one frame after the level page was switched on, then sets the bar again if a bonus
    // scroll is still pending. LevelPicker clears that flag.
    co_await engine::NextFrame{};
    if (isbonusscroll) ApplyBonusScroll(true);
}

// ---------------------------------------------------------------- spin wheel hand-over

void UI_Handler::InvokeSpinInGunSelection() {
    pageState = PageState::SPIN;
    SpinObject();
}

void UI_Handler::SpinObject() {
    enableDisablePanels(gunselection.Get(), false, nullptr);
    // Shown and made current by hand, because the call above has just made the gun page the
    // current panel.
    SetVisible(spinpanel.Get(), true);
    currentPanel = spinpanel;
    // Tests the whole hierarchy: a panel that is on under an inactive parent does not count as the
    // wheel being shown.
    if (spinpanel && spinpanel->ActiveInHierarchy()) pageState = PageState::SPIN;
}

void UI_Handler::GunSelctionSpinClose() {
    PlayClick();
    if (Spin* spin = Spin::instance; spin && spin->ribbon) spin->ribbon->gameObject().SetActive(false);
    SetVisible(spinpanel.Get(), false);
    enableDisablePanels(gunselection.Get(), true, nullptr);
    pageState = PageState::GUN;
}

// ---------------------------------------------------------------- result panels

void UI_Handler::Call_LevelComplete() {
    Debug::Log(currentThemeName);
    // Progress is saved before the panels change, and the fail counter goes back to 0 so that the
    // next failure counts as 1.
    UnlockNextLevel();
    PlayerPrefs::SetInt(MyGamePrefs::LF_Count, 0);
    enableDisablePanels(ObjectOf(levelCompletePanel.Get()), true, levelResultPanel.Get());
    LC_Properties();
}

void UI_Handler::UnlockNextLevel() {
    int unlocked = PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels);
    // Only winning the highest open level opens another. With 4 stored, winning level 4 stores 5,
    // while replaying level 2 leaves 4. ReachableLevels is the upper limit.
    if (selectedLevel != unlocked) return;
    Debug::Log("is maxlevel");
    if (unlocked < FrontEndMenu::ReachableLevels()) PlayerPrefs::SetInt(MyGamePrefs::Unlocked_Levels, unlocked + 1);
}

void UI_Handler::Call_LevelFail() {
    // An unlock popup may still be up when the level fails. It is closed together with its parent,
    // the backdrop, so that neither covers the fail panel.
    if (UIManager* ui = UIManager::instanceRef) {
        if (GameObject* popup = ui->UnlockPopup(ui->whichpopup)) {
            popup->SetActive(false);
            if (engine::Transform* backdrop = popup->transform.Parent()) backdrop->gameObject().SetActive(false);
        }
    }
    // The new count must be stored before LF_Properties runs, since that reads it back to decide
    // on the reward.
    int count = PlayerPrefs::GetInt(MyGamePrefs::LF_Count) + 1;
    PlayerPrefs::SetInt(MyGamePrefs::LF_Count, count);
    Debug::Log("----FailCount:::" + std::to_string(count));
    enableDisablePanels(ObjectOf(levelFailPanel.Get()), true, levelResultPanel.Get());
    if (levelFailPanel) levelFailPanel->CallAllAnims();
    LF_Properties();
}

// ---------------------------------------------------------------- reward count-up panels

bool UI_Handler::RewardAlreadyCounted() {
    // A result reaches its panel again after an after-level popup; it is counted once.
    int result = UIManager::instanceRef ? UIManager::instanceRef->levelSetups : 0;
    // Asking also records the result, so for one value of levelSetups the first call gives false
    // and a repeat gives true. Ask once per showing of a panel.
    if (countedResult_ == result) return true;
    countedResult_ = result;
    return false;
}

// The objective and total rows are shown in either case; StackRows closes the gap when the two
// shot rows are left out.
void UI_Handler::ShowRewardRows(const engine::Ref<engine::Text>& objective, const engine::Ref<engine::Text>& head,
                                const engine::Ref<engine::Text>& body, const engine::Ref<engine::Text>& total) const {
    // Head and body shots mean something only where there are animals to hit.
    bool animals = UIManager::instanceRef && UIManager::instanceRef->animalLevel;
    StackRows({{objective.Get(), true}, {head.Get(), animals}, {body.Get(), animals}, {total.Get(), true}});
}

void UI_Handler::LC_Properties() {
    if (RewardAlreadyCounted()) return;
    UIManager* scoring = UIManager::instanceRef;
    // A bonus round that ended without a star reached no objective.
    int objective = scoring && !scoring->ObjectiveReached() ? 0 : Objective_Reward;
    ShowRewardRows(Text_ObjectiveReward, Text_HeadShotReward, Text_BodyShotReward, Text_TotalReward);
    SetText(Text_ObjectiveReward, objective);
    Reward_HS = kHeadShotReward * MyGamePrefs::Count_HeadShot;
    Reward_BS = kBodyShotReward * MyGamePrefs::Count_BodyShot;
    SetText(Text_HeadShotReward, Reward_HS);
    SetText(Text_BodyShotReward, Reward_BS);
    // The sum must be ready before the coroutine starts, because that reads the member. Two head
    // shots, one body shot and an objective of 500 make 200 + 50 + 500 = 750.
    Total_Reward = Reward_HS + Reward_BS + objective;
    StartCoroutine(ShowTotal_Reward());
}

engine::Routine UI_Handler::ShowTotal_Reward() {
    co_await engine::WaitForSeconds{0.5f};
    // Counts at about 2000 points per second of game time, so 750 takes roughly 0.4 seconds. The
    // last step may go past the total, which is why the exact figure is written after the loop.
    for (float x = 0.0f; x <= static_cast<float>(Total_Reward);) {
        x += 2000.0f * Time::DeltaTime();
        SetText(Text_TotalReward, static_cast<int>(x));
        co_await engine::WaitForSeconds{0.001f};
    }
    SetText(Text_TotalReward, Total_Reward);
    // The reward is stored only once the count-up has finished; if the coroutine ends early,
    // nothing is added. The high score is only ever raised here.
    int total = PlayerPrefs::GetInt(MyGamePrefs::TotalScore) + Total_Reward;
    PlayerPrefs::SetInt(MyGamePrefs::TotalScore, total);
    if (PlayerPrefs::GetInt(MyGamePrefs::TotalHighScore) < total) PlayerPrefs::SetInt(MyGamePrefs::TotalHighScore, total);
    // The score total is not cash: the level has already paid the wallet, which stays as it is.
    Debug::Log("----TotalScore::::" + std::to_string(total));
}

void UI_Handler::LF_Properties() {
    if (RewardAlreadyCounted()) return;
    ShowRewardRows(Text_ObjectiveRewardLF, Text_HeadShotRewardLF, Text_BodyShotRewardLF, Text_TotalRewardLF);
    if (PlayerPrefs::GetInt(MyGamePrefs::LF_Count) != 1) Obj_FailReward = 0;
    SetText(Text_ObjectiveRewardLF, Obj_FailReward);
    // Runs through 0 to 6 and starts over: the seventh failure sets it back to 0.
    if (++mi_FailCount == 7) mi_FailCount = 0;
    // Shots pay nothing on a failed level, so both rows show 0 and the total is the objective part
    // alone.
    Reward_HS = 0;
    Reward_BS = 0;
    SetText(Text_HeadShotRewardLF, Reward_HS);
    SetText(Text_BodyShotRewardLF, Reward_BS);
    Total_Reward = Obj_FailReward;
    StartCoroutine(ShowTotal_RewardLF());
}

engine::Routine UI_Handler::ShowTotal_RewardLF() {
    co_await engine::WaitForSeconds{1.0f};
    // With a reward of 0 the loop still runs once, because 0 <= 0, and may briefly show a small
    // number. The line after it puts the exact total back.
    for (float x = 0.0f; x <= static_cast<float>(Total_Reward);) {
        x += 1000.0f * Time::DeltaTime();
        SetText(Text_TotalRewardLF, static_cast<int>(x));
        co_await engine::WaitForSeconds{0.001f};
    }
    SetText(Text_TotalRewardLF, Total_Reward);
    PlayerPrefs::SetInt(MyGamePrefs::TotalScore, PlayerPrefs::GetInt(MyGamePrefs::TotalScore) + Total_Reward);
}

// ---------------------------------------------------------------- instruction and tutorial

void UI_Handler::Onclickinstructionclose() {
    // Starts a timed chain: the hint stays for two seconds, fades for three, and is switched off
    // four seconds after the fade began, about six seconds in all.
    SetVisible(tutorialobject.Get(), true);
    SetVisible(instruction.Get(), false);
    Invoke("TutorialTextFalse", 2.0f);
}

void UI_Handler::TutorialTextFalse() {
    engine::Text* text = tutorialobject ? tutorialobject->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (text) StartCoroutine(FadeTutorialText(text));
    // The four seconds must stay longer than the three-second fade, or the hint would vanish part
    // way through. This step runs even when there is no text to fade.
    Invoke("TutorialFalse", 4.0f);
}

// The Ref is taken by value so that the coroutine keeps its own copy across frames. It is tested
// again after the wait because the text may be gone by then.
engine::Routine UI_Handler::FadeTutorialText(engine::Ref<engine::Text> text) {
    const float duration = 3.0f;
    const float from = text ? text->color.a : 0.0f;
    for (float t = 0.0f; t < duration && text;) {
        co_await engine::NextFrame{};
        // Unscaled time lets the fade go on when the time scale is changed. From an alpha of 1,
        // half the duration, 1.5 seconds, gives 0.5.
        t += Time::UnscaledDeltaTime();
        if (text) text->color.a = engine::Mathf::Lerp(from, 0.0f, t / duration);
    }
}

void UI_Handler::TutorialFalse() { SetVisible(tutorialobject.Get(), false); }

// ---------------------------------------------------------------- extra life and exit

void UI_Handler::Call_LifePanel() {
    SetVisible(ObjectOf(Canvas_Life.Get()), true);
    if (Canvas_Life) Canvas_Life->CallAllAnims();
}

void UI_Handler::OnBtn_Click(std::string BtnName) {
    // "Continue" has no revive behind it.
    if (BtnName != "Close") return;
    if (Canvas_Life) Canvas_Life->ReverseAll();
    SetVisible(ObjectOf(Canvas_Life.Get()), false);
}

void UI_Handler::Call_AFterVideoSucces() {
    if (Canvas_Life) Canvas_Life->ReverseAll();
    SetVisible(ObjectOf(Canvas_Life.Get()), false);
}

void UI_Handler::Btn_ExitClick() { engine::Application::Quit(); }

void UI_Handler::Btn_PlayOnClick() {
    Time::SetTimeScale(1.0f);
    if (Canvas_ExitInGame) Canvas_ExitInGame->ReverseAll();
    // Leaves 0.3 seconds for the closing animation; hiding the canvas at once would cut it off.
    Invoke("Exit_Out", 0.3f);
}

void UI_Handler::Exit_Out() { SetVisible(ObjectOf(Canvas_ExitInGame.Get()), false); }

void UI_Handler::rateclosingFun() {
    if (Sound_Manager::_instance) Sound_Manager::_instance->PlayButtonSound();
    engine::SceneManager::LoadScene(kLoadingSceneName);
    // The gun page is closed and the background sound reset a second after the loading scene was
    // requested.
    Invoke("Rewardselectionout", 1.0f);
}

void UI_Handler::Rewardselectionout() {
    PlayClick();
    if (FrontEndMenu::instance) FrontEndMenu::instance->GunSelectionOut();
    if (SoundControl::_instance) SoundControl::_instance->ResetBgSound();
}

// ---------------------------------------------------------------- registration

void UI_Handler::Reflect(engine::TypeBuilder<UI_Handler>& t) {
    // The strings are the names used from outside the code. Methods started by Invoke, such as
    // "Exit_Out" and "TutorialFalse", are listed here under the same spelling, so a rename has to
    // change the method, this entry and the Invoke call together.
    t.Field("loadingPanel", &UI_Handler::loadingPanel)
        .Field("levelSelectionPanel", &UI_Handler::levelSelectionPanel)
        .Field("gameHud", &UI_Handler::gameHud)
        .Field("pausePanel", &UI_Handler::pausePanel)
        .Field("gunselection", &UI_Handler::gunselection)
        .Field("currentPanel", &UI_Handler::currentPanel)
        .Field("themeNames", &UI_Handler::themeNames)
        .Field("Themes", &UI_Handler::Themes)
        .Field("currentThemeName", &UI_Handler::currentThemeName)
        .Field("selectedLevel", &UI_Handler::selectedLevel)
        .Field("levelResultPanel", &UI_Handler::levelResultPanel)
        .Field("mainMenuPanel", &UI_Handler::mainMenuPanel)
        .Field("levelCompletePanel", &UI_Handler::levelCompletePanel)
        .Field("levelFailPanel", &UI_Handler::levelFailPanel)
        .Field("Canvas_Pause", &UI_Handler::Canvas_Pause)
        .Field("Canvas_ExitInGame", &UI_Handler::Canvas_ExitInGame)
        .Field("Canvas_Life", &UI_Handler::Canvas_Life)
        .Field("Text_ObjectiveReward", &UI_Handler::Text_ObjectiveReward)
        .Field("Text_HeadShotReward", &UI_Handler::Text_HeadShotReward)
        .Field("Text_BodyShotReward", &UI_Handler::Text_BodyShotReward)
        .Field("Text_TotalReward", &UI_Handler::Text_TotalReward)
        .Field("Text_ObjectiveRewardLF", &UI_Handler::Text_ObjectiveRewardLF)
        .Field("Text_HeadShotRewardLF", &UI_Handler::Text_HeadShotRewardLF)
        .Field("Text_BodyShotRewardLF", &UI_Handler::Text_BodyShotRewardLF)
        .Field("Text_TotalRewardLF", &UI_Handler::Text_TotalRewardLF)
        .Field("Objective_Reward", &UI_Handler::Objective_Reward)
        .Field("Reward_HS", &UI_Handler::Reward_HS)
        .Field("Reward_BS", &UI_Handler::Reward_BS)
        .Field("Total_Reward", &UI_Handler::Total_Reward)
        .Field("Obj_FailReward", &UI_Handler::Obj_FailReward)
        .Field("_TotalGainCash", &UI_Handler::_TotalGainCash)
        .Field("mi_TotalGainCash", &UI_Handler::mi_TotalGainCash)
        .Field("unlockedtext", &UI_Handler::unlockedtext)
        .Field("guntype", &UI_Handler::guntype)
        .Field("gunmodel", &UI_Handler::gunmodel)
        .Field("rewardpanel", &UI_Handler::rewardpanel)
        .Field("rewardtext", &UI_Handler::rewardtext)
        .Field("numberofgunsunlocked", &UI_Handler::numberofgunsunlocked)
        .Field("completelevelvideopanel", &UI_Handler::completelevelvideopanel)
        .Field("storepanel", &UI_Handler::storepanel)
        .Field("spinpanel", &UI_Handler::spinpanel)
        .Field("instruction", &UI_Handler::instruction)
        .Field("instructionbody", &UI_Handler::instructionbody)
        .Field("bonusinstructionbody", &UI_Handler::bonusinstructionbody)
        .Field("bulletobject", &UI_Handler::bulletobject)
        .Field("levelSelection", &UI_Handler::levelSelection)
        .Field("scrollbar", &UI_Handler::scrollbar)
        .Field("pageState", &UI_Handler::pageState)
        .Field("mi_UnlockedLevels", &UI_Handler::mi_UnlockedLevels)
        .Field("bonuslevelText", &UI_Handler::bonuslevelText)
        .Field("isbonusscroll", &UI_Handler::isbonusscroll)
        .Field("tutorialobject", &UI_Handler::tutorialobject)
        .Method("ButtonPauseClick", &UI_Handler::ButtonPauseClick)
        .Method("Btn_ResumeClick", &UI_Handler::Btn_ResumeClick)
        .Method("Btn_PauseHomeClick", &UI_Handler::Btn_PauseHomeClick)
        .Method("Btn_PRetry", &UI_Handler::Btn_PRetry)
        .Method("Btn_RetryClick", &UI_Handler::Btn_RetryClick)
        .Method("Btn_HomeClick", &UI_Handler::Btn_HomeClick)
        .Method("Btn_LFHomeClick", &UI_Handler::Btn_LFHomeClick)
        .Method("LCHomeClick", &UI_Handler::LCHomeClick)
        .Method("Btn_NextLevClick", &UI_Handler::Btn_NextLevClick)
        .Method("OnLevelClick", &UI_Handler::OnLevelClick)
        .Method("LevelPicker", &UI_Handler::LevelPicker)
        .Method("InvokeSpinInGunSelection", &UI_Handler::InvokeSpinInGunSelection)
        .Method("SpinObject", &UI_Handler::SpinObject)
        .Method("GunSelctionSpinClose", &UI_Handler::GunSelctionSpinClose)
        .Method("Call_LevelComplete", &UI_Handler::Call_LevelComplete)
        .Method("Call_LevelFail", &UI_Handler::Call_LevelFail)
        .Method("Onclickinstructionclose", &UI_Handler::Onclickinstructionclose)
        .Method("TutorialTextFalse", &UI_Handler::TutorialTextFalse)
        .Method("TutorialFalse", &UI_Handler::TutorialFalse)
        .Method("Call_LifePanel", &UI_Handler::Call_LifePanel)
        .Method("OnBtn_Click", &UI_Handler::OnBtn_Click)
        .Method("Call_AFterVideoSucces", &UI_Handler::Call_AFterVideoSucces)
        .Method("Call_AddExtraLife", &UI_Handler::Call_AddExtraLife)
        .Method("Btn_ExitClick", &UI_Handler::Btn_ExitClick)
        .Method("Btn_PlayOnClick", &UI_Handler::Btn_PlayOnClick)
        .Method("Exit_Out", &UI_Handler::Exit_Out)
        .Method("rateclosingFun", &UI_Handler::rateclosingFun)
        .Method("Rewardselectionout", &UI_Handler::Rewardselectionout);
}
