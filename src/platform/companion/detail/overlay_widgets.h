#pragma once
// The few widgets the companion's overlays are made of, in the game's own look: rounded dark
// cards on a dimmed screen, white bold text, blue buttons.

#include <functional>
#include <string>

#include "platform/ui/ui.h"

namespace engine::companion {

inline constexpr Color kInk{0.043f, 0.071f, 0.125f, 1.0f};    // #0b1220
inline constexpr Color kCard{0.106f, 0.149f, 0.212f, 1.0f};   // #1b2636
inline constexpr Color kMuted{0.667f, 0.718f, 0.788f, 1.0f};  // #aab7c9
inline constexpr Color kBlue{0.184f, 0.498f, 0.839f, 1.0f};   // #2f7fd6
inline constexpr Color kGrey{0.353f, 0.396f, 0.467f, 1.0f};   // #5a6577
inline constexpr Color kGreen{0.208f, 0.659f, 0.322f, 1.0f};  // #35a852

GameObject* MakeRect(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size);
GameObject* MakeStretched(GameObject& parent, const std::string& name);
// A full-screen dimmed layer that catches every touch behind a modal overlay.
GameObject* MakeBackdrop(GameObject& parent, const std::string& name);
GameObject* MakeCard(GameObject& parent, const std::string& name, Vector2 size);
Text* MakeLabel(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize,
                bool bold, Color color);
Button* MakeButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, Color color,
                   std::function<void()> onClick);
// The caption a MakeButton button shows.
Text* ButtonLabel(GameObject& button);

}  // namespace engine::companion
