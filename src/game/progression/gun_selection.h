#pragma once
// The gun page: two lists of guns on tabbed pages, the current gun large with its name, its
// model and its price or owned label, arrows and footer buttons to move along the list, and
// the one button that chooses an owned gun or buys the current one with the wallet's cash.
// The chosen gun reaches the next level through the panel controller's guntype and gunmodel.

#include <string>
#include <vector>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Guninfo;

class GunSelection : public engine::Component {
public:
    static inline GunSelection* instance = nullptr;
    static constexpr float kLeaveDelay = 0.2f;

    // List 0 and list 1, in order; each button carries its gun's Guninfo.
    std::vector<engine::Ref<engine::Button>> gunbutttons;
    std::vector<engine::Ref<engine::Button>> shotgunbuttons;
    // The models of list 0 and list 1, in the order of their buttons.
    std::vector<engine::Ref<engine::GameObject>> sniperModels;
    std::vector<engine::Ref<engine::GameObject>> pistolModel;
    engine::Ref<engine::Image> currentgunsprite;
    engine::Ref<engine::Text> currentguntext;
    // Tab i shows list i.
    std::vector<engine::Ref<engine::Button>> gunselect;
    int32_t gunindex = 0;
    // Guns on the current list's page.
    int32_t length = 0;
    std::vector<engine::Ref<engine::GameObject>> gunpages;
    int32_t whichgun = 0;
    engine::Ref<engine::Button> mainguncentre;
    engine::Ref<engine::Text> mainguncash;
    engine::Ref<engine::GameObject> maingunacashparent;
    engine::Ref<engine::GameObject> congrats;
    engine::Ref<engine::Image> gunimageinrewards;
    engine::Ref<engine::GameObject> ribbon;
    engine::Ref<engine::GameObject> leftarrow;
    engine::Ref<engine::GameObject> rightarrow;
    engine::Ref<engine::GameObject> buybutton;
    engine::Ref<engine::GameObject> available;

    void OnclickRight();
    void OnClickLeft();
    void OnClickFooterButton(int guni);
    // Chooses the current gun when owned, else buys it when the wallet can pay.
    void OnclickMAinGunButton();
    void OnClickwhichgun(engine::Button* button);
    void GunselectionOut();

    // The Guninfo of gun i of list `list`, or null.
    Guninfo* InfoAt(int list, int i) const;
    Guninfo* CurrentInfo() const { return InfoAt(whichgun, gunindex); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(engine::TypeBuilder<GunSelection>& t);

private:
    const std::vector<engine::Ref<engine::Button>>& Buttons(int list) const;
    engine::Button* CurrentButton() const;
    bool CurrentButtonInteractable() const;
    void ShowCurrentGun();
    void ShowPrice(bool owned);
    void ShowModels();
    void SelectCurrent();
    bool Buy(Guninfo& gun);
    void PayOut();
    void PlayClick() const;
};
