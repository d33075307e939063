#pragma once
// The level page: one button per level, in level order. Levelinfo sits on each button and
// mirrors the stars stored for its level. Locks and star pictures come with the level page.

#include <string>
#include <vector>

#include "platform/core/core.h"

class LevelSelection;

class Levelinfo : public engine::Component {
public:
    int32_t stars = 0;
    int32_t levelindex = 0;
    engine::Ref<LevelSelection> levelSelection;
    bool isbonuslevel = false;
    int32_t sublevels = 0;
    int32_t bonuscheck = 0;

    // The level's star key: the button's object name followed by its level index.
    std::string StarKey() const;
    std::string BonusPlayedKey() const;

    void Start() override;
    static void Reflect(engine::TypeBuilder<Levelinfo>& t);
};

class LevelSelection : public engine::Component {
public:
    int32_t totalLevels = 10;
    // The level buttons; index = level index.
    std::vector<engine::Ref<engine::GameObject>> allLevels;
    int32_t unlockedlvels = 0;

    // The Levelinfo of the button for a level index, or null.
    Levelinfo* InfoAt(int index) const;

    void Start() override;
    static void Reflect(engine::TypeBuilder<LevelSelection>& t);
};
