// Keys, mouse buttons, and the named axes and buttons read from them.

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input_internal.h"

namespace engine {
namespace {

// Tells RawValue where an axis comes from: keys held down, or one component of the mouse's
// movement over the frame.
enum class AxisSource { Keys, MouseX, MouseY };
// One named input. Rows with a mouse source leave both key arrays at None, and a side with fewer
// than two keys is padded with None, which AnyOf skips. smoothed decides whether GetAxis returns
// the eased value kept in axisValues_ or the raw one.
struct AxisDef {
    std::string_view name;
    AxisSource source;
    std::array<KeyCode, 2> negative;
    std::array<KeyCode, 2> positive;
    bool smoothed;
};
constexpr KeyCode kNone = KeyCode::None;
// A row's position is its axis index, shared by FindAxis, RawValue and axisValues_. Names must
// stay unique, because the lookup stops at the first match.
constexpr AxisDef kAxes[] = {
    {"Horizontal", AxisSource::Keys, {KeyCode::A, KeyCode::LeftArrow}, {KeyCode::D, KeyCode::RightArrow}, true},
    {"Vertical", AxisSource::Keys, {KeyCode::S, KeyCode::DownArrow}, {KeyCode::W, KeyCode::UpArrow}, true},
    {"Mouse X", AxisSource::MouseX, {kNone, kNone}, {kNone, kNone}, false},
    {"Mouse Y", AxisSource::MouseY, {kNone, kNone}, {kNone, kNone}, false},
    {"Jump", AxisSource::Keys, {kNone, kNone}, {KeyCode::Space, kNone}, false},
    {"Fire1", AxisSource::Keys, {kNone, kNone}, {KeyCode::Mouse0, KeyCode::LeftControl}, false},
    {"Fire2", AxisSource::Keys, {kNone, kNone}, {KeyCode::Mouse1, KeyCode::LeftAlt}, false},
    {"Fire3", AxisSource::Keys, {kNone, kNone}, {KeyCode::Mouse2, KeyCode::LeftShift}, false},
    {"Submit", AxisSource::Keys, {kNone, kNone}, {KeyCode::Return, KeyCode::KeypadEnter}, false},
    {"Cancel", AxisSource::Keys, {kNone, kNone}, {KeyCode::Escape, kNone}, false},
};
constexpr int kAxisCount = static_cast<int>(std::size(kAxes));

// The None test comes before the array read, so a padding slot cannot count as a pressed key.
bool AnyOf(const std::array<KeyCode, 2>& keys, const std::array<bool, kKeyCodeCount>& state) {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return k != KeyCode::None && state[Index(k)]; });
}

}  // namespace

// There is one slot per table row, so an index from FindAxis fits directly. Slots of rows that are
// not smoothed stay at 0.
InputState::InputState() : axisValues_(kAxisCount, 0.0f) {}

// ---------------------------------------------------------------- keys and the mouse

bool InputState::ApplyKey(int key, bool down) {
    // A repeat of the current state is consumed without a new edge. This test comes before the
    // changed_ test so that a repeated KeyDown does not hold up the queue.
    if (held_[key] == down) return true;
    // A key changes at most once a frame. Returning false leaves the event queued, so a down and
    // an up pushed together show as held in one frame and released in the next, rather than
    // vanishing before GetKey can see them.
    if (changed_[key]) return false;
    held_[key] = down;
    (down ? pressed_ : released_)[key] = true;
    changed_[key] = true;
    return true;
}

void InputState::SetMouse(Vector2 position) {
    // The first position ever reported is where the mouse is, not how far it moved.
    if (!mouseKnown_) {
        previousMouse_ = position;
        mouseKnown_ = true;
    }
    // previousMouse_ keeps the position from the frame's start, so several moves in one frame add
    // up to a single delta.
    mouse_ = position;
}

// Mouse buttons live in the key arrays at consecutive indexes from Mouse0, so button 1 reads
// Index(Mouse0) + 1. The range check must come first, or a bad number would read another key's
// state.
bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && held_[Index(KeyCode::Mouse0) + button];
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && pressed_[Index(KeyCode::Mouse0) + button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && released_[Index(KeyCode::Mouse0) + button];
}

// Index 0 and indexes past the array read as not held instead of touching held_.
bool InputState::GetKey(KeyCode key) const {
    int i = Index(key);
    return i > 0 && i < kKeyCodeCount && held_[i];
}
bool InputState::GetKeyDown(KeyCode key) const {
    int i = Index(key);
    return i > 0 && i < kKeyCodeCount && pressed_[i];
}
bool InputState::GetKeyUp(KeyCode key) const {
    int i = Index(key);
    return i > 0 && i < kKeyCodeCount && released_[i];
}
// Mouse buttons count too, since they share held_ with the keys.
bool InputState::AnyKey() const { return std::find(held_.begin(), held_.end(), true) != held_.end(); }
bool InputState::AnyKeyDown() const { return std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end(); }

// ---------------------------------------------------------------- axes and buttons

int InputState::FindAxis(std::string_view name) const {
    for (int i = 0; i < kAxisCount; ++i)
        if (kAxes[i].name == name) return i;
    // insert reports true just the first time a name is seen, so a misspelled name polled every
    // frame logs one error.
    if (reportedNames_.insert(std::string(name)).second)
        Debug::LogError("Input: no axis or button is named '" + std::string(name) + "'");
    return -1;
}

// For keys the result is -1, 0 or 1: D and RightArrow together still give 1, while A and D
// together cancel to 0. Mouse axes are scaled movement and are not clamped to that range.
float InputState::RawValue(int axis) const {
    const AxisDef& a = kAxes[axis];
    switch (a.source) {
    case AxisSource::MouseX:
        return MouseDelta().x * kMouseAxisScale;
    case AxisSource::MouseY:
        return MouseDelta().y * kMouseAxisScale;
    case AxisSource::Keys:
        break;
    }
    return (AnyOf(a.positive, held_) ? 1.0f : 0.0f) - (AnyOf(a.negative, held_) ? 1.0f : 0.0f);
}

// Both directions count, so GetButton("Horizontal") is true for A as well as D. The mouse axes
// have no keys and give false.
bool InputState::AnyOfAxisKeys(int axis, const std::array<bool, kKeyCodeCount>& keys) const {
    return AnyOf(kAxes[axis].positive, keys) || AnyOf(kAxes[axis].negative, keys);
}

void InputState::UpdateAxes(float deltaSeconds) {
    for (int i = 0; i < kAxisCount; ++i) {
        if (!kAxes[i].smoothed) continue;
        float raw = RawValue(i);
        float& value = axisValues_[static_cast<size_t>(i)];
        // Reversing direction starts from zero: at 0.6 with raw -1, the value drops to 0 and then
        // moves toward -1, instead of first winding down from 0.6. Releasing the keys gives raw 0,
        // which skips this and eases back.
        if (raw != 0.0f && value != 0.0f && (raw > 0.0f) != (value > 0.0f)) value = 0.0f;
        value = Mathf::MoveTowards(value, raw, kAxisSpeed * deltaSeconds);
    }
}

// Smoothed axes return what UpdateAxes stored at the start of the frame, so repeated calls within
// a frame agree. An unknown name gives 0.
float InputState::GetAxis(std::string_view name) const {
    int i = FindAxis(name);
    if (i < 0) return 0.0f;
    return kAxes[i].smoothed ? axisValues_[static_cast<size_t>(i)] : RawValue(i);
}

float InputState::GetAxisRaw(std::string_view name) const {
    int i = FindAxis(name);
    return i < 0 ? 0.0f : RawValue(i);
}

bool InputState::GetButton(std::string_view name) const {
    int i = FindAxis(name);
    return i >= 0 && AnyOfAxisKeys(i, held_);
}
// The press of either key counts, even while the other is held: with Mouse0 down, pressing
// LeftControl makes Fire1 report down again.
bool InputState::GetButtonDown(std::string_view name) const {
    int i = FindAxis(name);
    return i >= 0 && AnyOfAxisKeys(i, pressed_);
}
// Letting go of one key reports up even if its partner is still held, in which case GetButton
// stays true in the same frame.
bool InputState::GetButtonUp(std::string_view name) const {
    int i = FindAxis(name);
    return i >= 0 && AnyOfAxisKeys(i, released_);
}

}  // namespace engine
