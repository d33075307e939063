#pragma once
// The social network's SDK as far as analytics goes: it takes the fan-out's events and sends
// nothing, the network's own event logging being left off in this game.

#include <string>

#include "platform/core/core.h"

class FacebookHandler_Vantry : public engine::Component {
public:
    static inline FacebookHandler_Vantry* Instance = nullptr;

    void LogEvent(const std::string& page) { (void)page; }
    void LogEvent(const std::string& page, int levelNo) {
        (void)page;
        (void)levelNo;
    }

    void Awake() override {
        if (!Instance) Instance = this;
    }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    static void Reflect(engine::TypeBuilder<FacebookHandler_Vantry>&) {}
};
