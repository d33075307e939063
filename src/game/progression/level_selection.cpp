/*
 * Turns stored progress into what the level strip shows. LevelSelection numbers the buttons in
 * Start, then sets locks, interactable state and highlights from the unlocked count, at start and
 * again on each enable. Each Levelinfo works on its own every frame, rereading its star count from
 * the prefs and redrawing its pictures. The two sides meet in the prefs and in levelindex, which
 * the star and bonus keys are built from, so the numbering has to come before a key is relied on.
 */
#include "game/progression/level_selection.h"

#include <algorithm>

#include "game/play/my_game_prefs.h"
#include "game/play/ui_handler.h"
#include "game/play/visibility.h"
#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

namespace {
const char* const kLevelScroll = "LevelScroll";

// The lock overlay is the button's second child.
engine::GameObject* LockOf(engine::GameObject& button) {
    engine::Transform* lock = button.transform.GetChild(1);
    return lock ? &lock->gameObject() : nullptr;
}
void SetInteractable(engine::GameObject& button, bool on) {
    if (auto* b = button.GetComponent<engine::Button>()) b->interactable = on;
}
}  // namespace

// ---------------------------------------------------------------- Levelinfo

std::string Levelinfo::StarKey() const { return gameObject().Name() + std::to_string(levelindex); }

// For a button object named "B" at index 4 the key is "BBonus Level4". Renaming the object or
// moving it in the strip points to another key, and the stored flag no longer counts.
std::string Levelinfo::BonusPlayedKey() const { return gameObject().Name() + "Bonus Level" + std::to_string(levelindex); }

void Levelinfo::ReadStars() {
    if (!PlayerPrefs::HasKey(StarKey())) PlayerPrefs::SetInt(StarKey(), 0);
    stars = PlayerPrefs::GetInt(StarKey());
}

void Levelinfo::Starimageset() {
    // A stored 5 shows three pictures and a stored -1 none; stars itself keeps the raw value.
    int shown = std::clamp(stars, 0, kMaxStars);
    for (size_t i = 0; i < starscored.size(); ++i)
        if (starscored[i]) starscored[i]->gameObject().SetActive(static_cast<int>(i) < shown);
    UI_Handler* ui = UI_Handler::_instance;
    if (!ui) return;
    for (const auto& theme : ui->Themes) {
        // With levelNumbers {5, 6, 7}, level 6 gets sublevels 1. A level that no theme lists keeps
        // the value it had.
        auto at = std::find(theme.levelNumbers.begin(), theme.levelNumbers.end(), levelindex);
        if (at != theme.levelNumbers.end()) sublevels = static_cast<int32_t>(at - theme.levelNumbers.begin());
    }
}

void Levelinfo::Resetlevels() {
    // The interface holds its own copies of cash and unlocked count, so they are cleared along
    // with the prefs. Other levels' stars and the bonus flags stay.
    if (UI_Handler* ui = UI_Handler::_instance) {
        ui->mi_TotalGainCash = 0;
        ui->mi_UnlockedLevels = 0;
    }
    PlayerPrefs::SetInt("Cashadded", 0);
    PlayerPrefs::SetInt(MyGamePrefs::Unlocked_Levels, 0);
    PlayerPrefs::SetInt(StarKey(), 0);
}

void Levelinfo::Start() {
    ReadStars();
    Starimageset();
    if (isbonuslevel && !PlayerPrefs::HasKey(BonusPlayedKey())) PlayerPrefs::SetInt(BonusPlayedKey(), 0);
}

void Levelinfo::Update() {
    // Other code can change the flag while the page is up, so the mirror is refreshed every frame.
    bonuscheck = PlayerPrefs::GetInt(BonusPlayedKey());
    // Read before showing, so a freshly stored count shows in the same frame.
    ReadStars();
    Starimageset();
}

void Levelinfo::Reflect(engine::TypeBuilder<Levelinfo>& t) {
    t.Field("stars", &Levelinfo::stars)
        .Field("levelindex", &Levelinfo::levelindex)
        .Field("starscored", &Levelinfo::starscored)
        .Field("levelSelection", &Levelinfo::levelSelection)
        .Field("isbonuslevel", &Levelinfo::isbonuslevel)
        .Field("sublevels", &Levelinfo::sublevels)
        .Field("bonuscheck", &Levelinfo::bonuscheck)
        .Field("rayobject", &Levelinfo::rayobject)
        .Method("Resetlevels", &Levelinfo::Resetlevels);
}

// ---------------------------------------------------------------- LevelSelection

Levelinfo* LevelSelection::InfoAt(int index) const {
    // An empty slot gives null just like an index out of range, so callers can loop over the whole
    // strip and test only the result.
    if (index < 0 || static_cast<size_t>(index) >= allLevels.size() || !allLevels[index]) return nullptr;
    return allLevels[index]->GetComponent<Levelinfo>();
}

void LevelSelection::LevelsLockCheck() {
    const int u = PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels);
    if (totalLevels < u) return;
    // A strip shorter than its count handles the buttons it has.
    const int count = std::min<int>(totalLevels, static_cast<int>(allLevels.size()));
    for (int i = 0; i < count; ++i) {
        engine::GameObject* button = allLevels[i].Get();
        Levelinfo* info = InfoAt(i);
        if (!button || !info) continue;
        engine::GameObject* lock = LockOf(*button);
        engine::GameObject* ray = info->rayobject ? &info->rayobject->gameObject() : nullptr;
        if (info->isbonuslevel) {
            // A bonus level can be played once. With 4 levels unlocked, the bonus at index 4 is
            // open while its flag is 0; once the flag is 1 it is locked again and its highlight
            // goes off.
            bool reached = i <= u;
            bool played = reached && PlayerPrefs::GetInt(info->BonusPlayedKey()) == 1;
            bool open = reached && !played;
            SetInteractable(*button, open);
            SetVisible(lock, !open);
            // Not yet reached keeps the highlight as the scene set it.
            if (reached) SetVisible(ray, open);
        } else {
            // The count is compared inclusively: 0 unlocked opens level 0, and 3 opens levels 0 to
            // 3.
            bool open = i <= u;
            SetVisible(lock, !open);
            SetInteractable(*button, open);
            // This goes by the lock alone; the next Levelinfo::Update sets the pictures again from
            // the stored count.
            for (const auto& star : info->starscored)
                if (star) star->gameObject().SetActive(open);
        }
    }
}

void LevelSelection::OnEnable() {
    engine::Debug::Log("Levels to Unlock:" + std::to_string(PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels)));
    LevelsLockCheck();
}

void LevelSelection::Start() {
    for (size_t i = 0; i < allLevels.size(); ++i)
        if (Levelinfo* info = InfoAt(static_cast<int>(i))) {
            // Must precede LevelsLockCheck below, which reads bonus flags through keys that
            // contain levelindex.
            info->levelindex = static_cast<int32_t>(i);
            info->levelSelection.Reset(this);
        }
    if (!PlayerPrefs::HasKey(kLevelScroll)) PlayerPrefs::SetFloat(kLevelScroll, 0.0f);
    LevelsLockCheck();
}

// A mirror for display: LevelsLockCheck reads the prefs and not this field.
void LevelSelection::Update() { unlockedlvels = PlayerPrefs::GetInt(MyGamePrefs::Unlocked_Levels); }

void LevelSelection::Reflect(engine::TypeBuilder<LevelSelection>& t) {
    t.Field("totalLevels", &LevelSelection::totalLevels)
        .Field("allLevels", &LevelSelection::allLevels)
        .Field("unlockedlvels", &LevelSelection::unlockedlvels)
        .Method("LevelsLockCheck", &LevelSelection::LevelsLockCheck);
}
