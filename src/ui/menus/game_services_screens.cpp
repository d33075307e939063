/*
 * Shows the leaderboard and achievements pages with data that GameServicesClient delivers to
 * callbacks. A client event opens a screen, which shows its page, sets a loading status and starts
 * a load whose callback fills the rows. The rows belong to the scene and are reused, so their
 * number limits how many entries appear. Without a client the same callback runs at once as a
 * failure, so both cases end in the same code.
 */
#include "ui/menus/game_services_screens.h"

#include <cmath>

#include "game/progression/player_records.h"
#include "services/game_services_handler.h"
#include "services/text_lookup.h"

namespace {

// Null without a handler or while the handler has no client. It is asked again for each load, so a
// client that appears later is found.
GameServicesClient* Client() {
    GameServicesHandler* h = GameServicesHandler::Instance;
    return h ? h->savedGameClient.get() : nullptr;
}

// A null parent or a missing child gives null, so callers can pass on a result without testing it
// first.
engine::GameObject* Child(engine::GameObject* parent, const std::string& path) {
    engine::Transform* t = parent ? parent->transform.Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

void SetText(engine::GameObject* row, const char* child, const std::string& value) {
    if (engine::GameObject* o = Child(row, child))
        if (auto* text = o->GetComponent<engine::Text>()) text->text = value;
}

void FillRow(engine::GameObject* row, const LeaderboardRow& r) {
    SetText(row, "Rank", std::to_string(r.rank));
    SetText(row, "Name", r.name);
    SetText(row, "Score", std::to_string(r.score));
}

// An empty key means there is nothing to say: the text is cleared and its object hidden, without
// asking the lookup.
void SetStatus(engine::Text* status, const std::string& englishKey) {
    if (!status) return;
    status->text = englishKey.empty() ? std::string() : Localized(englishKey);
    status->gameObject().SetActive(!englishKey.empty());
}

}  // namespace

// The event is static and can outlive the screen, so OnDestroy has to remove exactly what is added
// here.
void LeaderboardScreen::Awake() { GameServicesClient::LeaderboardsScreen.Add(this, &LeaderboardScreen::Open); }
void LeaderboardScreen::OnDestroy() { GameServicesClient::LeaderboardsScreen.Remove(this, &LeaderboardScreen::Open); }

void LeaderboardScreen::Open() {
    if (page) page->SetActive(true);
    // board still holds the last tab chosen, so reopening the page loads that board afresh.
    ShowBoard(board);
}

void LeaderboardScreen::Close() {
    if (page) page->SetActive(false);
}

void LeaderboardScreen::ShowBoard(int index) {
    const auto& boards = PlayerRecords::Leaderboards();
    // Scene data can call this with an index of its own, so a bad one is turned away before board
    // or the tabs change.
    if (index < 0 || index >= static_cast<int>(boards.size())) return;
    board = index;
    // The chosen tab cannot be pressed again, while the others stay open to a press.
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i]) tabs[i]->interactable = static_cast<int>(i) != index;
    if (Title) Title->text = Localized(boards[static_cast<size_t>(index)].title);
    // The answer may come after the screen is gone, so the callback holds a Ref and its own copy
    // of index. If board 0 is asked for and tab 1 is chosen before the answer, 0 no longer equals
    // board and the late result is dropped.
    const auto fill = [self = engine::Ref<LeaderboardScreen>(this), index](bool ok, LeaderboardPage result) {
        if (!self || self->board != index) return;  // another tab was chosen meanwhile
        engine::GameObject* rows = self->Rows.Get();
        const int count = rows ? rows->transform.ChildCount() : 0;
        bool playerShown = false;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* row = &rows->transform.GetChild(i)->gameObject();
            // With ten scene rows and seven results the last three rows are hidden; with twelve
            // results the last two are not shown.
            const bool used = ok && i < static_cast<int>(result.rows.size());
            row->SetActive(used);
            if (!used) continue;
            const LeaderboardRow& r = result.rows[static_cast<size_t>(i)];
            FillRow(row, r);
            // Both cases set a colour, because a reused row may still have the player's colour
            // from another board.
            if (auto* image = row->GetComponent<engine::Image>()) image->color = r.isPlayer ? self->playerColor : self->rowColor;
            // Only rows on display count: a player who is twelfth in the results but has no scene
            // row still gets the separate one.
            playerShown = playerShown || r.isPlayer;
        }
        if (engine::GameObject* own = self->PlayerRow.Get()) {
            // The player's own row appears only when the load gave one and the list does not
            // already show the player.
            own->SetActive(ok && result.self && !playerShown);
            if (ok && result.self) FillRow(own, *result.self);
        }
        SetStatus(self->Status.Get(), !ok ? "Leaderboard Not Available" : result.rows.empty() ? "No Scores Yet" : "");
    };
    // Set before the load starts, because the callback can run at once and its status must be the
    // last one written.
    SetStatus(Status.Get(), "Loading...");
    if (GameServicesClient* client = Client()) client->LoadLeaderboard(boards[static_cast<size_t>(index)].id, fill);
    else fill(false, {});
}

void LeaderboardScreen::Reflect(engine::TypeBuilder<LeaderboardScreen>& t) {
    t.Field("page", &LeaderboardScreen::page)
        .Field("Rows", &LeaderboardScreen::Rows)
        .Field("PlayerRow", &LeaderboardScreen::PlayerRow)
        .Field("Title", &LeaderboardScreen::Title)
        .Field("Status", &LeaderboardScreen::Status)
        .Field("tabs", &LeaderboardScreen::tabs)
        .Field("rowColor", &LeaderboardScreen::rowColor)
        .Field("playerColor", &LeaderboardScreen::playerColor)
        .Method("ShowBoard", &LeaderboardScreen::ShowBoard)
        .Method("Close", &LeaderboardScreen::Close);
}

void AchievementsScreen::Awake() { GameServicesClient::AchievementsScreen.Add(this, &AchievementsScreen::Open); }
void AchievementsScreen::OnDestroy() { GameServicesClient::AchievementsScreen.Remove(this, &AchievementsScreen::Open); }

void AchievementsScreen::Close() {
    if (page) page->SetActive(false);
}

void AchievementsScreen::Open() {
    if (page) page->SetActive(true);
    // No check for a late answer is needed beyond self, as each answer covers the same whole list.
    const auto fill = [self = engine::Ref<AchievementsScreen>(this)](bool ok, std::vector<AchievementState> states) {
        if (!self) return;
        engine::GameObject* rows = self->Rows.Get();
        const auto& list = PlayerRecords::Achievements();
        // Rows follow the order of PlayerRecords, not that of the answer, so titles and
        // descriptions are filled in even when the load fails.
        for (size_t i = 0; i < list.size() && rows && static_cast<int>(i) < rows->transform.ChildCount(); ++i) {
            engine::GameObject* row = &rows->transform.GetChild(static_cast<int>(i))->gameObject();
            // An achievement the answer does not mention keeps this default state.
            AchievementState state;
            for (const AchievementState& s : states)
                if (s.id == list[i].id) state = s;
            SetText(row, "Title", Localized(list[i].title));
            SetText(row, "Description", Localized(list[i].description));
            // Rounded down, so 99.9 shows as 99% and 100% has to be reached.
            SetText(row, "Percent", std::to_string(static_cast<int>(std::floor(state.progress))) + "%");
            // Progress counts to 100 while the bar is given a fraction: 45 becomes 0.45.
            if (engine::GameObject* bar = Child(row, "Bar/Fill"))
                if (auto* image = bar->GetComponent<engine::Image>()) image->SetFillAmount(static_cast<float>(state.progress / 100.0));
            if (engine::GameObject* mark = Child(row, "Unlocked")) mark->SetActive(state.unlocked);
        }
        SetStatus(self->Status.Get(), ok ? "" : "Achievements Not Available");
    };
    SetStatus(Status.Get(), "Loading...");
    if (GameServicesClient* client = Client()) client->LoadAchievements(fill);
    else fill(false, {});
}

void AchievementsScreen::Reflect(engine::TypeBuilder<AchievementsScreen>& t) {
    t.Field("page", &AchievementsScreen::page)
        .Field("Rows", &AchievementsScreen::Rows)
        .Field("Status", &AchievementsScreen::Status)
        .Method("Close", &AchievementsScreen::Close);
}
