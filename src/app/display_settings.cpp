/*
 * Keeps the stored display keys and the live window and renderer in agreement by remembering the
 * values last seen, so that a change triggers an update and a lasting difference does not.
 */
#include "app/display_settings.h"

#include "game/play/player_settings.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render.h"

namespace app {

bool StartsFullscreen(bool flag) { return flag || PlayerSettings::Fullscreen(); }

FullscreenFollower::FullscreenFollower(bool windowFullscreen)
    : window_(windowFullscreen), setting_(PlayerSettings::Fullscreen()) {}

bool FullscreenFollower::Follow(bool windowFullscreen) {
    // The window is compared first, so it wins when both sides changed since the last call. Both
    // copies are updated, so the key written here is not taken for a settings change on the next
    // call.
    if (windowFullscreen != window_) {
        window_ = setting_ = windowFullscreen;
        engine::PlayerPrefs::SetInt(PlayerSettings::kFullscreen.key, windowFullscreen ? 1 : 0);
        return window_;
    }
    if (const bool setting = PlayerSettings::Fullscreen(); setting != setting_) window_ = setting_ = setting;
    return window_;
}

void QualityFollower::OnFrameStart() {
    const std::optional<int> stored = PlayerSettings::QualityLevel();
    engine::RenderModule& render = engine::RenderModule::Of(engine_);
    // Removing the key also counts as a change, but with no stored value there is nothing to apply
    // and the renderer keeps its current level.
    const bool apply = started_ ? stored != seen_ : !render.QualityLevelChosen();
    started_ = true;
    seen_ = stored;
    if (apply && stored) render.SetQualityLevel(*stored);
}

}  // namespace app
