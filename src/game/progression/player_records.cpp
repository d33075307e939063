/*
 * Adds up the stored stars and sends them on as scores and achievement percentages. Count walks
 * the level page's buttons and ReportAll turns its totals into reports, from Start when already
 * signed in and from the SignedIn event while the component is enabled. The head shot can't be
 * worked out from stars, so it has a stored flag of its own, which ReportHeadShot sets and
 * ReportAll sends again.
 */
#include "game/progression/player_records.h"

#include <algorithm>

#include "game/play/ui_handler.h"
#include "game/play/ui_manager.h"
#include "game/progression/level_selection.h"
#include "platform/prefs/prefs.h"
#include "services/game_services_handler.h"
#include "services/plugin_manager.h"

namespace {

// Stays all zero when there is no level page.
struct Totals {
    int stars = 0;
    int completed = 0;
    int levels = 0;
    // Per theme, in the interface's theme order: stars taken and levels listed.
    std::array<int, PlayerRecords::kThemes> themeStars{};
    std::array<int, PlayerRecords::kThemes> themeLevels{};
};

// From the level page's buttons, which know each level's star key.
Totals Count() {
    Totals t;
    const UIManager* ui = UIManager::instanceRef;
    const LevelSelection* levels = ui ? ui->levelSelection.Get() : nullptr;
    if (!levels) return t;
    for (size_t i = 0; i < levels->allLevels.size(); ++i) {
        const Levelinfo* info = levels->InfoAt(static_cast<int>(i));
        if (!info) continue;
        // Clamped so that one odd stored value can't lift a total above three stars a level.
        const int stars = std::clamp(engine::PlayerPrefs::GetInt(info->StarKey(), 0), 0, Levelinfo::kMaxStars);
        t.stars += stars;
        t.completed += stars > 0 ? 1 : 0;
        ++t.levels;
        // A level outside the first two themes, or any level while the interface is absent, still
        // counts in the overall totals.
        const int theme = UI_Handler::_instance ? UI_Handler::_instance->ThemeOf(info->levelindex) : -1;
        if (theme < 0 || theme >= PlayerRecords::kThemes) continue;
        t.themeStars[static_cast<size_t>(theme)] += stars;
        ++t.themeLevels[static_cast<size_t>(theme)];
    }
    return t;
}

// 45 of 60 stars gives 75. An empty whole gives 0 instead of dividing by zero.
double Percent(int part, int whole) { return whole > 0 ? std::min(100.0, 100.0 * part / whole) : 0.0; }

}  // namespace

const std::array<RecordBoard, 2>& PlayerRecords::Leaderboards() {
    static const std::array<RecordBoard, 2> boards{{{kTotalStars, "Total Stars"},
                                                    {kLevelsCompleted, "Levels Completed"}}};
    return boards;
}

const std::array<RecordAchievement, 5>& PlayerRecords::Achievements() {
    static const std::array<RecordAchievement, 5> list{{
        {kFirstWin, "First Win", "Win your first level."},
        {kFirstHeadShot, "Head Shot", "Make your first head shot."},
        {kCountrysideStars, "Countryside Master", "Take every star of the countryside."},
        {kDesertStars, "Desert Master", "Take every star of the desert."},
        {kEveryLevel, "Range Complete", "Complete every level."},
    }};
    return list;
}

void PlayerRecords::ReportAll() {
    PluginManager* services = PluginManager::Instance;
    if (!services) return;
    const Totals t = Count();
    services->PushScoreToLeaderboard(kTotalStars, t.stars);
    services->PushScoreToLeaderboard(kLevelsCompleted, t.completed);
    const std::array<std::pair<const char*, double>, 4> progress{{
        {kFirstWin, t.completed > 0 ? 100.0 : 0.0},
        {kCountrysideStars, Percent(t.themeStars[0], t.themeLevels[0] * Levelinfo::kMaxStars)},
        {kDesertStars, Percent(t.themeStars[1], t.themeLevels[1] * Levelinfo::kMaxStars)},
        {kEveryLevel, Percent(t.completed, t.levels)},
    }};
    // Zero progress is not sent, so an untouched theme makes no call.
    for (const auto& [id, value] : progress)
        if (value > 0) services->ReportAchievementProgress(id, value);
    if (engine::PlayerPrefs::GetInt(kHeadShotKey, 0) == 1) services->UnlockAchievment(kFirstHeadShot);
}

void PlayerRecords::ReportHeadShot() {
    if (engine::PlayerPrefs::GetInt(kHeadShotKey, 0) == 1) return;
    // Stored before the unlock is tried: if the services are absent now, ReportAll finds the flag
    // later. Further head shots return at the test above.
    engine::PlayerPrefs::SetInt(kHeadShotKey, 1);
    if (PluginManager::Instance) PluginManager::Instance->UnlockAchievment(kFirstHeadShot);
}

// Covers a sign-in that was finished before this component began listening, for which no event
// would come.
void PlayerRecords::Start() {
    if (GameServicesHandler::Instance && GameServicesHandler::Instance->isSignIn) ReportAll();
}

void PlayerRecords::OnEnable() { GameServicesHandler::SignedIn.Add(this, &PlayerRecords::OnSignedIn); }

// Pairs with OnEnable, so a disabled component gets no sign-in calls.
void PlayerRecords::OnDisable() { GameServicesHandler::SignedIn.Remove(this, &PlayerRecords::OnSignedIn); }
