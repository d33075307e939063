/*
 * Scales its own object up over half a second and the continue button one second after the first
 * frame, then adds the bonus to the saved total score on continue. One saved flag hides the panel
 * on later starts and blocks a second grant.
 */
#include "game/progression/welcome_pop.h"

#include "game/play/my_game_prefs.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"

using engine::PlayerPrefs;

namespace {

constexpr const char* kWelcomeDone = "welcomeDone";

void GrowIn(engine::GameObject& go) {
    engine::Tween::ScaleTo(go, {1, 1, 1}, {.time = 0.5f, .easeType = engine::EaseType::Linear});
}

}  // namespace

void welcome_Pop::Start() {
    engine::Debug::Log(std::to_string(PlayerPrefs::GetInt(MyGamePrefs::TotalScore)));
    if (PlayerPrefs::GetInt(kWelcomeDone) == 1 && panel) panel->SetActive(false);
    GrowIn(gameObject());
    // The string has to match the name given to Method in Reflect.
    Invoke("ShowContinue", 1.0f);
}

void welcome_Pop::ShowContinue() {
    if (continue_Btn) GrowIn(*continue_Btn);
}

void welcome_Pop::continueBtn() {
    // Once: a second press of a button still fading out grants nothing more.
    if (PlayerPrefs::GetInt(kWelcomeDone) == 1) return;
    const int total = PlayerPrefs::GetInt(MyGamePrefs::TotalScore) + kWelcomeBonus;
    PlayerPrefs::SetInt(MyGamePrefs::TotalScore, total);
    // Saved next to the new total; continueBtn tests this flag before it adds anything.
    PlayerPrefs::SetInt(kWelcomeDone, 1);
    engine::Debug::Log(std::to_string(total));
    if (panel) panel->SetActive(false);
}

void welcome_Pop::Reflect(engine::TypeBuilder<welcome_Pop>& t) {
    t.Field("panel", &welcome_Pop::panel)
        .Field("continue_Btn", &welcome_Pop::continue_Btn)
        .Method("continueBtn", &welcome_Pop::continueBtn)
        .Method("ShowContinue", &welcome_Pop::ShowContinue);
}
