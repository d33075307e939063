#pragma once
// The level runtime of a theme scene. On creation it activates the selected level, prepares
// the bonus countdown and draws whether the giant shows; each frame it runs the countdown of
// a bonus level and, when it ends, hands over to the scoring part's bonus result.

#include <vector>

#include "platform/core/core.h"

// One level of a theme scene, on the level's root object. All but currenttime are level data.
class Leveldata : public engine::Component {
public:
    int32_t levelNumber = 0;  // 0-based, as stored under "Selected_LevelA"
    int32_t levelTargetScore = 0;
    int32_t levelBullets = 0;
    // Ascending, one per star; the third also ends the level at once.
    std::vector<int32_t> scoreForStars;
    int32_t cash = 0;  // paid per star when a bonus level ends
    bool isbonuslevel = false;
    float totaltime = 0.0f;    // seconds of the bonus countdown
    float currenttime = 0.0f;  // seconds left
    std::vector<engine::Ref<engine::Transform>> giantpos;
    std::vector<engine::Ref<engine::GameObject>> targets;

    void BonuslevelDesign() {}

    static void Reflect(engine::TypeBuilder<Leveldata>& t);
};

class LevelManager : public engine::Component {
public:
    using LevelsResult = engine::Event<>;

    // Nothing raises these; completion and failure come from the scoring part's own checks.
    LevelsResult LevelCompleteEvent;
    LevelsResult LevelFailEvent;
    std::vector<engine::Ref<Leveldata>> thisThemeLevels;
    int32_t selectedLevel = 0;
    engine::Ref<Leveldata> currentLevelData;
    engine::Ref<engine::GameObject> giant;
    static inline LevelManager* levelManager = nullptr;
    // 0 shows the giant.
    int32_t giantprobability = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void GiantChance();
    void BonuslevelTime();
    void BonuslevelImageOff();
    void InvokeGameover();

    // The current level, when there is one and it is a bonus level.
    static bool IsBonusLevel();

    static void Reflect(engine::TypeBuilder<LevelManager>& t);

private:
    bool gameoverScheduled_ = false;
};
