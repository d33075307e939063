/*
 * Turns a press on a star object into a rating on the dialog found among its parents. The star's
 * number is parsed from the object's name and checked against the dialog's star list; a bad name
 * or absent dialog is logged and changes nothing.
 */
#include "ui/menus/on_click_rate.h"

#include <charconv>
#include <optional>
#include <string>

#include "services/rate_pop_up.h"

namespace {

// The whole name must be a non-negative decimal: "3" gives 3, while "3a", "-1" and an empty name
// give nothing.
std::optional<int> StarNumber(const std::string& name) {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || end != name.data() + name.size() || n < 0) return std::nullopt;
    return n;
}

}  // namespace

// Listened to from creation: a press in the dialog's first frame counts too.
void OnClickRate::Awake() {
    button.Reset(GetComponent<engine::Button>());
    if (engine::Button* b = button.Get()) b->onClick.Add(this, &OnClickRate::OnStarClicked);
}

void OnClickRate::OnStarClicked() {
    RatePopUp_Vantry* dialog = GetComponentInParent<RatePopUp_Vantry>();
    const std::optional<int> star = StarNumber(gameObject().Name());
    if (!dialog || !star || *star >= static_cast<int>(dialog->Stars.size())) {
        engine::Debug::LogError("OnClickRate on '" + gameObject().Path() + "': " +
                                (dialog ? "the name is not the number of one of the dialog's stars"
                                        : "no rate dialog above the star"));
        return;
    }
    // Names count from 0 and ratings from 1, so star "3" stores 4.
    dialog->selectedStars = *star + 1;
    if (dialog->selectedStars < RatePopUp_Vantry::kGoodRating) dialog->EnableThankYou();
    else dialog->EnableRate();
    dialog->ShowStars();
}

void OnClickRate::Reflect(engine::TypeBuilder<OnClickRate>& t) {
    t.Field("button", &OnClickRate::button).Method("OnStarClicked", &OnClickRate::OnStarClicked);
}
