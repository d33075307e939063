#include "platform/input/input.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {

constexpr int Index(KeyCode key) { return static_cast<int>(key); }
constexpr KeyCode Offset(KeyCode first, int i) { return static_cast<KeyCode>(Index(first) + i); }
constexpr int kMouseButtonCount = Index(KeyCode::Mouse6) - Index(KeyCode::Mouse0) + 1;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const std::array<std::string, kKeyCodeCount>& KeyNames() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        auto set = [&n](KeyCode k, std::string s) { n[Index(k)] = std::move(s); };
        set(KeyCode::None, "None");
        set(KeyCode::Backspace, "Backspace");
        set(KeyCode::Tab, "Tab");
        set(KeyCode::Return, "Return");
        set(KeyCode::Escape, "Escape");
        set(KeyCode::Space, "Space");
        set(KeyCode::Delete, "Delete");
        set(KeyCode::Insert, "Insert");
        set(KeyCode::Home, "Home");
        set(KeyCode::End, "End");
        set(KeyCode::PageUp, "PageUp");
        set(KeyCode::PageDown, "PageDown");
        set(KeyCode::UpArrow, "UpArrow");
        set(KeyCode::DownArrow, "DownArrow");
        set(KeyCode::RightArrow, "RightArrow");
        set(KeyCode::LeftArrow, "LeftArrow");
        for (int i = 0; i < 10; ++i) {
            set(Offset(KeyCode::Alpha0, i), "Alpha" + std::to_string(i));
            set(Offset(KeyCode::Keypad0, i), "Keypad" + std::to_string(i));
        }
        for (int i = 0; i < 26; ++i) set(Offset(KeyCode::A, i), std::string(1, static_cast<char>('A' + i)));
        for (int i = 0; i < 12; ++i) set(Offset(KeyCode::F1, i), "F" + std::to_string(i + 1));
        set(KeyCode::KeypadEnter, "KeypadEnter");
        set(KeyCode::KeypadPlus, "KeypadPlus");
        set(KeyCode::KeypadMinus, "KeypadMinus");
        set(KeyCode::KeypadMultiply, "KeypadMultiply");
        set(KeyCode::KeypadDivide, "KeypadDivide");
        set(KeyCode::KeypadPeriod, "KeypadPeriod");
        set(KeyCode::Minus, "Minus");
        set(KeyCode::Equals, "Equals");
        set(KeyCode::LeftBracket, "LeftBracket");
        set(KeyCode::RightBracket, "RightBracket");
        set(KeyCode::Semicolon, "Semicolon");
        set(KeyCode::Quote, "Quote");
        set(KeyCode::BackQuote, "BackQuote");
        set(KeyCode::Comma, "Comma");
        set(KeyCode::Period, "Period");
        set(KeyCode::Slash, "Slash");
        set(KeyCode::Backslash, "Backslash");
        set(KeyCode::LeftShift, "LeftShift");
        set(KeyCode::RightShift, "RightShift");
        set(KeyCode::LeftControl, "LeftControl");
        set(KeyCode::RightControl, "RightControl");
        set(KeyCode::LeftAlt, "LeftAlt");
        set(KeyCode::RightAlt, "RightAlt");
        for (int i = 0; i < kMouseButtonCount; ++i) set(Offset(KeyCode::Mouse0, i), "Mouse" + std::to_string(i));
        return n;
    }();
    return names;
}

struct KeyAlias {
    std::string_view name;
    KeyCode key;
};
constexpr KeyAlias kKeyAliases[] = {
    {"Back", KeyCode::Escape},      {"Esc", KeyCode::Escape},        {"Enter", KeyCode::Return},
    {"Left", KeyCode::LeftArrow},   {"Right", KeyCode::RightArrow},  {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow},   {"Shift", KeyCode::LeftShift},   {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl}, {"Alt", KeyCode::LeftAlt},
};

enum class AxisSource { Keys, MouseX, MouseY };
struct AxisDef {
    std::string_view name;
    AxisSource source;
    std::array<KeyCode, 2> negative;
    std::array<KeyCode, 2> positive;
    bool smoothed;
};
constexpr KeyCode kNone = KeyCode::None;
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

bool AnyOf(const std::array<KeyCode, 2>& keys, const std::array<bool, kKeyCodeCount>& state) {
    return std::any_of(keys.begin(), keys.end(), [&](KeyCode k) { return k != KeyCode::None && state[Index(k)]; });
}

RawInputEvent Make(RawInputEvent::Kind kind) {
    RawInputEvent e;
    e.kind = kind;
    return e;
}
RawInputEvent MakeFinger(RawInputEvent::Kind kind, int fingerId, Vector2 topLeft) {
    RawInputEvent e = Make(kind);
    e.fingerId = fingerId;
    e.position = topLeft;
    return e;
}
RawInputEvent MakeButton(RawInputEvent::Kind kind, int button, Vector2 topLeft) {
    RawInputEvent e = Make(kind);
    e.button = button;
    e.position = topLeft;
    return e;
}
RawInputEvent MakeKey(RawInputEvent::Kind kind, KeyCode key) {
    RawInputEvent e = Make(kind);
    e.key = key;
    return e;
}

}  // namespace

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    const auto& names = KeyNames();
    // "None" names no key a script could press.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (EqualsIgnoreCase(names[i], name)) return static_cast<KeyCode>(i);
    for (const KeyAlias& a : kKeyAliases)
        if (EqualsIgnoreCase(a.name, name)) return a.key;
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return Offset(KeyCode::Alpha0, name[0] - '0');
    return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
    int i = Index(key);
    return KeyNames()[i >= 0 && i < kKeyCodeCount ? i : 0];
}

// ---------------------------------------------------------------- raw events

RawInputEvent RawInputEvent::FingerDown(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerDown, fingerId, topLeft);
}
RawInputEvent RawInputEvent::FingerMove(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerMove, fingerId, topLeft);
}
RawInputEvent RawInputEvent::FingerUp(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerUp, fingerId, topLeft);
}
RawInputEvent RawInputEvent::FingerCancel(int fingerId, Vector2 topLeft) {
    return MakeFinger(Kind::FingerCancel, fingerId, topLeft);
}
RawInputEvent RawInputEvent::MouseMove(Vector2 topLeft) {
    RawInputEvent e = Make(Kind::MouseMove);
    e.position = topLeft;
    return e;
}
RawInputEvent RawInputEvent::MouseButtonDown(int button, Vector2 topLeft) {
    return MakeButton(Kind::MouseButtonDown, button, topLeft);
}
RawInputEvent RawInputEvent::MouseButtonUp(int button, Vector2 topLeft) {
    return MakeButton(Kind::MouseButtonUp, button, topLeft);
}
RawInputEvent RawInputEvent::KeyDown(KeyCode key) { return MakeKey(Kind::KeyDown, key); }
RawInputEvent RawInputEvent::KeyUp(KeyCode key) { return MakeKey(Kind::KeyUp, key); }
RawInputEvent RawInputEvent::Acceleration(Vector3 g) {
    RawInputEvent e = Make(Kind::Acceleration);
    e.acceleration = g;
    return e;
}
RawInputEvent RawInputEvent::ScreenSize(int width, int height) {
    RawInputEvent e = Make(Kind::ScreenSize);
    e.width = width;
    e.height = height;
    return e;
}
RawInputEvent RawInputEvent::ReleaseAll() { return Make(Kind::ReleaseAll); }

// ---------------------------------------------------------------- state

InputState::InputState() : axisValues_(kAxisCount, 0.0f) {}

void InputState::Push(const RawInputEvent& event) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(event);
}

size_t InputState::PendingEventCount() const {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return queue_.size();
}

void InputState::SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void InputState::BeginFrame(float deltaSeconds) {
    time_ += deltaSeconds;
    frameDelta_ = deltaSeconds;

    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    if (mouseFinger_ && mouseFinger_->ended) mouseFinger_.reset();
    auto carry = [](Finger& f) {
        f.previous = f.position;
        f.began = false;
    };
    for (Finger& f : fingers_) carry(f);
    if (mouseFinger_) carry(*mouseFinger_);
    pressed_.fill(false);
    released_.fill(false);
    changed_.fill(false);
    previousMouse_ = mouse_;
    cancelMouseTouch_ = false;

    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        while (!queue_.empty() && Apply(queue_.front())) queue_.pop_front();
    }

    UpdateMouseTouch();
    BuildTouches();
    UpdateAxes(deltaSeconds);
}

bool InputState::Apply(const RawInputEvent& e) {
    using Kind = RawInputEvent::Kind;
    switch (e.kind) {
    case Kind::FingerDown:
        return ApplyFingerDown(e.fingerId, FromWindow(e.position));
    case Kind::FingerMove:
        return ApplyFingerMove(e.fingerId, FromWindow(e.position));
    case Kind::FingerUp:
        return ApplyFingerEnd(e.fingerId, FromWindow(e.position), TouchPhase::Ended);
    case Kind::FingerCancel:
        return ApplyFingerEnd(e.fingerId, FromWindow(e.position), TouchPhase::Canceled);
    case Kind::MouseMove:
        SetMouse(FromWindow(e.position));
        return true;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp:
        if (e.button >= 0 && e.button < kMouseButtonCount &&
            !ApplyKey(Index(KeyCode::Mouse0) + e.button, e.kind == Kind::MouseButtonDown))
            return false;
        SetMouse(FromWindow(e.position));
        return true;
    case Kind::KeyDown:
    case Kind::KeyUp: {
        int key = Index(e.key);
        if (key <= 0 || key >= kKeyCodeCount) return true;
        return ApplyKey(key, e.kind == Kind::KeyDown);
    }
    case Kind::Acceleration:
        acceleration_ = e.acceleration;
        return true;
    case Kind::ScreenSize:
        SetScreenSize(e.width, e.height);
        return true;
    case Kind::ReleaseAll:
        return ApplyReleaseAll();
    }
    return true;
}

InputState::Finger* InputState::FindFinger(int id) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

bool InputState::ApplyFingerDown(int id, Vector2 position) {
    sawRealTouch_ = true;
    if (Finger* f = FindFinger(id)) {
        // The lift of this finger is shown this frame; its next press belongs to the next one.
        if (f->ended) return false;
        return ApplyFingerMove(id, position);
    }
    Finger f;
    f.id = id;
    StartFinger(f, position);
    fingers_.push_back(f);
    return true;
}

bool InputState::ApplyFingerMove(int id, Vector2 position) {
    Finger* f = FindFinger(id);
    if (!f || f->ended) return true;
    // Began reports where the finger landed; movement after it shows next frame as Moved.
    if (f->began) return f->position == position;
    f->position = position;
    return true;
}

bool InputState::ApplyFingerEnd(int id, Vector2 position, TouchPhase phase) {
    Finger* f = FindFinger(id);
    if (!f || f->ended) return true;
    if (f->began) return false;
    f->position = position;
    EndFinger(*f, phase);
    return true;
}

bool InputState::ApplyKey(int key, bool down) {
    if (held_[key] == down) return true;
    if (changed_[key]) return false;
    held_[key] = down;
    (down ? pressed_ : released_)[key] = true;
    changed_[key] = true;
    return true;
}

bool InputState::ApplyReleaseAll() {
    // All or nothing: a finger or key that changed this frame keeps the release for the next.
    for (const Finger& f : fingers_)
        if (!f.ended && f.began) return false;
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (held_[k] && changed_[k]) return false;
    for (Finger& f : fingers_)
        if (!f.ended) EndFinger(f, TouchPhase::Canceled);
    for (int k = 0; k < kKeyCodeCount; ++k)
        if (held_[k]) ApplyKey(k, false);
    cancelMouseTouch_ = true;
    return true;
}

void InputState::SetMouse(Vector2 position) {
    // The first position ever reported is where the mouse is, not how far it moved.
    if (!mouseKnown_) {
        previousMouse_ = position;
        mouseKnown_ = true;
    }
    mouse_ = position;
}

void InputState::StartFinger(Finger& finger, Vector2 position) {
    finger.position = position;
    finger.previous = position;
    finger.began = true;
    bool quick = time_ - lastTapTime_ <= kTapInterval && Vector2::Distance(position, lastTapPosition_) <= kTapRadius;
    finger.tapCount = quick ? lastTapCount_ + 1 : 1;
}

void InputState::EndFinger(Finger& finger, TouchPhase phase) {
    finger.ended = true;
    finger.endPhase = phase;
    if (phase == TouchPhase::Ended && !finger.suppressed) {
        lastTapTime_ = time_;
        lastTapPosition_ = finger.position;
        lastTapCount_ = finger.tapCount;
    }
}

void InputState::UpdateMouseTouch() {
    bool realFingers = !fingers_.empty();
    if (mouseFinger_) {
        Finger& m = *mouseFinger_;
        m.position = mouse_;
        if (realFingers || cancelMouseTouch_)
            EndFinger(m, TouchPhase::Canceled);
        else if (!held_[Index(KeyCode::Mouse0)])
            EndFinger(m, TouchPhase::Ended);
    } else if (mouseActsAsTouch_ && !realFingers && pressed_[Index(KeyCode::Mouse0)]) {
        Finger m;
        m.id = 0;
        StartFinger(m, mouse_);
        mouseFinger_ = m;
    }
}

Touch InputState::MakeTouch(const Finger& f) const {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.tapCount = f.tapCount;
    if (f.began) {
        t.phase = TouchPhase::Began;
        return t;
    }
    t.deltaPosition = f.position - f.previous;
    t.deltaTime = frameDelta_;
    if (f.ended)
        t.phase = f.endPhase;
    else
        t.phase = f.position == f.previous ? TouchPhase::Stationary : TouchPhase::Moved;
    return t;
}

void InputState::BuildTouches() {
    touches_.clear();
    if (mouseFinger_) touches_.push_back(MakeTouch(*mouseFinger_));
    bool reported = false;
    for (Finger& f : fingers_) {
        if (f.suppressed) continue;
        if (!multiTouch_) {
            // A finger that lands while another is shown, or is down when multi-touch is
            // turned off, stays hidden for its whole press.
            if (reported) {
                f.suppressed = true;
                continue;
            }
            reported = true;
        }
        touches_.push_back(MakeTouch(f));
    }
}

Touch InputState::GetTouch(int index) const {
    assert(index >= 0 && index < TouchCount() && "touch index out of range");
    if (index < 0 || index >= TouchCount()) return {};
    return touches_[static_cast<size_t>(index)];
}

// ---------------------------------------------------------------- mouse and keys

bool InputState::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && held_[Index(KeyCode::Mouse0) + button];
}
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && pressed_[Index(KeyCode::Mouse0) + button];
}
bool InputState::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && released_[Index(KeyCode::Mouse0) + button];
}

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
bool InputState::AnyKey() const { return std::find(held_.begin(), held_.end(), true) != held_.end(); }
bool InputState::AnyKeyDown() const { return std::find(pressed_.begin(), pressed_.end(), true) != pressed_.end(); }

// ---------------------------------------------------------------- axes and buttons

int InputState::FindAxis(std::string_view name) const {
    for (int i = 0; i < kAxisCount; ++i)
        if (kAxes[i].name == name) return i;
    if (reportedNames_.insert(std::string(name)).second)
        Debug::LogError("Input: no axis or button is named '" + std::string(name) + "'");
    return -1;
}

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

bool InputState::AnyOfAxisKeys(int axis, const std::array<bool, kKeyCodeCount>& keys) const {
    return AnyOf(kAxes[axis].positive, keys) || AnyOf(kAxes[axis].negative, keys);
}

void InputState::UpdateAxes(float deltaSeconds) {
    for (int i = 0; i < kAxisCount; ++i) {
        if (!kAxes[i].smoothed) continue;
        float raw = RawValue(i);
        float& value = axisValues_[static_cast<size_t>(i)];
        if (raw != 0.0f && value != 0.0f && (raw > 0.0f) != (value > 0.0f)) value = 0.0f;
        value = Mathf::MoveTowards(value, raw, kAxisSpeed * deltaSeconds);
    }
}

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
bool InputState::GetButtonDown(std::string_view name) const {
    int i = FindAxis(name);
    return i >= 0 && AnyOfAxisKeys(i, pressed_);
}
bool InputState::GetButtonUp(std::string_view name) const {
    int i = FindAxis(name);
    return i >= 0 && AnyOfAxisKeys(i, released_);
}

// ---------------------------------------------------------------- module

void InputModule::OnFrameStart() {
    Engine* engine = Engine::TryCurrent();
    state_.BeginFrame(engine ? engine->GetClock().unscaledDeltaTime : 0.0f);
}

void InputModule::OnApplicationPause(bool paused) {
    if (paused) state_.Push(RawInputEvent::ReleaseAll());
}

// ---------------------------------------------------------------- facades

namespace {
InputState* CurrentState() {
    Engine* engine = Engine::TryCurrent();
    InputModule* module = engine ? engine->GetModule<InputModule>() : nullptr;
    return module ? &module->State() : nullptr;
}
const InputState& ReadState() {
    static const InputState idle;
    const InputState* s = CurrentState();
    return s ? *s : idle;
}
}  // namespace

int Input::TouchCount() { return ReadState().TouchCount(); }
Touch Input::GetTouch(int index) { return ReadState().GetTouch(index); }
const std::vector<Touch>& Input::Touches() { return ReadState().Touches(); }
bool Input::MultiTouchEnabled() { return ReadState().MultiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool enabled) {
    if (InputState* s = CurrentState()) s->SetMultiTouchEnabled(enabled);
}
bool Input::TouchSupported() { return ReadState().TouchSupported(); }
Vector3 Input::MousePosition() { return ReadState().MousePosition(); }
bool Input::GetMouseButton(int button) { return ReadState().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return ReadState().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return ReadState().GetMouseButtonUp(button); }
bool Input::GetKey(KeyCode key) { return ReadState().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return ReadState().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return ReadState().GetKeyUp(key); }
bool Input::AnyKey() { return ReadState().AnyKey(); }
bool Input::AnyKeyDown() { return ReadState().AnyKeyDown(); }
float Input::GetAxis(std::string_view name) { return ReadState().GetAxis(name); }
float Input::GetAxisRaw(std::string_view name) { return ReadState().GetAxisRaw(name); }
bool Input::GetButton(std::string_view name) { return ReadState().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return ReadState().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return ReadState().GetButtonUp(name); }
Vector3 Input::Acceleration() { return ReadState().Acceleration(); }

int Screen::Width() { return ReadState().ScreenWidth(); }
int Screen::Height() { return ReadState().ScreenHeight(); }
float Screen::Dpi() { return ReadState().Dpi(); }

// ---------------------------------------------------------------- scripted input

namespace {
Vector2* FindScripted(std::vector<std::pair<int, Vector2>>& fingers, int id) {
    for (auto& [fid, pos] : fingers)
        if (fid == id) return &pos;
    return nullptr;
}
}  // namespace

void ScriptedInput::TouchDown(float x, float y, int finger) {
    if (Vector2* p = FindScripted(fingers_, finger))
        *p = {x, y};
    else
        fingers_.push_back({finger, {x, y}});
    state_->Push(RawInputEvent::FingerDown(finger, {x, y}));
}

void ScriptedInput::TouchMove(float x, float y, int finger) {
    if (Vector2* p = FindScripted(fingers_, finger)) *p = {x, y};
    state_->Push(RawInputEvent::FingerMove(finger, {x, y}));
}

void ScriptedInput::TouchUp(int finger) {
    Vector2* p = FindScripted(fingers_, finger);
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

void ScriptedInput::Tap(float x, float y, int finger) {
    TouchDown(x, y, finger);
    TouchUp(finger);
}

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

void ScriptedInput::MouseButton(int button, bool down) {
    state_->Push(down ? RawInputEvent::MouseButtonDown(button, mouse_) : RawInputEvent::MouseButtonUp(button, mouse_));
}

void ScriptedInput::Accelerate(Vector3 g) { state_->Push(RawInputEvent::Acceleration(g)); }

void ScriptedInput::ReleaseAll() {
    fingers_.clear();
    state_->Push(RawInputEvent::ReleaseAll());
}

}  // namespace engine
