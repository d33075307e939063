#pragma once
// The game services' two screens, overlays of the game's own interface: the leaderboards (a
// ranked table per board, the player's own row highlighted, and kept below the table when the
// player ranks past it) and the achievements (a progress bar and an unlocked mark each). Each
// sits on an object that stays active and opens its page when the services ask for it.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class GameServicesClient;

class LeaderboardScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::GameObject> Rows;       // rows "0".."N-1", each with "Rank", "Name", "Score"
    engine::Ref<engine::GameObject> PlayerRow;  // the player's row when past the table
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Status;
    // One per board, in the game's order; the open board's tab is switched off, as on the gun page.
    std::vector<engine::Ref<engine::Button>> tabs;
    engine::Color rowColor = engine::Color::White();
    engine::Color playerColor = engine::Color::White();
    int board = 0;

    // Bound to the board tabs: shows the board at that place in the game's list.
    void ShowBoard(int index);
    void Close();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<LeaderboardScreen>& t);

private:
    void Open();
};

class AchievementsScreen : public engine::Component {
public:
    engine::Ref<engine::GameObject> page;
    engine::Ref<engine::GameObject> Rows;  // one per achievement: "Title", "Description", "Bar/Fill", "Percent", "Unlocked"
    engine::Ref<engine::Text> Status;

    void Close();

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<AchievementsScreen>& t);

private:
    void Open();
};
