/*
 * Sets up the chosen level of a theme scene and runs the clock of a bonus level. Awake picks the
 * level, prepares the panels and decides on the giant; Start then applies that decision, and
 * Update drives the countdown. When time runs out or the target score is reached, a delayed call
 * passes the result to UIManager. The interface objects are reached through statics that may be
 * null, so each use is guarded.
 */
#include "game/play/level_manager.h"

#include <cmath>

#include "audio/sound_control.h"
#include "game/play/my_game_prefs.h"
#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/play/visibility.h"
#include "game/targets/giant_controller.h"
#include "platform/prefs/prefs.h"

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {
// Asks about the whole hierarchy, so a panel under a hidden parent counts as hidden, as does a
// null one.
bool Visible(const GameObject* go) { return go && go->ActiveInHierarchy(); }
}  // namespace

void Leveldata::Reflect(engine::TypeBuilder<Leveldata>& t) {
    t.Field("levelNumber", &Leveldata::levelNumber)
        .Field("levelTargetScore", &Leveldata::levelTargetScore)
        .Field("levelBullets", &Leveldata::levelBullets)
        .Field("scoreForStars", &Leveldata::scoreForStars)
        .Field("cash", &Leveldata::cash)
        .Field("isbonuslevel", &Leveldata::isbonuslevel)
        .Field("totaltime", &Leveldata::totaltime)
        .Field("currenttime", &Leveldata::currenttime)
        .Field("giantpos", &Leveldata::giantpos)
        .Field("targets", &Leveldata::targets)
        .Method("BonuslevelDesign", &Leveldata::BonuslevelDesign);
}

// Can be called from scenes without a level manager; the answer is then false.
bool LevelManager::IsBonusLevel() {
    return levelManager && levelManager->currentLevelData && levelManager->currentLevelData->isbonuslevel;
}

void LevelManager::Awake() {
    if (!levelManager) levelManager = this;
    selectedLevel = PlayerPrefs::GetInt(MyGamePrefs::Selected_Level, 0);

    // Doesn't stop at the first match: if two entries share the number, both are activated and the
    // later one becomes current.
    for (auto& level : thisThemeLevels) {
        if (level && level->levelNumber == selectedLevel) {
            currentLevelData = level;
            level->gameObject().SetActive(true);
        }
    }
    if (!currentLevelData) {
        // A level missing from this theme would leave nothing to play: play the theme's first one.
        for (auto& level : thisThemeLevels) {
            if (!level) continue;
            Debug::LogError("LevelManager: level " + std::to_string(selectedLevel) + " is not in this theme; playing level " +
                            std::to_string(level->levelNumber));
            currentLevelData = level;
            level->gameObject().SetActive(true);
            break;
        }
    }

    UI_Handler* panels = UI_Handler::_instance;
    UIManager* ui = UIManager::instanceRef;
    GameObject* timer = ui && ui->timertext ? &ui->timertext->gameObject() : nullptr;
    if (currentLevelData && currentLevelData->isbonuslevel) {
        if (panels) {
            SetVisible(panels->bulletobject.Get(), false);
            SetVisible(panels->bonuslevelText.Get(), true);
        }
        SetVisible(timer, false);
        // The banner shown above goes after 3 seconds. BonuslevelTime holds the clock while it is
        // visible, so the player loses no time to it.
        Invoke("BonuslevelImageOff", 3.0f);
        if (ui && ui->_txtBulletsCount) ui->_txtBulletsCount->text = "---";
        currentLevelData->currenttime = currentLevelData->totaltime;
        Debug::Log("bonus");
    } else {
        Debug::Log("Not bonus");
        if (panels) SetVisible(panels->bulletobject.Get(), true);
        // The timer starts hidden in both cases; BonuslevelTime shows it once a bonus clock really
        // runs.
        SetVisible(timer, false);
    }

    // The draw needs currentLevelData, so it comes after the level has been chosen.
    if (GiantController* g = gameObject().GetEngine().FindObjectOfType<GiantController>(true)) giant.Reset(&g->gameObject());
    GiantChance();

    if (ui) ui->iswon = false;
}

void LevelManager::Start() {
    if (!giant) return;
    if (giantprobability == 0) {
        giant->SetActive(true);
        Debug::Log("Giant yes");
    } else {
        giant->SetActive(false);
    }
}

void LevelManager::Update() { BonuslevelTime(); }

void LevelManager::OnDestroy() {
    if (levelManager == this) levelManager = nullptr;
}

// Levels are 0-based here. Below 6 the outcome is fixed: 2 and 4 give 0, which shows the giant,
// and the others give 1. From 6 on, a bonus level never shows it, and for other levels it appears
// only when the draw is 0.
void LevelManager::GiantChance() {
    int n = UI_Handler::_instance ? UI_Handler::_instance->selectedLevel : selectedLevel;
    if (n < 6) {
        giantprobability = (n == 2 || n == 4) ? 0 : 1;
    } else if (currentLevelData && currentLevelData->isbonuslevel) {
        giantprobability = 1;
    } else {
        giantprobability = engine::Random::Range(0, 3);
    }
}

void LevelManager::BonuslevelTime() {
    Leveldata* level = currentLevelData.Get();
    if (!level || !level->isbonuslevel) return;
    UI_Handler* panels = UI_Handler::_instance;
    UIManager* ui = UIManager::instanceRef;

    // Without a UI_Handler all four panels count as hidden, so the clock runs.
    bool storeShown = panels && Visible(panels->storepanel.Get());
    bool bannerShown = panels && Visible(panels->bonuslevelText.Get());
    // The clock waits while the player cannot shoot yet: the first-time card or the loading screen.
    bool cardShown = panels && Visible(panels->instruction.Get());
    bool loadingShown = panels && Visible(panels->loadingPanel.Get());
    if (PlayerPrefs::GetInt("FinalBulletShot") == 0 && !storeShown && !bannerShown && !cardShown && !loadingShown) {
        if (ui && ui->timertext) ui->timertext->gameObject().SetActive(true);
        level->currenttime -= engine::Time::DeltaTime();
        // Rounded to the nearest second: 12.4 left reads 12, and 12.5 reads 13.
        if (ui && ui->timertext) ui->timertext->text = std::to_string(std::lround(level->currenttime));
    }

    // Checked even while the clock is held, so reaching the target ends the level behind an open
    // panel too.
    bool targetReached = ui && ui->tempscore >= ui->TargetScore();
    if (level->currenttime <= 0.0f || targetReached) {
        // Reaching the target with 20 seconds left also sets the clock to 0, which keeps this
        // branch true on the following frames.
        level->currenttime = 0.0f;
        // The branch is entered on each frame of the 3-second wait; the flag lets the crowd sound
        // and the delayed call happen once.
        if (!gameoverScheduled_) {
            gameoverScheduled_ = true;
            if (SoundControl::_instance) SoundControl::_instance->PlayFinsishCrowdSound();
            Invoke("InvokeGameover", 3.0f);
        }
    }
}

void LevelManager::BonuslevelImageOff() {
    if (UI_Handler::_instance) SetVisible(UI_Handler::_instance->bonuslevelText.Get(), false);
}

void LevelManager::InvokeGameover() {
    // The interface is looked up again when the delay is over, as it may have gone in the
    // meantime.
    if (UIManager::instanceRef) UIManager::instanceRef->GameOverOnBonusLevel();
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
    t.Field("thisThemeLevels", &LevelManager::thisThemeLevels)
        .Field("selectedLevel", &LevelManager::selectedLevel)
        .Field("currentLevelData", &LevelManager::currentLevelData)
        .Field("giant", &LevelManager::giant)
        .Field("giantprobability", &LevelManager::giantprobability)
        .Method("GiantChance", &LevelManager::GiantChance)
        .Method("BonuslevelTime", &LevelManager::BonuslevelTime)
        .Method("BonuslevelImageOff", &LevelManager::BonuslevelImageOff)
        .Method("InvokeGameover", &LevelManager::InvokeGameover);
}
