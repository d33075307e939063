// The facade's analytics entry points: each hands the event to the fan-out, when there is one.

#include "services/plugin_manager.h"

using Page = AnalyticsHandler_Vantry::Page;

void PluginManager::SetReachedPage(Page page) {
    if (AnalyticsHandler_Vantry* fanOut = AnalyticsHandler_Vantry::Instance) fanOut->SetReachedPage(page);
}

void PluginManager::SetReachedPage(Page page, int levelNo) {
    if (AnalyticsHandler_Vantry* fanOut = AnalyticsHandler_Vantry::Instance) fanOut->SetReachedPage(page, levelNo);
}

void PluginManager::SetReachedPage(const std::string& page) {
    if (AnalyticsHandler_Vantry* fanOut = AnalyticsHandler_Vantry::Instance) fanOut->SetReachedPage(page);
}

void PluginManager::SetReachedPage(const std::string& page, int levelNo) {
    if (AnalyticsHandler_Vantry* fanOut = AnalyticsHandler_Vantry::Instance) fanOut->SetReachedPage(page, levelNo);
}
