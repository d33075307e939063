#pragma once
// The level page: one button per level, in level order, in one scrolling strip. LevelSelection
// turns the stored unlocked count and bonus flags into each button's lock; Levelinfo sits on
// each button and keeps its star pictures in step with the stars stored for its level.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class LevelSelection;

class Levelinfo : public engine::Component {
public:
    static constexpr int kMaxStars = 3;

    int32_t stars = 0;
    int32_t levelindex = 0;
    // The button's star pictures, in order.
    std::vector<engine::Ref<engine::Image>> starscored;
    engine::Ref<LevelSelection> levelSelection;
    bool isbonuslevel = false;
    // Position of this level in its theme's level list.
    int32_t sublevels = 0;
    // Mirror of the bonus played flag.
    int32_t bonuscheck = 0;
    // Highlight of a playable bonus button.
    engine::Ref<engine::Image> rayobject;

    // The level's star key: the button's object name followed by its level index.
    std::string StarKey() const;
    std::string BonusPlayedKey() const;

    // Shows the first `stars` pictures (0 to 3 whatever was stored) and finds the level's theme place.
    void Starimageset();
    // Clears the wallet, the unlocked count and this level's stars; for a designer's reset button.
    void Resetlevels();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<Levelinfo>& t);

private:
    void ReadStars();
};

class LevelSelection : public engine::Component {
public:
    int32_t totalLevels = 10;
    // The level buttons; index = level index.
    std::vector<engine::Ref<engine::GameObject>> allLevels;
    int32_t unlockedlvels = 0;

    // The Levelinfo of the button for a level index, or null.
    Levelinfo* InfoAt(int index) const;
    // Each button's lock, interactable state, stars and highlight from the stored progress.
    void LevelsLockCheck();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<LevelSelection>& t);
};
