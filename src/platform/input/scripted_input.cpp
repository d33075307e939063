// Scripted input: fingers, keys and the mouse queued as events, for tests and the headless runner.

#include "platform/input/input.h"

namespace engine {

namespace {
// The pointer refers into the vector, so it is good only until an element is added or erased.
Vector2* FindScripted(std::vector<std::pair<int, Vector2>>& fingers, int id) {
    for (auto& [fid, pos] : fingers)
        if (fid == id) return &pos;
    return nullptr;
}
}  // namespace

void ScriptedInput::TouchDown(float x, float y, int finger) {
    // Pressing a finger that is already down updates its record, keeping one entry per id. The
    // event is pushed either way.
    if (Vector2* p = FindScripted(fingers_, finger))
        *p = {x, y};
    else
        fingers_.push_back({finger, {x, y}});
    state_->Push(RawInputEvent::FingerDown(finger, {x, y}));
}

void ScriptedInput::TouchMove(float x, float y, int finger) {
    // A finger that was never pressed is not recorded, though its move is still queued.
    if (Vector2* p = FindScripted(fingers_, finger)) *p = {x, y};
    state_->Push(RawInputEvent::FingerMove(finger, {x, y}));
}

void ScriptedInput::TouchUp(int finger) {
    Vector2* p = FindScripted(fingers_, finger);
    // The lift happens at the last scripted position. It is copied before the erase, which would
    // leave p pointing at a removed or shifted entry. An unknown finger uses a default Vector2.
    Vector2 at = p ? *p : Vector2{};
    std::erase_if(fingers_, [finger](const auto& f) { return f.first == finger; });
    state_->Push(RawInputEvent::FingerUp(finger, at));
}

void ScriptedInput::TouchCancel(int finger) {
    Vector2* p = FindScripted(fingers_, finger);
    Vector2 at = p ? *p : Vector2{};
    std::erase_if(fingers_, [finger](const auto& f) { return f.first == finger; });
    state_->Push(RawInputEvent::FingerCancel(finger, at));
}

// Both events are queued at once, but a finger cannot end in the frame it began, so the tap takes
// two frames: Began, then Ended.
void ScriptedInput::Tap(float x, float y, int finger) {
    TouchDown(x, y, finger);
    TouchUp(finger);
}

// Needs two frames as well, since ApplyKey accepts one change per key per frame.
void ScriptedInput::Key(KeyCode key) {
    KeyDown(key);
    KeyUp(key);
}
void ScriptedInput::KeyDown(KeyCode key) { state_->Push(RawInputEvent::KeyDown(key)); }
void ScriptedInput::KeyUp(KeyCode key) { state_->Push(RawInputEvent::KeyUp(key)); }

void ScriptedInput::MouseMove(float x, float y) {
    mouse_ = {x, y};
    state_->Push(RawInputEvent::MouseMove(mouse_));
}

// Uses the position from the last MouseMove, so move first to click somewhere else.
void ScriptedInput::MouseButton(int button, bool down) {
    state_->Push(down ? RawInputEvent::MouseButtonDown(button, mouse_) : RawInputEvent::MouseButtonUp(button, mouse_));
}

void ScriptedInput::Accelerate(Vector3 g) { state_->Push(RawInputEvent::Acceleration(g)); }

void ScriptedInput::ReleaseAll() {
    // Forgets the recorded positions along with the presses. mouse_ is kept, so later button
    // events still happen where the pointer was.
    fingers_.clear();
    state_->Push(RawInputEvent::ReleaseAll());
}

}  // namespace engine
