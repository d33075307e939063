/*
 * Drives the gun page from two numbers: whichgun picks the list, with its page, tab and models,
 * and gunindex picks the gun in it. Tabs, arrows and footer buttons change these numbers and
 * refresh the picture and name, while Update redraws arrows, models and the buy or owned state
 * each frame. The main button then either selects an owned gun and leaves, or tries to buy one for
 * sale. Ownership itself is read from each button's Guninfo.
 */
#include "game/progression/gun_selection.h"

#include <algorithm>

#include "audio/sound_control.h"
#include "game/play/front_end_menu.h"
#include "game/play/session_events.h"
#include "game/play/ui_handler.h"
#include "game/play/visibility.h"
#include "game/progression/gun_info.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

using engine::PlayerPrefs;

namespace {
const char* const kCash = "Cashadded";
const char* const kGunPrefs = "Gunprefs";
const char* const kWhichGunPrefs = "WhichGunPrefs";

void SetText(const engine::Ref<engine::Text>& t, const std::string& value) {
    if (t) t->text = value;
}
}  // namespace

void GunSelection::Awake() {
    if (!instance) instance = this;
}

// Awake lets the first instance keep the slot, so a later duplicate being destroyed must not clear
// it.
void GunSelection::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const std::vector<engine::Ref<engine::Button>>& GunSelection::Buttons(int list) const {
    return list == 0 ? gunbutttons : shotgunbuttons;
}

// Gives null for an index outside the list, an unset button or a button without Guninfo, so
// callers test the result instead of the range.
Guninfo* GunSelection::InfoAt(int list, int i) const {
    const auto& buttons = Buttons(list);
    if (i < 0 || static_cast<size_t>(i) >= buttons.size() || !buttons[i]) return nullptr;
    return buttons[i]->GetComponent<Guninfo>();
}

engine::Button* GunSelection::CurrentButton() const {
    const auto& buttons = Buttons(whichgun);
    if (gunindex < 0 || static_cast<size_t>(gunindex) >= buttons.size()) return nullptr;
    return buttons[gunindex].Get();
}

bool GunSelection::CurrentButtonInteractable() const {
    engine::Button* b = CurrentButton();
    return b && b->interactable;
}

void GunSelection::PlayClick() const {
    if (SoundControl::_instance) SoundControl::_instance->PlayButtonClickSound();
}

void GunSelection::ShowCurrentGun() {
    Guninfo* gun = CurrentInfo();
    if (!gun) return;
    if (currentgunsprite) currentgunsprite->sprite = gun->PictureSprite();
    SetText(currentguntext, gun->DisplayName());
}

// An owned gun, or no gun at all, leaves the price text empty.
void GunSelection::ShowPrice(bool owned) {
    Guninfo* gun = CurrentInfo();
    SetText(mainguncash, owned || !gun ? std::string() : gun->PriceText());
}

// One model at most is visible: with whichgun 0 and gunindex 2, only sniperModels[2] is shown and
// the whole pistolModel list is hidden.
void GunSelection::ShowModels() {
    const auto& current = whichgun == 0 ? sniperModels : pistolModel;
    const auto& other = whichgun == 0 ? pistolModel : sniperModels;
    for (size_t i = 0; i < current.size(); ++i) SetVisible(current[i], static_cast<int32_t>(i) == gunindex);
    for (const auto& m : other) SetVisible(m, false);
}

// The page opens on list 1 at its first gun, whatever values the fields held before. Page,
// whichgun and the tab state set below have to agree on that list.
void GunSelection::Start() {
    SetVisible(gunpages.size() > 1 ? gunpages[1] : engine::Ref<engine::GameObject>(), true);
    SetVisible(gunpages.empty() ? engine::Ref<engine::GameObject>() : gunpages[0], false);
    gunindex = 0;
    whichgun = 1;
    ShowCurrentGun();
    for (size_t i = 0; i < gunselect.size(); ++i) {
        const engine::Ref<engine::Button>& tab = gunselect[i];
        if (!tab) continue;
        engine::Ref<engine::Button> self = tab;
        tab->onClick.Add([this, self] { OnClickwhichgun(self.Get()); });
        // The open list's tab reads as chosen from the start, as after a press.
        tab->interactable = i != 1;
    }
    // Every player starts owning the first gun of list 1.
    if (Guninfo* first = InfoAt(1, 0)) {
        first->isclicked = true;
        // A stored 0 would make Guninfo::Start drop isclicked, so an existing key is raised to 1
        // here. A missing key is left to Guninfo, which stores it as owned once isclicked is set.
        if (PlayerPrefs::HasKey(first->OwnedKey())) PlayerPrefs::SetInt(first->OwnedKey(), 1);
    }
    // The arrows are bounded by the number of children on the page, not by the button list, so the
    // page needs one child per gun.
    length = gunpages.size() > 1 && gunpages[1] ? gunpages[1]->transform.ChildCount() : 0;
    if (UI_Handler* ui = UI_Handler::_instance; ui && ui->mi_TotalGainCash < 0) ui->mi_TotalGainCash = 0;
    ShowModels();
}

void GunSelection::Update() {
    // With a length of 4, the left arrow shows for indexes 1 to 3 and the right one for 0 to 2.
    SetVisible(leftarrow, gunindex > 0);
    SetVisible(rightarrow, gunindex < length - 1);
    ShowModels();
    Guninfo* gun = CurrentInfo();
    if (!gun) return;
    bool owned = gun->ind == 1;
    if (owned) {
        if (whichgun == 0) SetText(mainguncash, "");
    } else {
        SetText(mainguncash, gun->PriceText());
        // A list opened on an owned gun hid the price holder; a gun for sale shows its price again.
        SetVisible(maingunacashparent, true);
    }
    // Exactly one of the two states is shown. Since ind is read each frame, a purchase switches
    // them without a refresh from Buy.
    SetVisible(buybutton, !owned);
    SetVisible(available, owned);
}

void GunSelection::OnclickRight() {
    PlayClick();
    if (gunindex < 0 || gunindex >= length - 1) return;
    ++gunindex;
    // Has to follow the index change, because the picture and name are looked up through gunindex.
    ShowCurrentGun();
    if (CurrentButtonInteractable() && mainguncentre) mainguncentre->interactable = true;
    if (whichgun == 0) ShowPrice(CurrentInfo() && CurrentInfo()->ind == 1);
}

void GunSelection::OnClickLeft() {
    PlayClick();
    // An index outside the page is brought back to 0 here; at 0 the press changes nothing but
    // plays its click.
    if (gunindex <= 0 || gunindex >= length) {
        gunindex = 0;
        return;
    }
    --gunindex;
    ShowCurrentGun();
    if (CurrentButtonInteractable() && mainguncentre) mainguncentre->interactable = true;
}

void GunSelection::OnClickFooterButton(int guni) {
    PlayClick();
    if (guni < 0 || guni >= static_cast<int>(Buttons(whichgun).size())) return;
    gunindex = guni;
    ShowCurrentGun();
    // A button that can be pressed stands for an owned gun here, so its price is cleared;
    // otherwise the price is shown.
    if (CurrentButtonInteractable()) {
        if (mainguncentre) mainguncentre->interactable = true;
        ShowPrice(true);
    } else {
        ShowPrice(false);
    }
}

void GunSelection::OnClickwhichgun(engine::Button* button) {
    PlayClick();
    auto it = std::find_if(gunselect.begin(), gunselect.end(), [&](const auto& tab) { return tab.Get() == button; });
    // A null button is refused even if a tab is unset and would match it.
    if (!button || it == gunselect.end()) return;
    // The tab's position becomes the list number, so gunselect and gunpages must keep the same
    // order as Buttons: 0 for gunbutttons, 1 for shotgunbuttons.
    whichgun = static_cast<int32_t>(it - gunselect.begin());
    for (size_t i = 0; i < gunpages.size(); ++i) SetVisible(gunpages[i], static_cast<int32_t>(i) == whichgun);
    length = static_cast<size_t>(whichgun) < gunpages.size() && gunpages[whichgun]
                 ? gunpages[whichgun]->transform.ChildCount()
                 : 0;
    // Starting at 0 keeps an index from a longer list from pointing past the end of a shorter one.
    gunindex = 0;
    ShowCurrentGun();
    if (CurrentButtonInteractable()) {
        if (mainguncentre) mainguncentre->interactable = true;
        ShowPrice(true);
        if (whichgun == 1) SetVisible(maingunacashparent, false);
    } else {
        ShowPrice(false);
    }
    for (const auto& tab : gunselect)
        if (tab) tab->interactable = tab.Get() != button;
}

// Both numbers are needed to name a gun: guntype and kGunPrefs take the index, gunmodel and
// kWhichGunPrefs the list. They are set for the running game and saved together.
void GunSelection::SelectCurrent() {
    if (UI_Handler* ui = UI_Handler::_instance) {
        ui->guntype = gunindex;
        ui->gunmodel = whichgun;
    }
    PlayerPrefs::SetInt(kGunPrefs, gunindex);
    PlayerPrefs::SetInt(kWhichGunPrefs, whichgun);
}

// Expects the gun now shown, since SelectCurrent stores the current indexes rather than this
// argument. A refusal changes nothing. Cash equal to the price is enough: 500 for a gun of 500
// leaves 0. Only the total in memory is reduced here; the caller must run PayOut to save and show
// it.
bool GunSelection::Buy(Guninfo& gun) {
    UI_Handler* ui = UI_Handler::_instance;
    // A gun missing from this build cannot be bought: the cash would buy nothing.
    if (!ui || !gun.isavailable || ui->mi_TotalGainCash < gun.gununlockatwhichtheme) return false;
    if (SoundControl::_instance) SoundControl::_instance->PlayGunRewardSound();
    gun.Grant();
    SessionEvents::GunBought(gun.DisplayName());
    SelectCurrent();
    if (gunimageinrewards) gunimageinrewards->sprite = gun.PictureSprite();
    if (ui->rewardtext) ui->rewardtext->text = gun.DisplayName();
    SetVisible(ribbon, true);
    SetVisible(congrats, true);
    engine::TweenDef grow;
    grow.time = 2.0f;
    grow.delay = 0.4f;
    // The reward items grow from zero size with the same timing: a wait of 0.4 seconds, then 2
    // seconds of growth.
    if (congrats) engine::Tween::ScaleFrom(*congrats, engine::Vector3{}, grow);
    if (gunimageinrewards) engine::Tween::ScaleFrom(gunimageinrewards->gameObject(), engine::Vector3{}, grow);
    if (ui->rewardtext) engine::Tween::ScaleFrom(ui->rewardtext->gameObject(), engine::Vector3{}, grow);
    ui->mi_TotalGainCash -= gun.gununlockatwhichtheme;
    return true;
}

// Saves the cash total and writes it to the wallet texts; it charges nothing itself. A total below
// 1 is stored as 0.
void GunSelection::PayOut() {
    UI_Handler* ui = UI_Handler::_instance;
    if (!ui) return;
    if (ui->mi_TotalGainCash < 1) ui->mi_TotalGainCash = 0;
    PlayerPrefs::SetInt(kCash, ui->mi_TotalGainCash);
    for (const auto& t : ui->_TotalGainCash) SetText(t, std::to_string(ui->mi_TotalGainCash));
}

void GunSelection::OnclickMAinGunButton() {
    UI_Handler* ui = UI_Handler::_instance;
    if (ui) ui->pageState = PageState::LEVEL;
    PlayClick();
    Guninfo* gun = CurrentInfo();
    if (gun && gun->ind == 1) {
        if (gun->islocked) return;
        SelectCurrent();
        if (ui) ui->currentPanel = ui->gunselection;
        // The delayed call goes by name, so this string must change along with the method's name.
        Invoke("GunselectionOut", kLeaveDelay);
    } else if (gun && gun->ind == 0) {
        // A purchase selects the gun but stays on the page; leaving takes another press, which
        // then finds ind at 1.
        Buy(*gun);
    }
    // Runs after a refused purchase too, where it just writes the unchanged total again.
    PayOut();
}

void GunSelection::GunselectionOut() {
    if (FrontEndMenu::instance) FrontEndMenu::instance->GunSelectionOut();
}

// The registered names are separate strings, unusual spellings included, so renaming a member does
// not rename its entry.
void GunSelection::Reflect(engine::TypeBuilder<GunSelection>& t) {
    t.Field("gunbutttons", &GunSelection::gunbutttons)
        .Field("shotgunbuttons", &GunSelection::shotgunbuttons)
        .Field("sniperModels", &GunSelection::sniperModels)
        .Field("pistolModel", &GunSelection::pistolModel)
        .Field("currentgunsprite", &GunSelection::currentgunsprite)
        .Field("currentguntext", &GunSelection::currentguntext)
        .Field("gunselect", &GunSelection::gunselect)
        .Field("gunindex", &GunSelection::gunindex)
        .Field("length", &GunSelection::length)
        .Field("gunpages", &GunSelection::gunpages)
        .Field("whichgun", &GunSelection::whichgun)
        .Field("mainguncentre", &GunSelection::mainguncentre)
        .Field("mainguncash", &GunSelection::mainguncash)
        .Field("maingunacashparent", &GunSelection::maingunacashparent)
        .Field("congrats", &GunSelection::congrats)
        .Field("gunimageinrewards", &GunSelection::gunimageinrewards)
        .Field("ribbon", &GunSelection::ribbon)
        .Field("leftarrow", &GunSelection::leftarrow)
        .Field("rightarrow", &GunSelection::rightarrow)
        .Field("buybutton", &GunSelection::buybutton)
        .Field("available", &GunSelection::available)
        .Method("OnclickRight", &GunSelection::OnclickRight)
        .Method("OnClickLeft", &GunSelection::OnClickLeft)
        .Method("OnClickFooterButton", &GunSelection::OnClickFooterButton)
        .Method("OnclickMAinGunButton", &GunSelection::OnclickMAinGunButton)
        .Method("GunselectionOut", &GunSelection::GunselectionOut);
}
