/*
 * Filters what the game reports so that repeats do not reach analytics. Static state remembers the
 * last page, the current level and whether its result is out, and what passes goes through Report
 * to the service facade.
 */
#include "game/play/session_events.h"

#include <cctype>

#include "services/plugin_manager.h"

using Page = AnalyticsHandler_Vantry::Page;

namespace {
template <class... Event>
void Report(const Event&... event) {
    // Without a service instance the event is dropped, not queued.
    if (PluginManager* services = PluginManager::Instance) services->SetReachedPage(event...);
}

// An event name keeps letters, digits and underscores only.
std::string EventWord(const std::string& text) {
    // "Gun 7-B" becomes "Gun_7_B". The cast is needed because isalnum is undefined for negative
    // char values.
    std::string word = text;
    for (char& c : word)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return word;
}
}  // namespace

void SessionEvents::PageShown(PageState page) {
    if (page == shownPage_) return;
    // Pages without an event are remembered too, so menu, play, menu reports the menu twice.
    shownPage_ = page;
    switch (page) {
        case PageState::MENU: return Report(Page::Menu_Page);
        case PageState::GUN: return Report(std::string(kGunPage));
        case PageState::SPIN: return Report(std::string(kSpinWheelPage));
        case PageState::LEVEL: return Report(std::string(kLevelPage));
        case PageState::SETTING: return Report(std::string(kSettingsPage));
        default: return;
    }
}

void SessionEvents::LevelStarted(int level) {
    level_ = level;
    resultReported_ = false;
    Report(Page::Game_Page, level);
}

void SessionEvents::LevelEnded(bool won) {
    // The flag starts as true, so an end without a start reports nothing.
    if (resultReported_) return;
    resultReported_ = true;
    Report(won ? Page::Level_Completed : Page::Level_Failed, level_);
}

void SessionEvents::GunBought(const std::string& gunName) { Report(kGunBought + EventWord(gunName)); }

void SessionEvents::RewardedVideoWatched(const char* name, bool inLevel) {
    if (inLevel) Report(std::string(name), level_);
    else Report(std::string(name));
}

void SessionEvents::Reset() {
    shownPage_ = PageState::LOADING;
    level_ = -1;
    resultReported_ = true;
}
