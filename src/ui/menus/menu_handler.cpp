/*
 * Moves the player between the main menu, the settings, the gun page, the level page and the theme
 * pages. Many button methods play a sound, reverse the leaving page's animations and queue, by
 * name, the methods that hide that page and show the next. Those methods do the switching, partly
 * through UI_Handler's enableDisablePanels and partly by hand. When it is done by hand,
 * currentPanel and pageState have to be set along with it, since UI_Handler holds both for the
 * whole interface.
 */
#include "ui/menus/menu_handler.h"

#include "audio/sound_manager.h"
#include "game/play/my_game_prefs.h"
#include "game/play/ui_handler.h"
#include "game/play/visibility.h"
#include "platform/app/application.h"
#include "platform/prefs/prefs.h"
#include "services/plugin_manager.h"
#include "ui/menus/menu_sounds.h"

using engine::Debug;
using engine::PlayerPrefs;

namespace {
// kOutDelay is the shorter so that an old page goes before the new one comes: after a press on the
// theme page's home button, ThemeSel_Out runs at 0.3 seconds and Menu_In at 0.5.
constexpr float kPageDelay = 0.5f;
constexpr float kOutDelay = 0.3f;
constexpr int kEntriesBeforeWrap = 5;

// Gives null for a page that is not set, instead of following an empty Ref.
engine::GameObject* ObjectOf(const engine::Ref<ButtonAnims>& page) { return page ? &page->gameObject() : nullptr; }
// The count runs 1, 2, 3, 4 and then back to 0, so it never rests at 5.
void CountEntry(int32_t& entries) {
    if (++entries == kEntriesBeforeWrap) entries = 0;
}
}  // namespace

// ---------------------------------------------------------------- life of the instance

// The first wins: a copy brought by a reload of the menu scene goes with that copy's interface.
void Menu_Handler::Awake() {
    // Start and OnDestroy make the same test, so a later copy neither touches the saved values nor
    // clears the shared pointers.
    if (_instance) return;
    _instance = this;
    FrontEndMenu::instance = this;
    if (!PlayerPrefs::HasKey(MyGamePrefs::Unlocked_Levels)) PlayerPrefs::SetInt(MyGamePrefs::Unlocked_Levels, 0);
    // The second counter is created only if the first stands at exactly 3 when the menu wakes;
    // progress already saved under it is kept.
    if (PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels) == 3 && !PlayerPrefs::HasKey(MyGamePrefs::Unlocked_Levels1))
        PlayerPrefs::SetInt(MyGamePrefs::Unlocked_Levels1, 0);
}

void Menu_Handler::Start() {
    if (_instance != this) return;
    if (!PlayerPrefs::HasKey("Gunprefs")) PlayerPrefs::SetInt("Gunprefs", 0);
    if (!PlayerPrefs::HasKey("WhichGunPrefs")) PlayerPrefs::SetInt("WhichGunPrefs", 0);
    // The gun saved last is copied into UI_Handler after the defaults are written, so both reads
    // find a key.
    if (UI_Handler* ui = Panels()) {
        ui->guntype = PlayerPrefs::GetInt("Gunprefs");
        ui->gunmodel = PlayerPrefs::GetInt("WhichGunPrefs");
    }
}

void Menu_Handler::OnDestroy() {
    // A copy being destroyed must leave the pointers alone, as they still point to the first
    // instance.
    if (_instance != this) return;
    _instance = nullptr;
    FrontEndMenu::instance = nullptr;
}

// ---------------------------------------------------------------- helpers

UI_Handler* Menu_Handler::Panels() const { return _uiHandler ? _uiHandler.Get() : UI_Handler::_instance; }

// Null when there is no UI_Handler or it has no main menu panel; callers have to test for it.
ButtonAnims* Menu_Handler::MainMenuAnims() const {
    UI_Handler* ui = Panels();
    return ui ? ui->mainMenuPanel.Get() : nullptr;
}

void Menu_Handler::ReverseMainMenu() const {
    if (ButtonAnims* main = MainMenuAnims()) main->ReverseAll();
}

void Menu_Handler::HideLoading() const {
    UI_Handler* ui = Panels();
    if (ui && ui->loadingPanel && ui->loadingPanel->ActiveSelf()) ui->loadingPanel->SetActive(false);
}

// ---------------------------------------------------------------- main menu

void Menu_Handler::Btn_PlayClick() {
    UI_Handler* ui = Panels();
    // Leaving before the "NewUser" check keeps that key unwritten, so the first-level start is not
    // used up by a press that could do nothing.
    if (!ui) return;
    // Only the key's presence counts, not its value. The first press writes it and starts level 0;
    // later presses go on to the gun page.
    if (!PlayerPrefs::HasKey("NewUser")) {
        // A brand-new player goes straight into the first level with the starting gun.
        PlayerPrefs::SetInt("NewUser", 1);
        ui->guntype = 0;
        ui->gunmodel = 1;
        ui->OnLevelClick(0);
        return;
    }
    PlayClick();
    Debug::Log("----Btn_PlayClick");
    ReverseMainMenu();
    ui->enableDisablePanels(ui->gunselection.Get(), true, nullptr);
    // This only adds to the entry count; it shows no page.
    Invoke("Theme1Levels_In", kPageDelay);
    ui->pageState = PageState::GUN;
    // The gun page is opened above at once, and the spin follows half a second later.
    Invoke("InvokeSpinInGunSelection", kPageDelay);
}

void Menu_Handler::Btn_SettingsClick() {
    PlayClick();
    Debug::Log("----Btn_SettingsClick");
    ReverseMainMenu();
    // Menu_Out comes before Settings_In, so the settings page is the last to set currentPanel.
    Menu_Out();
    Settings_In();
}

void Menu_Handler::Settings_In() {
    UI_Handler* ui = Panels();
    HideLoading();
    // The page is switched on directly, not through enableDisablePanels, so currentPanel is set by
    // hand here. The object goes active before its animations are played.
    if (engine::GameObject* page = ObjectOf(Canvas_Settings)) {
        page->SetActive(true);
        if (ui) ui->currentPanel.Reset(page);
        Canvas_Settings->CallAllAnims();
    }
    Debug::Log("---- Settings_In");
}

void Menu_Handler::Setting_Out() {
    Debug::Log("---- Settings_Out");
    // Hidden before the checks below, so the settings page closes even when there is no main menu
    // to return to.
    SetVisible(ObjectOf(Canvas_Settings), false);
    UI_Handler* ui = Panels();
    ButtonAnims* main = MainMenuAnims();
    if (!ui || !main) return;
    main->gameObject().SetActive(true);
    ui->currentPanel.Reset(&main->gameObject());
    // Leaving for the settings played the menu's buttons out; coming back plays them in again.
    main->CallAllAnims();
}

void Menu_Handler::Btn_SetHomeClick() {
    PlayClick();
    Invoke("Menu_In", kPageDelay);
    // The state says MENU at once, while the page itself follows half a second later; Menu_In sets
    // the state again.
    if (UI_Handler* ui = Panels()) ui->pageState = PageState::MENU;
}

void Menu_Handler::Menu_In() {
    // Each return to the menu stops every sound and starts the menu music afresh. This and
    // HideLoading come before the handler check, so they happen without a UI_Handler too.
    if (Sound_Manager* sounds = Sound_Manager::_instance) {
        Debug::Log("---- Menu Sound");
        sounds->Stop_AllSounds();
        sounds->PlayMenuMusic();
    }
    HideLoading();
    Debug::Log("---- Menu_In");
    UI_Handler* ui = Panels();
    if (!ui) return;
    ButtonAnims* main = MainMenuAnims();
    ui->enableDisablePanels(main ? &main->gameObject() : nullptr, true, nullptr);
    // Plays the buttons back in, since the ways out of the menu reverse them with ReverseAll.
    if (main) main->CallAllAnims();
    ui->pageState = PageState::MENU;
}

void Menu_Handler::Menu_Out() {
    Debug::Log("---- Menu_Out");
    UI_Handler* ui = Panels();
    ButtonAnims* main = MainMenuAnims();
    if (ui) ui->enableDisablePanels(main ? &main->gameObject() : nullptr, false, nullptr);
}

void Menu_Handler::Btn_PlayOnClick() {
    PlayMenuSound();
    Invoke("Menu_In", kPageDelay);
}

void Menu_Handler::Btn_ExitClick() {
    PlayMenuSound();
    engine::Application::Quit();
}

void Menu_Handler::Btn_SoundClick() { PlayMenuSound(); }

void Menu_Handler::buttonact(std::string act) {
    PluginManager* services = PluginManager::Instance;
    if (!services) return;
    // The text must match exactly, capitals included; any other value does nothing.
    if (act == "MOREGAMES") services->MoreGames();
    else if (act == "LEADER") services->ShowLeaderboard();
    else if (act == "ACHIEV") services->ShowAcheivments();
}

// ---------------------------------------------------------------- gun page, spin wheel, level page

void Menu_Handler::OnGunButtonClick() {
    PlayClick();
    ReverseMainMenu();
    // The loading panel covers the change: it goes up at once, the menu is taken away at 0.3
    // seconds, and at 0.5 GunSelectionIn swaps the loading panel for the gun page. Menu_Out looks
    // for the handler itself, so it can be queued before the check below.
    Invoke("Menu_Out", kOutDelay);
    UI_Handler* ui = Panels();
    if (!ui) return;
    SetVisible(ui->loadingPanel.Get(), true);
    ui->pageState = PageState::LOADING;
    Invoke("GunSelectionIn", kPageDelay);
}

void Menu_Handler::GunSelectionIn() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    SetVisible(ui->loadingPanel.Get(), false);
    SetVisible(ui->gunselection.Get(), true);
    // SetVisible is given only the object, so the current panel and the page state are recorded
    // here by hand.
    ui->currentPanel = ui->gunselection;
    ui->pageState = PageState::GUN;
}

void Menu_Handler::GunSelectionOut() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    // The loading panel stays up for the half second until LevelIn, which hides it through
    // HideLoading.
    SetVisible(ui->loadingPanel.Get(), true);
    SetVisible(ui->gunselection.Get(), false);
    Invoke("LevelIn", kPageDelay);
}

void Menu_Handler::InvokeSpinInGunSelection() {
    Debug::Log("SpinTrigger");
    if (UI_Handler* ui = Panels()) ui->InvokeSpinInGunSelection();
}

void Menu_Handler::LevelIn() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    HideLoading();
    Debug::Log("---- Menu_In");
    // The list is scrolled before the panel opens, again once it is open, and a third time a frame
    // later by ScrollNextFrame.
    ui->ScrollAfterBonus();
    ui->enableDisablePanels(ui->levelSelectionPanel.Get(), true, nullptr);
    if (ButtonAnims* main = MainMenuAnims()) main->CallAllAnims();
    ui->pageState = PageState::LEVEL;
    ui->ScrollAfterBonus();
    StartCoroutine(ScrollNextFrame());
}

engine::Routine Menu_Handler::ScrollNextFrame() {
    co_await engine::NextFrame{};
    // The handler is looked up again after the wait, as it may have gone during that frame.
    if (UI_Handler* ui = Panels()) ui->ScrollAfterBonus();
}

void Menu_Handler::LevelSelcectionBack() {
    UI_Handler* ui = Panels();
    if (!ui) return;
    // Undoes the CallAllAnims that LevelIn made on the main menu.
    ReverseMainMenu();
    SetVisible(ui->levelSelectionPanel.Get(), false);
    ui->enableDisablePanels(ui->gunselection.Get(), true, nullptr);
    ui->pageState = PageState::GUN;
    // The spin is asked for again, as after Btn_PlayClick: each opening of the gun page from these
    // two places queues it.
    Invoke("InvokeSpinInGunSelection", kPageDelay);
}

// ---------------------------------------------------------------- theme pages

void Menu_Handler::Btn_ThemeClick(int num) {
    PlayMenuSound();
    if (Sound_Manager::_instance) Sound_Manager::_instance->Stop_AllSounds();
    // Another number ends here, after the sounds but before anything is saved or any page changes.
    if (num != 1 && num != 2) return;
    // The same number goes under three keys; keep them in step when changing one.
    PlayerPrefs::SetInt("themeClicked", num);
    PlayerPrefs::SetInt("themeCheck", num);
    PlayerPrefs::SetInt(MyGamePrefs::Selected_Theme, num);
    Is_Theme1In = true;
    Is_Theme2In = false;
    Debug::Log("----SelectedTheme::::" + std::to_string(num));
    if (Canvas_ThemeSel) Canvas_ThemeSel->ReverseAll();
    SetVisible(m_Theme1Levels.Get(), true);
    Invoke("ThemeSel_Out", kOutDelay);
    Invoke("Theme1Levels_In", kPageDelay);
}

void Menu_Handler::Btn_TSHomeClick() {
    PlayMenuSound();
    if (Canvas_ThemeSel) Canvas_ThemeSel->ReverseAll();
    // The page stays on for 0.3 seconds so that its reverse animation can be seen before it is
    // hidden.
    Invoke("ThemeSel_Out", kOutDelay);
    Invoke("Menu_In", kPageDelay);
}

void Menu_Handler::Btn_BackLSClick() {
    PlayMenuSound();
    PlayMenuSound();
    PlayClick();
    Invoke("Theme1Levels_Out", kOutDelay);
    Invoke("Menu_In", kPageDelay);
}

void Menu_Handler::Btn_LSHomeClick() {
    PlayMenuSound();
    // One flag chooses both the page that is animated out and the method that hides it, so the two
    // lines must keep the same test.
    const engine::Ref<ButtonAnims>& open = Is_Theme1In ? Canvas_Theme1Levels : Canvas_Theme2Levels;
    if (open) open->ReverseAll();
    Invoke(Is_Theme1In ? "Theme1Levels_Out" : "Theme2Levels_Out", kOutDelay);
    Invoke("Menu_In", kPageDelay);
}

void Menu_Handler::countiBtn_themeunlck() {
    SetVisible(ThemeUnlckPop.Get(), false);
    SetVisible(lockimg.Get(), false);
    // Saved so that the closed popup is remembered after this run.
    PlayerPrefs::SetInt("themeunlckDone", 1);
}

void Menu_Handler::ThemeSel_In() {
    // The lock shows while the unlocked count is below kThemeLockBelow and goes once the count
    // reaches it. It is worked out at each entry, so new progress shows the next time the page
    // opens.
    SetVisible(im_Lock.Get(), PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels) < kThemeLockBelow);
    SetVisible(ObjectOf(Canvas_ThemeSel), true);
    // The animations start only after the page has been switched on.
    if (Canvas_ThemeSel) Canvas_ThemeSel->CallAllAnims();
}

void Menu_Handler::ThemeSel_Out() { SetVisible(ObjectOf(Canvas_ThemeSel), false); }

void Menu_Handler::Theme1Levels_In() { CountEntry(mi_Levels1In); }

void Menu_Handler::Theme2Levels_In() {
    CountEntry(mi_Levels2In);
    SetVisible(ObjectOf(Canvas_Theme1Levels), true);
}

void Menu_Handler::Theme1Levels_Out() {
    SetVisible(m_Theme1Levels.Get(), true);
    SetVisible(ObjectOf(Canvas_Theme1Levels), false);
}

// The levels object and its canvas are separate objects, so each is switched off by itself.
void Menu_Handler::Theme2Levels_Out() {
    SetVisible(m_Theme2Levels.Get(), false);
    SetVisible(ObjectOf(Canvas_Theme2Levels), false);
}

// ---------------------------------------------------------------- registration

void Menu_Handler::Reflect(engine::TypeBuilder<Menu_Handler>& t) {
    // The methods that Invoke calls by name above are all registered here under the same names;
    // renaming one means changing its string in both places.
    t.Field("levelsCount", &Menu_Handler::levelsCount)
        .Field("_uiHandler", &Menu_Handler::_uiHandler)
        .Field("Canvas_Settings", &Menu_Handler::Canvas_Settings)
        .Field("Canvas_ThemeSel", &Menu_Handler::Canvas_ThemeSel)
        .Field("Canvas_Theme1Levels", &Menu_Handler::Canvas_Theme1Levels)
        .Field("Canvas_Theme2Levels", &Menu_Handler::Canvas_Theme2Levels)
        .Field("m_Theme1Levels", &Menu_Handler::m_Theme1Levels)
        .Field("m_Theme2Levels", &Menu_Handler::m_Theme2Levels)
        .Field("im_Lock", &Menu_Handler::im_Lock)
        .Field("ThemeUnlckPop", &Menu_Handler::ThemeUnlckPop)
        .Field("lockimg", &Menu_Handler::lockimg)
        .Field("Is_Theme1In", &Menu_Handler::Is_Theme1In)
        .Field("Is_Theme2In", &Menu_Handler::Is_Theme2In)
        .Field("mi_Levels1In", &Menu_Handler::mi_Levels1In)
        .Field("mi_Levels2In", &Menu_Handler::mi_Levels2In)
        .Method("Btn_PlayClick", &Menu_Handler::Btn_PlayClick)
        .Method("Btn_SettingsClick", &Menu_Handler::Btn_SettingsClick)
        .Method("Btn_SetHomeClick", &Menu_Handler::Btn_SetHomeClick)
        .Method("Btn_PlayOnClick", &Menu_Handler::Btn_PlayOnClick)
        .Method("Btn_ExitClick", &Menu_Handler::Btn_ExitClick)
        .Method("Btn_SoundClick", &Menu_Handler::Btn_SoundClick)
        .Method("buttonact", &Menu_Handler::buttonact)
        .Method("Menu_In", &Menu_Handler::Menu_In)
        .Method("Menu_Out", &Menu_Handler::Menu_Out)
        .Method("Settings_In", &Menu_Handler::Settings_In)
        .Method("Setting_Out", &Menu_Handler::Setting_Out)
        .Method("OnGunButtonClick", &Menu_Handler::OnGunButtonClick)
        .Method("GunSelectionIn", &Menu_Handler::GunSelectionIn)
        .Method("GunSelectionOut", &Menu_Handler::GunSelectionOut)
        .Method("InvokeSpinInGunSelection", &Menu_Handler::InvokeSpinInGunSelection)
        .Method("LevelIn", &Menu_Handler::LevelIn)
        .Method("LevelSelcectionBack", &Menu_Handler::LevelSelcectionBack)
        .Method("Btn_ThemeClick", &Menu_Handler::Btn_ThemeClick)
        .Method("Btn_TSHomeClick", &Menu_Handler::Btn_TSHomeClick)
        .Method("Btn_BackLSClick", &Menu_Handler::Btn_BackLSClick)
        .Method("Btn_LSHomeClick", &Menu_Handler::Btn_LSHomeClick)
        .Method("countiBtn_themeunlck", &Menu_Handler::countiBtn_themeunlck)
        .Method("ThemeSel_In", &Menu_Handler::ThemeSel_In)
        .Method("ThemeSel_Out", &Menu_Handler::ThemeSel_Out)
        .Method("Theme1Levels_In", &Menu_Handler::Theme1Levels_In)
        .Method("Theme2Levels_In", &Menu_Handler::Theme2Levels_In)
        .Method("Theme1Levels_Out", &Menu_Handler::Theme1Levels_Out)
        .Method("Theme2Levels_Out", &Menu_Handler::Theme2Levels_Out);
}
