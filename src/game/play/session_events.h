#pragma once
// The moments a player's session is made of, reported to analytics through the service
// facade: the front-end pages as they come up, a level's start and its one result (with the
// level's index), a gun bought and a rewarded video watched.

#include <string>

#include "game/play/page_state.h"

struct SessionEvents {
    // Free event names; the level events use the fan-out's own pages.
    static constexpr const char* kGunPage = "Gun_Page";
    static constexpr const char* kSpinWheelPage = "Spin_Wheel_Page";
    static constexpr const char* kLevelPage = "Level_Page";
    static constexpr const char* kSettingsPage = "Settings_Page";
    static constexpr const char* kGunBought = "Gun_Bought_";  // + the gun's name
    static constexpr const char* kVideoLevelComplete = "Rewarded_Video_Level_Complete";
    static constexpr const char* kVideoLevelFail = "Rewarded_Video_Level_Fail";
    static constexpr const char* kVideoSpinWheel = "Rewarded_Video_Spin_Wheel";

    // Reports a page when it differs from the last one reported; pages without an event
    // (loading, play) only end the last one.
    static void PageShown(PageState page);
    static void LevelStarted(int level);
    // The first result after a start is reported; a later call for the same start is not.
    static void LevelEnded(bool won);
    static void GunBought(const std::string& gunName);
    // name: one of the kVideo... names; with the level for the in-level videos.
    static void RewardedVideoWatched(const char* name, bool inLevel);

    // What the session has reported, for a fresh start.
    static void Reset();

private:
    static inline PageState shownPage_ = PageState::LOADING;
    static inline int level_ = -1;
    static inline bool resultReported_ = true;
};
