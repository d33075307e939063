#pragma once
// The scoring part of the game, one for the whole run on the persistent interface. It owns the
// head-up values of a level (bullets, target, star thresholds, stars, the total as shown),
// decides when a normal level is won or lost, pays the result, records the level's stars and
// leads through the result pages; it also closes a bonus level when its countdown ends.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"

class GunSelection;
class LevelSelection;
class Leveldata;
class Levelinfo;
class ScoreTextBehaviour;
class UI_Handler;

class UIManager : public engine::Component {
public:
    engine::Ref<ScoreTextBehaviour> _gamePlayScoreImage;
    engine::Ref<engine::GameObject> gameScope;
    engine::Ref<engine::Text> _txtTargetScore;
    engine::Ref<engine::Text> _txtCurrent_targetScoreDisplay;
    // One text per star showing its threshold; each text's first child is the lit star.
    std::vector<engine::Ref<engine::Text>> _gamePlayStarsScore;
    engine::Ref<engine::Text> _txtBulletsCount;
    std::vector<engine::Ref<engine::Image>> _levelCompleteStars;
    engine::Ref<engine::Text> _thisLevelname;
    engine::Ref<engine::Text> _thisLCScore;
    engine::Ref<engine::Text> _thisLFScore;
    engine::Ref<engine::Text> timertext;
    // The level-complete panel's line above the title, and its cash row: what the level paid.
    engine::Ref<engine::Text> levelcompletecaption;
    engine::Ref<engine::Text> levelcompletecashearned;
    // The well-done page's badge look that lights with any star, and its three lit stars.
    engine::Ref<engine::GameObject> welldonebadge;
    std::vector<engine::Ref<engine::Image>> welldonestars;
    // Bullets left in the level; the touch layer takes one per shot in normal levels.
    static inline int32_t _bulletcount = 0;
    int32_t tempbulelet = 0;
    int32_t _starCount = 0;
    bool iswon = false;
    int32_t _LevelNumber = 0;
    engine::Ref<LevelSelection> levelSelection;
    engine::Ref<engine::Text> totalcashearned;
    engine::Ref<engine::Text> levelcashearned;
    engine::Ref<engine::Text> totalcahfailed;
    engine::Ref<engine::Text> failedearnedcash;
    engine::Ref<GunSelection> gunSelection;
    int32_t currentlevelcashearned = 0;
    // The after-level popups, each inside its backdrop: 0 rewards, 1 to 3 after fixed levels.
    std::vector<engine::Ref<engine::GameObject>> unlockpopups;
    int32_t whichpopup = 0;
    static inline UIManager* instanceRef = nullptr;
    engine::Ref<engine::Text> info;
    engine::Ref<engine::ParticleSystem> ribbon;
    engine::Ref<engine::Button> nextbuttonwon;
    engine::Ref<engine::Button> nextbuttonfailed;
    int32_t levelfailedtimes = 0;
    // The running total as last shown.
    int32_t tempscore = 0;
    bool canplaylevelcomplete = false;
    bool canplaylevelfailed = false;
    // A won level's completion payment is due on the next frame.
    bool isfinishedlevel = false;
    bool iswatchedrewardvideo = false;
    bool f = true;
    std::vector<int32_t> welldonepagetitle;
    std::vector<engine::Ref<engine::GameObject>> whichrewardpage;
    int32_t str = 0;
    // The hit about to be made reaches the third star.
    bool islasthittemp = false;
    // The level number shown to the player (bonus levels are skipped).
    int32_t levelnumber = 0;
    // The level being played has animals, so head and body shots apply to it.
    bool animalLevel = false;
    // Levels set up in this run; a result panel counts its reward once per level played.
    int32_t levelSetups = 0;

    const std::vector<int32_t>& StarScores() const { return _starsScores; }
    int32_t TargetScore() const { return _targetScore; }

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init(Leveldata* level);
    void ScoreUpdate(int totalScore, int currenyPoints);
    void GameplayStarsDisplay(int totalScore);
    void AddCash();
    void LevelButtonstar();
    void GameoverCheck();
    void LevelFailUI();
    void INvokeLevelFailed();
    void OnCompletelevelvideo();
    void Popupactive();
    void Watchvideo();
    void watchvideoreward();
    // The level-fail panel's video button: the failure cash comes as the video's reward.
    void WatchFailedVideo();
    void LevelCompletePageFromWellDonePage();
    void PopUpset();
    void OnClickPopupclose();
    void OnClickRewarspageclose();
    void OnFailedwatchvideo();
    void failedvideo();
    void OnCompleteLevel();
    void LevelCompleteUI();
    void OnLevelClick(int index);
    void GameOverOnBonusLevel();
    void BonuslevelScoreCalculation();
    void CrowdCheerAtlast();

    static std::string IntToString(int value) { return std::to_string(value); }

    // The level picked in the interface.
    static int SelectedLevel();
    // The selected level's button says so or, without the level page, the level runtime does.
    static bool SelectedLevelIsBonus();
    // Popup i, or null when the interface has none there.
    engine::GameObject* UnlockPopup(int i) const;
    // A normal level on its complete panel reached its target; a bonus level needs a star.
    bool ObjectiveReached() const;

    static void Reflect(engine::TypeBuilder<UIManager>& t);

private:
    Levelinfo* SelectedButton() const;
    void WriteWallet();
    std::string ShownTotal() const;
    void HideWellDonePage();
    void ShowRibbon();
    void ShowLevelCompletePage();
    void ShowPopupLater();
    // The level-fail panel after a lost level's jingle and advert.
    void ShowFailPanel();
    // The current after-level popup gives way to the level-complete panel.
    void ClosePopupToCompletePanel(int popupIndex);
    // The advert service's hand-backs.
    void CheerAfterAd();
    void CompleteLevelAfterAd();
    void ShowWellDoneStars();
    // After a won level with no popup of its own: the rating card when the interface has one,
    // else the native rate dialog. True when the card now stands before the level-complete panel.
    bool OfferRating();
    // watched: the analytics event of the video, reported when it pays.
    void ShowRewardedVideoThen(void (UIManager::*reward)(), const char* watched);

    std::vector<int32_t> _starsScores;
    int32_t _targetScore = 0;
    // The wallet as the wallet texts show it.
    int32_t shownWallet_ = -1;
};
