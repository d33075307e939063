#pragma once
// What the game reports to the game services, all of it worked out from the stored progress so
// a report missed offline goes out with the next one online: the total stars and the levels
// completed to two leaderboards, and five achievements. Reported after every won level, when
// the interface comes up signed in, and after each later sign-in.

#include <array>

#include "platform/core/core.h"

struct RecordBoard {
    const char* id;
    const char* title;  // English; shown through the languages
};

struct RecordAchievement {
    const char* id;
    const char* title;
    const char* description;
};

class PlayerRecords : public engine::Component {
public:
    static constexpr const char* kTotalStars = "lb_total_stars";
    static constexpr const char* kLevelsCompleted = "lb_levels_completed";
    static constexpr const char* kFirstWin = "ach_first_win";
    static constexpr const char* kFirstHeadShot = "ach_first_head_shot";
    static constexpr const char* kCountrysideStars = "ach_all_stars_countryside";
    static constexpr const char* kDesertStars = "ach_all_stars_desert";
    static constexpr const char* kEveryLevel = "ach_every_level";
    // Set once the player has made a head shot, so the unlock is sent again until it lands.
    static constexpr const char* kHeadShotKey = "FirstHeadShotDone";
    // The achievements name two themes: the interface's first (countryside) and second (desert).
    static constexpr int kThemes = 2;

    static const std::array<RecordBoard, 2>& Leaderboards();
    static const std::array<RecordAchievement, 5>& Achievements();

    // Sends every total and every achievement's progress as the stored progress has them.
    static void ReportAll();
    static void ReportHeadShot();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(engine::TypeBuilder<PlayerRecords>&) {}

private:
    void OnSignedIn() { ReportAll(); }
};
