#pragma once
// SDL's input events as the engine's raw input events (internal to the window). Takes plain
// values, not SDL's structures, so tests need no SDL.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/input/input.h"

namespace engine::detail {

// The engine key for an SDL keycode (SDLK_*); None for keys the engine does not know.
// The phone's back key (SDLK_AC_BACK) is Escape.
KeyCode KeyFromSdl(int32_t sdlKeycode);
// SDL's buttons are 1 left, 2 middle, 3 right, 4 and 5 extra; the engine's 0 left, 1 right,
// 2 middle, 3 and up extra. -1 for none.
int ButtonFromSdl(int sdlButton);

class SdlInputMapper {
public:
    // Window size in points and drawable size in pixels: positions come in points and go out
    // in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // `fromTouch`: the event is SDL's copy of a finger (SDL_TOUCH_MOUSEID); such events are
    // dropped, since the input layer makes its own mouse finger.
    std::optional<RawInputEvent> MouseMotion(bool fromTouch, float x, float y) const;
    std::optional<RawInputEvent> MouseButton(bool fromTouch, int sdlButton, bool down, float x, float y) const;

    enum class FingerPhase { Down, Move, Up };
    // SDL finger ids are large and arbitrary: each finger gets the smallest free small number
    // while it is down. Positions are 0..1 of the window.
    std::optional<RawInputEvent> Finger(int64_t touchId, int64_t fingerId, FingerPhase phase, float nx, float ny);
    // Repeats of a held key are dropped.
    std::optional<RawInputEvent> Key(int32_t sdlKeycode, bool down, bool repeat) const;
    // Forgets every finger (focus lost).
    void ForgetFingers() { fingers_.clear(); }
    int FingersDown() const { return static_cast<int>(fingers_.size()); }

private:
    Vector2 Scale(float x, float y) const { return {x * scaleX_, y * scaleY_}; }
    int FingerNumber(int64_t touchId, int64_t fingerId, bool add);

    float scaleX_ = 1, scaleY_ = 1;
    float drawableWidth_ = 1280, drawableHeight_ = 800;
    struct Slot {
        int64_t touchId;
        int64_t fingerId;
        int number;
    };
    std::vector<Slot> fingers_;
};

}  // namespace engine::detail
