#pragma once
// The player's display settings applied to the running game: "Fullscreen" (at start, and kept in
// step with the window's own toggle) and the stored renderer quality "QualityLevel".

#include <optional>

#include "platform/core/core.h"

namespace app {

// The window opens fullscreen for the --fullscreen flag, or when the player chose it.
bool StartsFullscreen(bool flag);

// Keeps a window and "Fullscreen" in step, one call a frame: the window's own toggle (F11,
// Alt+Enter) writes the key; a change of the key (the settings page) asks the window to follow.
// A window forced fullscreen by the flag stays so until one of them changes.
class FullscreenFollower {
public:
    explicit FullscreenFollower(bool windowFullscreen);
    // Given the window's state after its events, the state it should take.
    bool Follow(bool windowFullscreen);
    // The state the window took when asked: a window that cannot follow leaves the key alone.
    void Settle(bool windowFullscreen) { window_ = windowFullscreen; }

private:
    bool window_;
    bool setting_;
};

// Applies the stored "QualityLevel" on the first frame, unless the environment already chose
// one (STEADYAIM_QUALITY), and again whenever the key changes; absent or bad, the renderer's
// own pick stands.
class QualityFollower final : public engine::EngineModule {
public:
    explicit QualityFollower(engine::Engine& engine) : engine_(engine) {}
    void OnFrameStart() override;

private:
    engine::Engine& engine_;
    bool started_ = false;
    std::optional<int> seen_;
};

}  // namespace app
