/*
 * Keeps a gun button's ownership in step with its saved key. Start settles the state from the key,
 * and Update then repeats the match each frame: isclicked forces the key to 1, and without it ind
 * and islocked follow whatever is stored. Other code can therefore give a gun by setting
 * isclicked, or at once through Grant.
 */
#include "game/progression/gun_info.h"

#include "platform/prefs/prefs.h"

using engine::PlayerPrefs;

std::string Guninfo::OwnedKey() const {
    const engine::Text* label = gameObject().GetComponentInChildren<engine::Text>(true);
    return label ? label->text : std::string();
}

engine::Text* Guninfo::PriceLabel() const {
    // The button's layout is read by position: child 1 is the picture and child 2 the price, so
    // reordering the children breaks both lookups.
    engine::Transform* price = transform().GetChild(2);
    return price ? price->gameObject().GetComponent<engine::Text>() : nullptr;
}

std::string Guninfo::PictureSprite() const {
    engine::Transform* picture = transform().GetChild(1);
    const engine::Image* image = picture ? picture->gameObject().GetComponent<engine::Image>() : nullptr;
    return image ? image->sprite : std::string();
}

void Guninfo::Grant() {
    isclicked = true;
    islocked = false;
    ind = 1;
    PlayerPrefs::SetInt(OwnedKey(), 1);
}

void Guninfo::Start() {
    currbutton.Reset(GetComponent<engine::Button>());
    // The page shows and charges one price: the label is written from the value.
    if (engine::Text* price = PriceLabel()) price->text = PriceText();
    if (!isavailable) {
        if (currbutton) currbutton->interactable = false;
        return;
    }
    const std::string key = OwnedKey();
    if (PlayerPrefs::HasKey(key)) {
        if (PlayerPrefs::GetInt(key) != 1) {
            isclicked = false;
            return;
        }
        isclicked = true;
    } else {
        // Granted by the page: the next frame stores it as owned.
        if (isclicked) PlayerPrefs::SetInt(key, 0);
        return;
    }
    // Only a stored 1 gets this far, so the button becomes pressable and the gun unlocked.
    ind = PlayerPrefs::GetInt(key);
    bool owned = ind != 0;
    if (currbutton) currbutton->interactable = owned;
    islocked = !owned;
    isclicked = owned;
}

void Guninfo::Update() {
    if (!isavailable) return;
    const std::string key = OwnedKey();
    ind = PlayerPrefs::GetInt(key);
    if (isclicked) {
        // Written only when the stored value differs, which spares a preference write on every
        // frame.
        if (ind != 1) PlayerPrefs::SetInt(key, 1);
        islocked = false;
        ind = 1;
    } else {
        islocked = ind == 0;
    }
}

void Guninfo::Reflect(engine::TypeBuilder<Guninfo>& t) {
    t.Field("gununlockatwhichtheme", &Guninfo::gununlockatwhichtheme)
        .Field("currbutton", &Guninfo::currbutton)
        .Field("islocked", &Guninfo::islocked)
        .Field("isavailable", &Guninfo::isavailable)
        .Field("ind", &Guninfo::ind)
        .Field("isclicked", &Guninfo::isclicked);
}
