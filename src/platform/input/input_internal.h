#pragma once
// What the input module's files share: key indices and the mouse button count.

#include "platform/input/input.h"

namespace engine {
namespace {

constexpr int Index(KeyCode key) { return static_cast<int>(key); }
constexpr KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(Index(first) + i); }
constexpr int kMouseButtonCount = Index(KeyCode::Mouse6) - Index(KeyCode::Mouse0) + 1;

}  // namespace
}  // namespace engine
