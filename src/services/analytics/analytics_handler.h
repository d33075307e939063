#pragma once
// The analytics fan-out on the persistent "PluginManager" object: every event, a page of the
// fixed list or a free name, optionally with a level number, goes to the general analytics
// SDK, the social network's SDK, the engine's analytics service and the attribution SDK, in
// that order. A page is reported by its value name.

#include <cstdint>
#include <string>

#include "platform/core/core.h"

class AnalyticsHandler_Vantry : public engine::Component {
public:
    enum class Page : int32_t {
        Menu_Page = 0,
        Game_Page = 1,
        LC_page = 2,
        LF_page = 3,
        Pause_To_Home = 4,
        Revive_Clicked = 5,
        Revive_Success = 6,
        VantryAd_Clicked = 7,
        Level_Completed = 8,
        Level_Failed = 9,
        None = 10,
    };

    static inline AnalyticsHandler_Vantry* Instance = nullptr;

    // Carried for the designer; no operation changes it.
    Page ReachedPage = Page::None;

    void SetReachedPage(Page page);
    void SetReachedPage(Page page, int levelNo);
    void SetReachedPage(const std::string& page);
    void SetReachedPage(const std::string& page, int levelNo);

    // "VantryAd_Clicked" for Page::VantryAd_Clicked.
    static std::string NameOf(Page page);

    void Awake() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<AnalyticsHandler_Vantry>& t);
};

template <>
struct engine::EnumNames<AnalyticsHandler_Vantry::Page> {
    static const EnumTable table;
};
