/*
 * Runs a level's score, stars, cash and result pages from set-up to the final panel. Init loads a
 * level's limits, ScoreUpdate counts stars and tests for the finish, and GameoverCheck tests for
 * failure. A regular finish only raises isfinishedlevel: the next Update pays through AddCash, and
 * a second later the menu scene loads with the well-done page, which leads on to a popup, a rating
 * offer or the complete page. A bonus level ends through GameOverOnBonusLevel and is paid by
 * stars. The wallet itself lives in UI_Handler; this code changes it there and mirrors it to the
 * preferences.
 */
#include "game/play/ui_manager.h"

#include <algorithm>

#include "audio/sound_control.h"
#include "game/play/level_manager.h"
#include "game/play/scene_names.h"
#include "game/play/score_text_behaviour.h"
#include "game/play/session_events.h"
#include "game/play/ui_handler.h"
#include "game/play/visibility.h"
#include "game/progression/gun_selection.h"
#include "game/progression/level_selection.h"
#include "game/progression/player_records.h"
#include "game/targets/enemy.h"
#include "platform/prefs/prefs.h"
#include "services/ad_manager.h"
#include "services/plugin_manager.h"
#include "services/text_lookup.h"

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {
// Preference key of the wallet. Start reads it once; after that the value in memory leads and
// Update writes it back.
const char* const kCash = "Cashadded";
// Paid by AddCash for a regular level. Bonus levels are paid per star in
// BonuslevelScoreCalculation instead.
constexpr int kCompletionPayment = 2000;
// Paid on failure, and once more as the reward for the failure panel's video.
constexpr int kFailurePayment = 200;

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void SetInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (b) b->interactable = on;
}
SoundControl* Sound() { return SoundControl::_instance; }
UI_Handler* Panels() { return UI_Handler::_instance; }
// Gives 0 when there is no panel controller, so a 0 may mean "no wallet" as well as "no cash".
// Code that stores the result should check Panels() first, as Update does.
int Wallet() { return Panels() ? Panels()->TotalCash() : 0; }
// Changes the value in memory only. Callers that don't store it themselves rely on the next Update
// to do so.
void SetWallet(int cash) {
    if (Panels()) Panels()->TotalCash(cash);
}
GameObject* ObjectOf(const engine::Component* c) { return c ? &c->gameObject() : nullptr; }

// Levels after which an after-level popup follows the well-done page.
bool IsPopupLevel(int level) { return level >= 2 && level <= 29 && (level - 2) % 3 == 0; }
}  // namespace

// ---------------------------------------------------------------- life of the instance

void UIManager::OnEnable() {
    // The first instance claims the static reference, survives scene loads and subscribes to the
    // advert events. Enabling that same instance again matches neither branch, so its handlers are
    // not added twice.
    if (!instanceRef) {
        instanceRef = this;
        DontDestroyOnLoad(&gameObject());
        PluginManager::OnLevelCompletedAdShown.Add(this, &UIManager::CheerAfterAd);
        PluginManager::OnCompleteAdLevelDone.Add(this, &UIManager::CompleteLevelAfterAd);
        PluginManager::OnLevelFailedAdShown.Add(this, &UIManager::ShowFailPanel);
    } else if (instanceRef != this) {
        // A copy of the interface brought by a later load: gone before any of it runs.
        gameObject().SetActive(false);
        Destroy(&gameObject());
        return;
    }
    tempbulelet = _bulletcount;
}

void UIManager::OnDestroy() {
    // A rejected copy is destroyed too. Without this test its end would clear the reference of the
    // surviving instance.
    if (instanceRef != this) return;
    instanceRef = nullptr;
    PluginManager::OnLevelCompletedAdShown.Remove(this, &UIManager::CheerAfterAd);
    PluginManager::OnCompleteAdLevelDone.Remove(this, &UIManager::CompleteLevelAfterAd);
    PluginManager::OnLevelFailedAdShown.Remove(this, &UIManager::ShowFailPanel);
}

void UIManager::Start() {
    if (Sound())
        if (engine::AudioSource* music = Sound()->Source(2); music && !music->clip.empty()) music->Play();
    // Without a stored value the wallet keeps what the controller already holds.
    if (PlayerPrefs::HasKey(kCash)) SetWallet(PlayerPrefs::GetInt(kCash));
    WriteWallet();
    tempscore = 0;
    if (PluginManager::Instance) {
        PluginManager::Instance->RequestInterstitial();
        PluginManager::Instance->RequestRewardedVideoAd();
    }
    // The failure count is kept between runs, so one failure in this run and one in the next still
    // add up to the two that bring the popup in INvokeLevelFailed.
    if (PlayerPrefs::HasKey("LevelFailTime")) {
        levelfailedtimes = PlayerPrefs::GetInt("LevelFailTime");
    } else {
        PlayerPrefs::SetInt("LevelFailTime", 0);
        levelfailedtimes = 0;
    }
}

void UIManager::Update() {
    // Comes first so that cash paid for a finished level is in the wallet before the wallet is
    // saved and shown further down in the same frame.
    AddCash();
    if (Panels()) SessionEvents::PageShown(Panels()->pageState);
    // The music follows the visible page in the menu scene only. The request is repeated every
    // frame, and pages without a case leave the playing music alone.
    if (engine::SceneManager::GetActiveScene().name == kMenuSceneName && Panels() && Sound()) {
        switch (Panels()->pageState) {
            case PageState::MENU: Sound()->PlayMenuBgsound(); break;
            case PageState::GUN: Sound()->PlayGunBgsound(); break;
            case PageState::SPIN: Sound()->PlaySpinBgsound(); break;
            case PageState::LEVEL: Sound()->PlayLevelBgsound(); break;
            default: break;
        }
    }
    // This is what persists payments made through SetWallet alone, such as the one in LevelFailUI.
    // The check matters: without a controller Wallet() is 0, and saving that would wipe the stored
    // cash.
    if (Panels()) PlayerPrefs::SetInt(kCash, Wallet());
    // Payments that write only their own panel must not leave the pages' wallet chips stale.
    if (Panels() && Wallet() != shownWallet_) WriteWallet();
}

// ---------------------------------------------------------------- helpers

int UIManager::SelectedLevel() {
    // The controller's choice wins; the level manager is asked only when there is no controller,
    // and 0 is the last resort.
    if (Panels()) return Panels()->selectedLevel;
    return LevelManager::levelManager ? LevelManager::levelManager->selectedLevel : 0;
}

Levelinfo* UIManager::SelectedButton() const {
    return levelSelection ? levelSelection->InfoAt(SelectedLevel()) : nullptr;
}

// Static, so it also answers before an instance exists. The flag on the selected level's button
// decides when there is one; otherwise the level manager does.
bool UIManager::SelectedLevelIsBonus() {
    if (instanceRef)
        if (Levelinfo* button = instanceRef->SelectedButton()) return button->isbonuslevel;
    return LevelManager::IsBonusLevel();
}

// An index outside the list gives null, which callers take as "no popup to show or hide".
GameObject* UIManager::UnlockPopup(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= unlockpopups.size()) return nullptr;
    return unlockpopups[i].Get();
}

void UIManager::WriteWallet() {
    if (!Panels()) return;
    // Remembering the written amount keeps Update from rewriting every label each frame; it calls
    // here again only once the wallet differs.
    shownWallet_ = Wallet();
    for (auto& t : Panels()->_TotalGainCash) SetText(t, std::to_string(shownWallet_));
}

// Takes the score back out of the in-level label: "350/1000" gives "350". A text without a slash
// is returned whole, and a missing label gives an empty string.
std::string UIManager::ShownTotal() const {
    std::string shown = _txtCurrent_targetScoreDisplay ? _txtCurrent_targetScoreDisplay->text : std::string();
    return shown.substr(0, shown.find('/'));
}

void UIManager::HideWellDonePage() {
    if (Panels()) SetVisible(Panels()->completelevelvideopanel.Get(), false);
    // str is the page OnCompletelevelvideo picked at random. The bounds test covers an empty list,
    // where str is 0 but no page exists.
    if (str >= 0 && static_cast<size_t>(str) < whichrewardpage.size()) SetVisible(whichrewardpage[str].Get(), false);
}

void UIManager::ShowRibbon() {
    if (!ribbon) return;
    ribbon->gameObject().SetActive(true);
    ribbon->Play();
}

// ---------------------------------------------------------------- a level

void UIManager::Init(Leveldata* level) {
    // Counts every call, even one with a null level, so each set-up has its own number.
    ++levelSetups;
    _starCount = 0;
    _bulletcount = 0;
    // The first child of each star label is its lit mark. Both the in-level marks and the result
    // page's stars go dark here, because LevelCompleteUI only ever switches result stars on.
    for (size_t i = 0; i < _gamePlayStarsScore.size(); ++i) {
        if (engine::Text* star = _gamePlayStarsScore[i].Get(); star && star->transform().ChildCount() > 0)
            star->transform().GetChild(0)->gameObject().SetActive(false);
        if (i < _levelCompleteStars.size()) SetVisible(ObjectOf(_levelCompleteStars[i].Get()), false);
    }
    // With a null level the star and bullet counts are zero and the marks are dark, but the
    // thresholds, the target and the labels stay as they were.
    if (!level) return;
    animalLevel = level->gameObject().GetComponentInChildren<Enemy>(true) != nullptr;
    _bulletcount = level->levelBullets;
    _starsScores = level->scoreForStars;
    _targetScore = level->levelTargetScore;
    _LevelNumber = level->levelNumber;
    SessionEvents::LevelStarted(_LevelNumber);
    // Stops at the shorter list, so a level may have fewer thresholds than the HUD has labels, or
    // more.
    for (size_t i = 0; i < _gamePlayStarsScore.size() && i < _starsScores.size(); ++i)
        SetText(_gamePlayStarsScore[i], std::to_string(_starsScores[i]));
    SetText(_txtBulletsCount, std::to_string(_bulletcount));
    SetText(_txtCurrent_targetScoreDisplay, "0/" + std::to_string(_targetScore));
}

void UIManager::ScoreUpdate(int totalScore, int currenyPoints) {
    // Must be set before GameplayStarsDisplay runs, since the finish test there reads tempscore
    // and not its parameter.
    tempscore = totalScore;
    if (!SelectedLevelIsBonus() && _gamePlayScoreImage) {
        _gamePlayScoreImage->gameObject().SetActive(true);
        _gamePlayScoreImage->Init(currenyPoints);
    }
    SetText(_txtCurrent_targetScoreDisplay, std::to_string(totalScore) + "/" + std::to_string(_targetScore));
    GameplayStarsDisplay(totalScore);
}

void UIManager::GameplayStarsDisplay(int totalScore) {
    // Starts at the stars already earned, so none is counted twice. With thresholds 100, 200 and
    // 300, a score of 250 lights the first two and leaves _starCount at 2; a later 320 starts at
    // index 2 and adds the third. This relies on thresholds in ascending order.
    for (int i = _starCount; i < static_cast<int>(_starsScores.size()); ++i) {
        if (totalScore < _starsScores[i]) continue;
        ++_starCount;
        if (static_cast<size_t>(i) < _gamePlayStarsScore.size())
            if (engine::Text* star = _gamePlayStarsScore[i].Get(); star && star->transform().ChildCount() > 0)
                star->transform().GetChild(0)->gameObject().SetActive(true);
    }
    // A bonus level collects stars but is never finished by score; GameOverOnBonusLevel ends it.
    if (Levelinfo* button = SelectedButton(); button && button->isbonuslevel) return;

    // The third star ends the level at once, even with bullets left. Otherwise the target counts
    // only when the bullets are gone: with a target of 500, a score of 520 and two bullets left,
    // play goes on.
    bool thirdStar = _starsScores.size() > 2 && tempscore >= _starsScores[2];
    bool lastBulletOnTarget = tempscore >= _targetScore && _bulletcount <= 0;
    if (!thirdStar && !lastBulletOnTarget) return;
    isfinishedlevel = true;
    if (Sound()) Sound()->PlayFinsishCrowdSound();
    // The delay gives Update time to run AddCash first, so the well-done page reads earnings that
    // already hold the payment. The method is named by a string, so a rename must be made here
    // too.
    Invoke("OnCompletelevelvideo", 1.0f);
    WriteWallet();
}

void UIManager::AddCash() {
    // Runs every frame but acts only on the flag GameplayStarsDisplay raises, and clears it at the
    // end, so one raised flag pays once.
    if (!isfinishedlevel) return;
    // Read when a popup closes, to choose between the completed and the failed route.
    iswon = true;
    LevelButtonstar();
    // The unlock is part of the result, kept with the stars and the cash: quitting on the
    // well-done page must not lose it.
    if (Panels()) Panels()->UnlockNextLevel();
    PlayerRecords::ReportAll();
    SetWallet(Wallet() + kCompletionPayment);
    currentlevelcashearned += kCompletionPayment;
    PlayerPrefs::SetInt(kCash, Wallet());
    WriteWallet();
    isfinishedlevel = false;
}

// Stores the stars of the selected level if they are at least as many as before. It is called at
// several points of the result flow, and repeating it changes nothing.
void UIManager::LevelButtonstar() {
    if (!levelSelection) return;
    int selected = SelectedLevel();
    // A negative totalLevels is raised to 0 before the cast, which would otherwise turn it into a
    // huge count.
    size_t count = std::min(levelSelection->allLevels.size(), static_cast<size_t>(std::max(0, levelSelection->totalLevels)));
    for (size_t i = 0; i < count; ++i) {
        Levelinfo* button = levelSelection->InfoAt(static_cast<int>(i));
        // Matches on the button's own levelindex rather than on its place in the list.
        if (!button || button->levelindex != selected) continue;
        // The record is the stored count: the button's mirror starts at 0 in every run.
        const std::string key = button->StarKey();
        button->stars = PlayerPrefs::GetInt(key, 0);
        // A worse replay keeps the record: with 3 stored and 2 earned now, the method leaves with
        // the button showing 3.
        if (_starCount < button->stars) return;
        Debug::Log("Level 1 Init Star" + std::to_string(button->levelindex));
        button->stars = _starCount;
        PlayerPrefs::SetInt(key, _starCount);
        button->stars = PlayerPrefs::GetInt(key);
        return;
    }
}

void UIManager::GameoverCheck() {
    // A bonus level can't fail for lack of bullets, and its bullet label isn't refreshed here
    // either.
    if (Levelinfo* button = SelectedButton(); button && button->isbonuslevel) return;
    // Out of bullets with the target reached is no failure: GameplayStarsDisplay has that case as
    // a finish, and here only the label is updated.
    if (_bulletcount <= 0 && tempscore < _targetScore) {
        Debug::Log("failed");
        LevelFailUI();
    } else {
        SetText(_txtBulletsCount, std::to_string(_bulletcount));
    }
}

// ---------------------------------------------------------------- failure

void UIManager::LevelFailUI() {
    SessionEvents::LevelEnded(false);
    // Taken before INvokeLevelFailed starts the scene load, so the result text doesn't depend on
    // the HUD label afterwards.
    std::string shown = ShownTotal();
    PlayerPrefs::SetInt(kCash, Wallet());
    INvokeLevelFailed();
    Debug::Log("FAILED");
    // Builds on the amount stored just above: a wallet of 1500 becomes 1700. The new amount
    // reaches the preferences with the next Update.
    SetWallet(PlayerPrefs::GetInt(kCash) + kFailurePayment);
    // Assigned rather than added, so a failed level reports just this payment until a video adds
    // to it.
    currentlevelcashearned = kFailurePayment;
    SetText(_thisLFScore, Localized("Score:") + shown);
    SetText(failedearnedcash, std::to_string(kFailurePayment));
    SetText(totalcahfailed, std::to_string(Wallet()));
}

void UIManager::INvokeLevelFailed() {
    engine::SceneManager::LoadScene(kMenuSceneName);
    ++levelfailedtimes;
    PlayerPrefs::SetInt("LevelFailTime", levelfailedtimes);
    // Every second failure brings the popup in place of the failure panel. From 0, the first
    // failure stores 1 and shows the panel; the next stores 2, resets the count to 0 in memory and
    // in the preferences, and opens the popup.
    if (PlayerPrefs::GetInt("LevelFailTime") == 2) {
        levelfailedtimes = 0;
        PlayerPrefs::SetInt("LevelFailTime", 0);
        if (GameObject* popup = UnlockPopup(3)) {
            // The popup sits under a backdrop object, and a child of an inactive parent stays
            // hidden, so the parent is activated as well.
            if (engine::Transform* backdrop = popup->transform.Parent()) backdrop->gameObject().SetActive(true);
            popup->SetActive(true);
        }
        // Remembered so that CompleteLevelAfterAd knows which popup to close.
        whichpopup = 3;
        if (Sound()) Sound()->PlayLevelPopupSound();
        return;
    }
    if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    ShowFailPanel();
}

// Reached directly from INvokeLevelFailed, from the advert event subscribed in OnEnable, and from
// OnClickRewarspageclose, so it can't assume which page was open before.
void UIManager::ShowFailPanel() {
    if (Sound()) Sound()->PlayLevelFailSound();
    if (Panels()) {
        Panels()->Call_LevelFail();
        SetVisible(ObjectOf(Panels()->levelCompletePanel.Get()), false);
    }
    SetInteractable(nextbuttonfailed, true);
}

// Takes down the popup with its backdrop and puts the complete panel in its place. An index
// without a popup skips only the hiding; the panel still opens.
void UIManager::ClosePopupToCompletePanel(int popupIndex) {
    if (GameObject* popup = UnlockPopup(popupIndex)) {
        popup->SetActive(false);
        if (engine::Transform* backdrop = popup->transform.Parent()) backdrop->gameObject().SetActive(false);
    }
    if (Panels()) SetVisible(ObjectOf(Panels()->levelFailPanel.Get()), false);
    OnCompleteLevel();
    // Has to follow OnCompleteLevel, which switches this button off.
    SetInteractable(nextbuttonwon, true);
    if (Sound()) Sound()->PlayLevelCompletePageSound();
}

void UIManager::CheerAfterAd() {
    if (Sound()) Sound()->PlayFinsishCrowdSound();
}

void UIManager::CompleteLevelAfterAd() { ClosePopupToCompletePanel(whichpopup); }

void UIManager::OnFailedwatchvideo() {
    if (!PlayerPrefs::HasKey(kCash)) PlayerPrefs::SetInt(kCash, Wallet());
    // Adds to the failure payment already made, so the panel's earned amount goes from 200 to 400.
    SetWallet(Wallet() + kFailurePayment);
    currentlevelcashearned += kFailurePayment;
    SetText(failedearnedcash, std::to_string(currentlevelcashearned));
    // The panel's own wallet row shows the video's cash with the rest.
    SetText(totalcahfailed, std::to_string(Wallet()));
    WriteWallet();
}

// Unlike OnFailedwatchvideo, it sets the earned amount to a fixed double payment instead of adding
// to it. Without a stored wallet nothing is paid and only the labels are rewritten.
void UIManager::failedvideo() {
    if (PlayerPrefs::HasKey(kCash)) {
        PlayerPrefs::SetInt(kCash, Wallet());
        SetWallet(PlayerPrefs::GetInt(kCash) + kFailurePayment);
        currentlevelcashearned = 2 * kFailurePayment;
        SetText(failedearnedcash, std::to_string(currentlevelcashearned));
    }
    WriteWallet();
}

// ---------------------------------------------------------------- completion

void UIManager::OnCompletelevelvideo() {
    SessionEvents::LevelEnded(true);
    // Picks one of the well-done variants and keeps the index in str so that HideWellDonePage can
    // hide the same one. An empty list gives 0, which the bounds tests then skip.
    str = whichrewardpage.empty() ? 0 : engine::Random::Range(0, static_cast<int>(whichrewardpage.size()));
    engine::SceneManager::LoadScene(kMenuSceneName);
    GameObject* page = Panels() ? Panels()->completelevelvideopanel.Get() : nullptr;
    SetVisible(page, true);
    if (static_cast<size_t>(str) < whichrewardpage.size()) SetVisible(whichrewardpage[str].Get(), true);
    SetText(levelcashearned, std::to_string(currentlevelcashearned));
    SetText(totalcashearned, std::to_string(Wallet()));
    ShowWellDoneStars();
    if (Panels()) {
        SetVisible(Panels()->gameHud.Get(), false);
        // Makes the page the current panel, so the controller's next panel change hides it.
        Panels()->currentPanel.Reset(page);
    }
    if (Sound()) Sound()->PlayLevelCompleteSound(Sound()->levelcompetesound);
}

// Switches each star on or off by its index: with two stars, indices 0 and 1 show and the rest are
// hidden. The badge needs at least one star.
void UIManager::ShowWellDoneStars() {
    SetVisible(welldonebadge.Get(), _starCount > 0);
    for (size_t i = 0; i < welldonestars.size(); ++i)
        SetVisible(ObjectOf(welldonestars[i].Get()), static_cast<int>(i) < _starCount);
}

void UIManager::ShowLevelCompletePage() {
    // The jingle is stopped before the page's own sound starts, so the two don't overlap.
    if (Sound())
        if (engine::AudioSource* jingles = Sound()->Source(1)) jingles->Stop();
    ShowRibbon();
    HideWellDonePage();
    if (Panels()) {
        Panels()->currentPanel.Reset(ObjectOf(Panels()->levelCompletePanel.Get()));
        Panels()->Call_LevelComplete();
    }
    SetInteractable(nextbuttonwon, true);
    if (Sound()) Sound()->PlayLevelCompletePageSound();
    Debug::Log("LevelCompletePage");
    LevelButtonstar();
    LevelCompleteUI();
    // Cleared last, so a video watched for this level doesn't spare the next one its advert in
    // Popupactive.
    iswatchedrewardvideo = false;
}

// Saves the stars now and opens the popup a second later. The well-done page stays up meanwhile,
// as PopUpset is what hides it.
void UIManager::ShowPopupLater() {
    if (Sound()) Sound()->PlayButtonClickSound();
    iswatchedrewardvideo = false;
    Debug::Log("InvokePopup");
    LevelButtonstar();
    Invoke("PopUpset", 1.0f);
}

void UIManager::Popupactive() {
    // The order is the priority: a popup level goes to its popup, then a rating offer that was
    // taken up ends the path, and only then comes the interstitial, which is skipped if a reward
    // video was watched, followed by the complete page.
    if (IsPopupLevel(SelectedLevel())) {
        ShowPopupLater();
        return;
    }
    if (OfferRating()) return;
    if (!iswatchedrewardvideo)
        if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitial();
    ShowLevelCompletePage();
}

// Plays a rewarded video and calls the given member function from its callback. Without an advert
// manager nothing happens and nothing is paid. The callback keeps the raw watched pointer, so
// callers must pass a string that outlives the video, such as a constant.
void UIManager::ShowRewardedVideoThen(void (UIManager::*reward)(), const char* watched) {
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    // The callback runs later, when this object may be gone, so it holds a Ref and tests it before
    // paying. The watched event is reported either way.
    engine::Ref<UIManager> self(this);
    ads->ShowRewardedVideo([self, reward, watched] {
        SessionEvents::RewardedVideoWatched(watched, true);
        if (self) (self.Get()->*reward)();
    });
}

void UIManager::Watchvideo() {
    ShowRewardedVideoThen(&UIManager::watchvideoreward, SessionEvents::kVideoLevelComplete);
}

void UIManager::WatchFailedVideo() {
    ShowRewardedVideoThen(&UIManager::OnFailedwatchvideo, SessionEvents::kVideoLevelFail);
}

void UIManager::watchvideoreward() {
    // Set before moving on to the next page.
    iswatchedrewardvideo = true;
    // Starts from the stored wallet, which Update keeps in step with the one in memory. After a
    // regular win the level's earnings go from 2000 to 3000.
    SetWallet(PlayerPrefs::GetInt(kCash) + 1000);
    currentlevelcashearned += 1000;
    PlayerPrefs::SetInt(kCash, Wallet());
    WriteWallet();
    LevelCompletePageFromWellDonePage();
}

// Follows the same route as Popupactive but without the interstitial, since the player has just
// watched a video.
void UIManager::LevelCompletePageFromWellDonePage() {
    if (IsPopupLevel(SelectedLevel()))
        ShowPopupLater();
    else if (!OfferRating())
        ShowLevelCompletePage();
}

void UIManager::PopUpset() {
    HideWellDonePage();
    if (Sound()) Sound()->PlayLevelPopupSound();
    int level = SelectedLevel();
    int entry = 0;
    // The three popups repeat every nine levels: 2, 5 and 8 open entries 1, 2 and 3, and 11 starts
    // over with entry 1. These are the same levels IsPopupLevel accepts, so a change to one must
    // be made in the other.
    if (level == 2 || level == 11 || level == 20 || level == 29)
        entry = 1;
    else if (level == 5 || level == 14 || level == 23)
        entry = 2;
    else if (level == 8 || level == 17 || level == 26)
        entry = 3;
    else
        return;
    // Kept for CompleteLevelAfterAd, which closes this entry once the advert event arrives.
    whichpopup = entry;
    GameObject* popup = UnlockPopup(entry);
    if (!popup) return;
    popup->SetActive(true);
    if (engine::Transform* backdrop = popup->transform.Parent()) backdrop->gameObject().SetActive(true);
    if (Panels()) Panels()->currentPanel.Reset(popup);
}

// Doesn't hide the popup itself; it asks for an advert, and the handlers subscribed in OnEnable
// carry on from there.
void UIManager::OnClickPopupclose() {
    if (Sound()) Sound()->PlayButtonClickSound();
    ShowRibbon();
    PluginManager* plugin = PluginManager::Instance;
    if (!plugin) return;
    if (!SelectedLevelIsBonus()) {
        if (iswon)
            plugin->ShowLevelCompletedInterstitialAd();
        else
            plugin->ShowLevelFailedInterstitialAd();
        return;
    }
    plugin->ShowLevelCompletedInterstitialAd();
    SetInteractable(nextbuttonwon, true);
    if (Sound()) Sound()->PlayFinsishCrowdSound();
}

void UIManager::OnClickRewarspageclose() {
    if (Sound()) Sound()->PlayButtonClickSound();
    ShowRibbon();
    bool bonus = SelectedLevelIsBonus();
    if (bonus && !PluginManager::Instance) return;
    if (bonus || iswon) {
        // Closes entry 0, not whichpopup: this button belongs to another panel than the ones
        // PopUpset opens.
        ClosePopupToCompletePanel(0);
        if (bonus && Sound()) Sound()->PlayFinsishCrowdSound();
        return;
    }
    // Only a regular level that wasn't won gets here.
    ShowFailPanel();
}

void UIManager::OnCompleteLevel() {
    HideWellDonePage();
    if (Panels()) {
        Panels()->currentPanel.Reset(ObjectOf(Panels()->levelCompletePanel.Get()));
        Panels()->Call_LevelComplete();
    }
    // The next button stays off until the caller turns it on, as ClosePopupToCompletePanel and
    // ShowLevelCompletePage do.
    SetInteractable(nextbuttonwon, false);
    LevelCompleteUI();
}

// A regular level counts as reached by getting to this page; a bonus level needs at least one
// star.
bool UIManager::ObjectiveReached() const { return !SelectedLevelIsBonus() || _starCount > 0; }

void UIManager::LevelCompleteUI() {
    Levelinfo* button = SelectedButton();
    // Called for its side effect: it works out levelnumber, which the level name below needs. It
    // also plays the click sound.
    OnLevelClick(button ? button->levelindex : SelectedLevel());
    // A bonus round that ends without a star says so instead of claiming a completed level.
    SetText(levelcompletecaption, ObjectiveReached() ? Localized("LEVEL COMPLETE") : Localized("TIME UP"));
    SetText(levelcompletecashearned, std::to_string(currentlevelcashearned));
    SetText(_thisLevelname,
            SelectedLevelIsBonus() ? Localized("Bonus Level") : Localized("Level") + std::to_string(levelnumber));
    SetText(_thisLCScore, Localized("Score:") + ShownTotal());
    for (int i = 0; i < _starCount && static_cast<size_t>(i) < _levelCompleteStars.size(); ++i)
        SetVisible(ObjectOf(_levelCompleteStars[i].Get()), true);
}

void UIManager::OnLevelClick(int index) {
    if (Sound()) Sound()->PlayButtonClickSound();
    // Each block of six levels ends with a bonus level, which has no number of its own.
    if (index < 0 || index >= 29 || index % 6 == 5) return;
    // Takes out the bonus levels passed so far and counts from 1: index 4 is level 5, index 5 is a
    // bonus level and returns above, and index 6 gives 6 - 1 + 1 = 6. For a rejected index
    // levelnumber keeps its earlier value.
    levelnumber = index - index / 6 + 1;
}

// ---------------------------------------------------------------- bonus level

void UIManager::GameOverOnBonusLevel() {
    if (!SelectedLevelIsBonus()) return;
    SessionEvents::LevelEnded(true);
    // Raised and cleared within this call, as BonuslevelScoreCalculation resets it. Update
    // therefore never sees it, and AddCash doesn't add the regular payment on top.
    isfinishedlevel = true;
    SetInteractable(nextbuttonwon, false);
    if (Panels()) SetVisible(ObjectOf(Panels()->levelFailPanel.Get()), false);
    // Must come before OnCompleteLevel, which writes the earned cash to the panel.
    BonuslevelScoreCalculation();
    OnCompleteLevel();
    engine::SceneManager::LoadScene(kMenuSceneName);
    if (Panels()) SetVisible(Panels()->gameHud.Get(), false);
    // Picks the last page: a popup, a rating offer, or the complete page, which turns the next
    // button back on.
    Popupactive();
}

void UIManager::BonuslevelScoreCalculation() {
    if (!isfinishedlevel) return;
    isfinishedlevel = false;
    LevelButtonstar();
    // Without level data a star is worth 0 and the round pays nothing.
    int cashPerStar = LevelManager::levelManager && LevelManager::levelManager->currentLevelData
                          ? LevelManager::levelManager->currentLevelData->cash
                          : 0;
    // Two stars at 500 each pay 1000; no stars pay 0.
    int payment = _starCount * cashPerStar;
    currentlevelcashearned += payment;
    // With a stored wallet the payment is added to it; without one the payment becomes the first
    // stored amount.
    if (PlayerPrefs::HasKey(kCash)) {
        PlayerPrefs::SetInt(kCash, Wallet());
        SetWallet(PlayerPrefs::GetInt(kCash) + payment);
    } else {
        PlayerPrefs::SetInt(kCash, payment);
        SetWallet(PlayerPrefs::GetInt(kCash));
    }
    WriteWallet();
}

void UIManager::CrowdCheerAtlast() {
    if (islasthittemp && Sound()) Sound()->PlayFinsishCrowdSound();
}

// ---------------------------------------------------------------- registration

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    // Registers fields and methods under string names. OnCompletelevelvideo and PopUpset are also
    // started by name through Invoke, so their strings here and there must stay the same.
    t.Field("_gamePlayScoreImage", &UIManager::_gamePlayScoreImage)
        .Field("gameScope", &UIManager::gameScope)
        .Field("_txtTargetScore", &UIManager::_txtTargetScore)
        .Field("_txtCurrent_targetScoreDisplay", &UIManager::_txtCurrent_targetScoreDisplay)
        .Field("_gamePlayStarsScore", &UIManager::_gamePlayStarsScore)
        .Field("_txtBulletsCount", &UIManager::_txtBulletsCount)
        .Field("_levelCompleteStars", &UIManager::_levelCompleteStars)
        .Field("_thisLevelname", &UIManager::_thisLevelname)
        .Field("_thisLCScore", &UIManager::_thisLCScore)
        .Field("_thisLFScore", &UIManager::_thisLFScore)
        .Field("timertext", &UIManager::timertext)
        .Field("levelcompletecaption", &UIManager::levelcompletecaption)
        .Field("levelcompletecashearned", &UIManager::levelcompletecashearned)
        .Field("welldonebadge", &UIManager::welldonebadge)
        .Field("welldonestars", &UIManager::welldonestars)
        .Field("levelSelection", &UIManager::levelSelection)
        .Field("totalcashearned", &UIManager::totalcashearned)
        .Field("levelcashearned", &UIManager::levelcashearned)
        .Field("totalcahfailed", &UIManager::totalcahfailed)
        .Field("failedearnedcash", &UIManager::failedearnedcash)
        .Field("gunSelection", &UIManager::gunSelection)
        .Field("unlockpopups", &UIManager::unlockpopups)
        .Field("info", &UIManager::info)
        .Field("ribbon", &UIManager::ribbon)
        .Field("nextbuttonwon", &UIManager::nextbuttonwon)
        .Field("nextbuttonfailed", &UIManager::nextbuttonfailed)
        .Field("welldonepagetitle", &UIManager::welldonepagetitle)
        .Field("whichrewardpage", &UIManager::whichrewardpage)
        .Method("GameoverCheck", &UIManager::GameoverCheck)
        .Method("GameOverOnBonusLevel", &UIManager::GameOverOnBonusLevel)
        .Method("OnCompletelevelvideo", &UIManager::OnCompletelevelvideo)
        .Method("Popupactive", &UIManager::Popupactive)
        .Method("Watchvideo", &UIManager::Watchvideo)
        .Method("watchvideoreward", &UIManager::watchvideoreward)
        .Method("WatchFailedVideo", &UIManager::WatchFailedVideo)
        .Method("PopUpset", &UIManager::PopUpset)
        .Method("OnClickPopupclose", &UIManager::OnClickPopupclose)
        .Method("OnClickRewarspageclose", &UIManager::OnClickRewarspageclose)
        .Method("OnFailedwatchvideo", &UIManager::OnFailedwatchvideo)
        .Method("failedvideo", &UIManager::failedvideo)
        .Method("OnCompleteLevel", &UIManager::OnCompleteLevel)
        .Method("LevelCompleteUI", &UIManager::LevelCompleteUI)
        .Method("LevelFailUI", &UIManager::LevelFailUI)
        .Method("OnLevelClick", &UIManager::OnLevelClick)
        .Method("CrowdCheerAtlast", &UIManager::CrowdCheerAtlast);
}
