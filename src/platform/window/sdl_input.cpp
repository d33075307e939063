/*
 * Translates SDL key codes, button numbers and positions into the engine's raw input events, or
 * into nothing when the event should be dropped. Mouse positions are multiplied by a scale and
 * finger positions by the drawable size, so both come out in pixels; SetSizes supplies those
 * factors and must run again after a resize. Fingers are the one input with memory: a press claims
 * a small number in fingers_, moves look it up, and the lift frees it. Keys and mouse buttons go
 * through stateless lookups.
 */
#include "platform/window/detail/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace engine::detail {

KeyCode KeyFromSdl(int32_t k) {
    // The run is mapped by offset: SDLK_c is 2 past SDLK_a, so it gives KeyCode::A + 2. This and
    // the three runs below need the KeyCode enumerators to stay contiguous and in SDL's order.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it falls outside this run and has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_INSERT: return KeyCode::Insert;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_KP_0: return KeyCode::Keypad0;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
        case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
        case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
        case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
        case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
        case SDLK_MINUS: return KeyCode::Minus;
        case SDLK_EQUALS: return KeyCode::Equals;
        case SDLK_LEFTBRACKET: return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET: return KeyCode::RightBracket;
        case SDLK_SEMICOLON: return KeyCode::Semicolon;
        case SDLK_QUOTE: return KeyCode::Quote;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_COMMA: return KeyCode::Comma;
        case SDLK_PERIOD: return KeyCode::Period;
        case SDLK_SLASH: return KeyCode::Slash;
        case SDLK_BACKSLASH: return KeyCode::Backslash;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

int ButtonFromSdl(int b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// A window of 800x600 points with a 1600x1200 drawable gives a scale of 2 on both axes. Sizes
// below 1 are raised to 1, which keeps the divisions from hitting zero.
void SdlInputMapper::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    drawableWidth_ = static_cast<float>(std::max(1, drawableWidth));
    drawableHeight_ = static_cast<float>(std::max(1, drawableHeight));
    scaleX_ = drawableWidth_ / static_cast<float>(std::max(1, windowWidth));
    scaleY_ = drawableHeight_ / static_cast<float>(std::max(1, windowHeight));
}

std::optional<RawInputEvent> SdlInputMapper::MouseMotion(bool fromTouch, float x, float y) const {
    if (fromTouch) return std::nullopt;
    return RawInputEvent::MouseMove(Scale(x, y));
}

std::optional<RawInputEvent> SdlInputMapper::MouseButton(bool fromTouch, int sdlButton, bool down, float x, float y) const {
    int button = ButtonFromSdl(sdlButton);
    if (fromTouch || button < 0) return std::nullopt;
    return down ? RawInputEvent::MouseButtonDown(button, Scale(x, y)) : RawInputEvent::MouseButtonUp(button, Scale(x, y));
}

// Fingers are matched by touch device and finger id together. A finger already listed keeps its
// number, so a repeated press adds no second slot.
int SdlInputMapper::FingerNumber(int64_t touchId, int64_t fingerId, bool add) {
    for (const Slot& s : fingers_)
        if (s.touchId == touchId && s.fingerId == fingerId) return s.number;
    // A move or lift of a finger not on the list, for example one dropped by ForgetFingers, ends
    // here and produces no event.
    if (!add) return -1;
    // With 0, 1 and 2 held and 1 lifted, the next press gets 1 again. The search ends at the
    // latest at the number of held fingers.
    int n = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [n](const Slot& s) { return s.number == n; })) ++n;
    fingers_.push_back({touchId, fingerId, n});
    return n;
}

std::optional<RawInputEvent> SdlInputMapper::Finger(int64_t touchId, int64_t fingerId, FingerPhase phase, float nx,
                                                    float ny) {
    // Finger positions are fractions of the window, so they skip Scale: 0.5 on a 1600 pixel
    // drawable is 800.
    Vector2 p{nx * drawableWidth_, ny * drawableHeight_};
    int n = FingerNumber(touchId, fingerId, phase == FingerPhase::Down);
    if (n < 0) return std::nullopt;
    switch (phase) {
        case FingerPhase::Down: return RawInputEvent::FingerDown(n, p);
        case FingerPhase::Move: return RawInputEvent::FingerMove(n, p);
        case FingerPhase::Up:
            // The slot is removed after n was read, so the lift still carries the finger's number
            // while the next press may reuse it.
            std::erase_if(fingers_, [&](const Slot& s) { return s.touchId == touchId && s.fingerId == fingerId; });
            return RawInputEvent::FingerUp(n, p);
    }
    return std::nullopt;
}

std::optional<RawInputEvent> SdlInputMapper::Key(int32_t sdlKeycode, bool down, bool repeat) const {
    if (repeat) return std::nullopt;
    KeyCode k = KeyFromSdl(sdlKeycode);
    if (k == KeyCode::None) return std::nullopt;
    return down ? RawInputEvent::KeyDown(k) : RawInputEvent::KeyUp(k);
}

}  // namespace engine::detail
