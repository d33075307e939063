#pragma once
// One gun button of the gun page: whether its gun is owned, kept under the button's label (the
// gun's name) as 1 or 0, and the price that both the button shows and the purchase charges.

#include <string>

#include "platform/core/core.h"
#include "platform/ui/ui.h"

class Guninfo : public engine::Component {
public:
    // The gun's price in cash.
    int32_t gununlockatwhichtheme = 0;
    engine::Ref<engine::Button> currbutton;
    // Not owned: the gun cannot be chosen.
    bool islocked = true;
    // False: the gun is not in this build and its button never answers.
    bool isavailable = true;
    // Mirror of the owned key (1 owned).
    int32_t ind = 0;
    // Bought or granted: the owned key is kept at 1.
    bool isclicked = false;

    // The owned key: the text of the first label under the button.
    std::string OwnedKey() const;
    std::string DisplayName() const { return OwnedKey(); }
    // The price as the button and the page show it.
    std::string PriceText() const { return std::to_string(gununlockatwhichtheme); }
    // The gun's picture: the sprite of the button's second child.
    std::string PictureSprite() const;
    // Owns the gun from this moment, so a second press in the same frame does not buy it again.
    void Grant();

    void Start() override;
    void Update() override;
    static void Reflect(engine::TypeBuilder<Guninfo>& t);

private:
    engine::Text* PriceLabel() const;
};
