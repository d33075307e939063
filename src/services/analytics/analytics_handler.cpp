/*
 * Sends one analytics event to four separate handlers. The overloads taking a Page turn it into
 * its name and pass on to the string overloads, which do the sending. Each handler is looked up
 * through its Instance at the time of the call, so one that is absent is skipped and the others
 * still get the event.
 */
#include "services/analytics/analytics_handler.h"

#include "services/analytics/attribution_handler.h"
#include "services/analytics/engine_analytics_handler.h"
#include "services/facebook_handler.h"
#include "services/analytics/general_analytics_handler.h"

namespace {
// The position in this list is the page's number, so names must stay in the order of the Page
// values: Level_Completed is 8 and therefore the ninth name. A name inserted in the middle would
// shift the report of those after it.
constexpr auto kPageNames = engine::NamesInOrder("Menu_Page", "Game_Page", "LC_page", "LF_page", "Pause_To_Home",
                                                 "Revive_Clicked", "Revive_Success", "VantryAd_Clicked",
                                                 "Level_Completed", "Level_Failed", "None");
}  // namespace

constinit const engine::EnumTable engine::EnumNames<AnalyticsHandler_Vantry::Page>::table{"an analytics page",
                                                                                          kPageNames};

std::string AnalyticsHandler_Vantry::NameOf(Page page) {
    return std::string(engine::EnumNames<Page>::table.NameOf(static_cast<int>(page)));
}

void AnalyticsHandler_Vantry::Awake() {
    // The first handler to awake keeps the role; a later duplicate leaves it alone, and OnDestroy
    // clears Instance only for its holder.
    if (!Instance) Instance = this;
}

void AnalyticsHandler_Vantry::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AnalyticsHandler_Vantry::SetReachedPage(Page page) { SetReachedPage(NameOf(page)); }

void AnalyticsHandler_Vantry::SetReachedPage(Page page, int levelNo) { SetReachedPage(NameOf(page), levelNo); }

void AnalyticsHandler_Vantry::SetReachedPage(const std::string& page) {
    if (auto* general = GeneralAnalyticsHandler_Vantry::Instance) general->LogEvent(page);
    if (auto* social = FacebookHandler_Vantry::Instance) social->LogEvent(page);
    if (auto* engineAnalytics = EngineAnalyticsHandler_Vantry::Instance) engineAnalytics->TrackEvent(page);
    if (auto* attribution = AttributionHandler::Instance) attribution->LogEvent(page);
}

void AnalyticsHandler_Vantry::SetReachedPage(const std::string& page, int levelNo) {
    if (auto* general = GeneralAnalyticsHandler_Vantry::Instance) general->LogEvent(page, levelNo);
    if (auto* social = FacebookHandler_Vantry::Instance) social->LogEvent(page, levelNo);
    if (auto* engineAnalytics = EngineAnalyticsHandler_Vantry::Instance) engineAnalytics->TrackEvent(page, levelNo);
    // The level travels as a parameter keyed by the page's own name: Level_Failed on level 12
    // sends {"Level_Failed": "12"}.
    if (auto* attribution = AttributionHandler::Instance)
        attribution->trackEvent(page, {{page, std::to_string(levelNo)}});
}

void AnalyticsHandler_Vantry::Reflect(engine::TypeBuilder<AnalyticsHandler_Vantry>& t) {
    t.Field("ReachedPage", &AnalyticsHandler_Vantry::ReachedPage);
}
