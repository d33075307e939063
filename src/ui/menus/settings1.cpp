/*
 * Switches between two tabs and applies the graphics quality. Tab presses go through ShowTab and
 * quality presses through ChooseQuality, the one place here that changes the renderer's level and
 * stores it. Start only reads, so opening the page leaves the stored choice untouched.
 */
#include "ui/menus/settings1.h"

#include "game/play/player_settings.h"
#include "game/play/visibility.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"
#include "ui/menus/menu_sounds.h"
#include "ui/menus/stored_setting.h"

using engine::QualitySettings;

void Settings1::Start() {
    ShowTab(true);
    PlayClick();
    const int running = QualitySettings::GetQualityLevel();
    // The running level is only the fallback for an empty or unusable stored value. Outside kLow
    // to kHigh it becomes -1, which matches none of the three buttons.
    const bool offered = running >= QualitySettings::kLow && running <= QualitySettings::kHigh;
    // A level the page does not offer (set from outside) shows no button as chosen.
    ShowQuality(StoredSetting(PlayerSettings::kQualityLevel.key, offered ? running : -1, QualitySettings::kLow, QualitySettings::kHigh,
                              "Settings1"));
}

// Swaps all six objects together so that the tabs stay opposite: with `options` true, the selected
// options look, the selectable about button and the options page show, and the other three hide.
void Settings1::ShowTab(bool options) {
    SetVisible(OptionsDis, options);
    SetVisible(OptionsBtn, !options);
    SetVisible(AboutDis, !options);
    SetVisible(AboutBtn, options);
    SetVisible(OptionsPage, options);
    SetVisible(AboutPage, !options);
}

void Settings1::OnOptionsBtnClicked() {
    ShowTab(true);
    PlayClick();
}

void Settings1::OnAboutBtnClicked() {
    ShowTab(false);
    PlayClick();
}

void Settings1::OnLow() { ChooseQuality(QualitySettings::kLow); }
void Settings1::OnMedium() { ChooseQuality(QualitySettings::kMedium); }
void Settings1::OnHigh() { ChooseQuality(QualitySettings::kHigh); }

// Applies the level at once, then stores it for the next reading and moves the mark to the pressed
// button.
void Settings1::ChooseQuality(int level) {
    QualitySettings::SetQualityLevel(level, true);
    engine::PlayerPrefs::SetInt(PlayerSettings::kQualityLevel.key, level);
    ShowQuality(level);
    PlayClick();
}

// Three separate comparisons against one level, so at most one mark shows and the previous one is
// cleared in the same call.
void Settings1::ShowQuality(int level) {
    SetVisible(LowDis, level == QualitySettings::kLow);
    SetVisible(MediumDis, level == QualitySettings::kMedium);
    SetVisible(HighDis, level == QualitySettings::kHigh);
}

void Settings1::Reflect(engine::TypeBuilder<Settings1>& t) {
    t.Field("OptionsBtn", &Settings1::OptionsBtn)
        .Field("OptionsDis", &Settings1::OptionsDis)
        .Field("AboutBtn", &Settings1::AboutBtn)
        .Field("AboutDis", &Settings1::AboutDis)
        .Field("OptionsPage", &Settings1::OptionsPage)
        .Field("AboutPage", &Settings1::AboutPage)
        .Field("Low", &Settings1::Low)
        .Field("Medium", &Settings1::Medium)
        .Field("High", &Settings1::High)
        .Field("LowDis", &Settings1::LowDis)
        .Field("MediumDis", &Settings1::MediumDis)
        .Field("HighDis", &Settings1::HighDis)
        .Method("OnOptionsBtnClicked", &Settings1::OnOptionsBtnClicked)
        .Method("OnAboutBtnClicked", &Settings1::OnAboutBtnClicked)
        .Method("OnLow", &Settings1::OnLow)
        .Method("OnMedium", &Settings1::OnMedium)
        .Method("OnHigh", &Settings1::OnHigh);
}
