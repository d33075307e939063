#pragma once
// Touches, mouse, keys, named axes and buttons, device tilt and the screen size.
//
// Coordinates: backends report window pixels from the TOP-left, as windowing systems do;
// everything this module hands out is in pixels from the BOTTOM-left, the engine's screen
// convention. The only conversion is y' = screenHeight - y, applied when a queued event is
// turned into frame state, with the screen height in force at that point of the queue.
//
// Backends push raw events at any time (from any thread); the input module turns the queue
// into the state of a frame at frame start, so the whole frame reads one consistent state.

#include <array>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen this frame.
struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels from the bottom-left
    Vector2 deltaPosition;  // movement since the previous frame; zero when Began
    float deltaTime = 0;    // real seconds since the previous frame; zero when Began
    int tapCount = 1;       // quick taps at one spot count up: 1, 2, 3...
    TouchPhase phase = TouchPhase::Began;
};

// Keys and mouse buttons. A phone's back key arrives as Escape.
enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, BackQuote, Comma, Period, Slash, Backslash,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};
inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Mouse6) + 1;

// A key by name for scripts, case-insensitive: the enum names ("Escape", "LeftArrow", "Alpha1",
// "F5") and the short forms "Back"/"Esc", "Enter", "Left"/"Right"/"Up"/"Down", "0".."9",
// "Shift", "Ctrl"/"Control", "Alt". Nothing for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);
// The enum name of a key ("LeftArrow"); "None" for anything out of range.
std::string_view KeyCodeName(KeyCode key);

// One event from a backend. Positions are window pixels from the top-left.
struct RawInputEvent {
    enum class Kind {
        FingerDown, FingerMove, FingerUp, FingerCancel,
        MouseMove, MouseButtonDown, MouseButtonUp,
        KeyDown, KeyUp,
        Acceleration,
        ScreenSize,
        // Lifts every finger (as Canceled) and releases every key and button: focus lost, pause.
        ReleaseAll,
    };
    Kind kind = Kind::MouseMove;
    int fingerId = 0;
    int button = 0;  // 0 left, 1 right, 2 middle, up to 6
    KeyCode key = KeyCode::None;
    Vector2 position;
    Vector3 acceleration;  // in g, see InputState::Acceleration
    int width = 0, height = 0;

    static RawInputEvent FingerDown(int fingerId, Vector2 topLeft);
    static RawInputEvent FingerMove(int fingerId, Vector2 topLeft);
    static RawInputEvent FingerUp(int fingerId, Vector2 topLeft);
    static RawInputEvent FingerCancel(int fingerId, Vector2 topLeft);
    static RawInputEvent MouseMove(Vector2 topLeft);
    static RawInputEvent MouseButtonDown(int button, Vector2 topLeft);
    static RawInputEvent MouseButtonUp(int button, Vector2 topLeft);
    static RawInputEvent KeyDown(KeyCode key);
    static RawInputEvent KeyUp(KeyCode key);
    static RawInputEvent Acceleration(Vector3 g);
    static RawInputEvent ScreenSize(int width, int height);
    static RawInputEvent ReleaseAll();
};

// The input of one engine: the queue of raw events and the state of the current frame.
// Usable on its own (tests drive BeginFrame by hand); InputModule plugs it into the frame.
//
// Each frame start applies queued events in order. An event that would undo a change this
// frame already made to the same finger, key or button (down then up, down then move) waits,
// with everything after it, for the next frame: every press is seen, nothing is reordered.
//
// Where no real finger is present, mouse button 0 acts as finger 0 (Began on press,
// Moved/Stationary while held, Ended on release), so code that reads only touches works with
// a mouse. A real finger ends such a mouse touch (as Canceled) and no mouse touch starts
// while real fingers are down. Backends must not also send their own finger-made mouse events.
class InputState {
public:
    // Quick taps: a finger that lands within this time of the last tap's release, this close to it.
    static constexpr float kTapInterval = 0.5f;
    static constexpr float kTapRadius = 40.0f;
    // "Mouse X"/"Mouse Y" are the mouse movement of the frame in pixels times this.
    static constexpr float kMouseAxisScale = 0.1f;
    // "Horizontal"/"Vertical" move toward their raw value at this many units per second.
    static constexpr float kAxisSpeed = 3.0f;

    InputState();

    // Thread-safe: backends may push at any time.
    void Push(const RawInputEvent& event);
    // Turns queued events into this frame's state; deltaSeconds is the real time since the
    // previous frame (it drives axis smoothing, tap timing and Touch::deltaTime).
    void BeginFrame(float deltaSeconds);
    // Events waiting for a later frame.
    size_t PendingEventCount() const;

    // ---- touches ----
    // In the order the fingers went down; valid until the next frame starts.
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int index) const;
    // Off: only one finger at a time is reported; fingers that land while it is down are
    // ignored for their whole life. Takes effect at the next frame start.
    bool MultiTouchEnabled() const { return multiTouch_; }
    void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
    bool TouchSupported() const { return touchSupported_ || sawRealTouch_; }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }
    bool MouseActsAsTouch() const { return mouseActsAsTouch_; }
    void SetMouseActsAsTouch(bool enabled) { mouseActsAsTouch_ = enabled; }

    // ---- mouse and keys ----
    // Pixels from the bottom-left, z = 0.
    Vector3 MousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    // Movement since the previous frame (the first report of a position is not a movement).
    Vector2 MouseDelta() const { return mouse_ - previousMouse_; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(KeyCode key) const;
    // True on exactly the frame the key went down (or up).
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // Any key or mouse button held / pressed this frame.
    bool AnyKey() const;
    bool AnyKeyDown() const;

    // ---- named axes and buttons ----
    // Axes: "Horizontal" (A/D, Left/Right arrows), "Vertical" (S/W, Down/Up arrows), "Mouse X",
    // "Mouse Y". Buttons: "Jump" (Space), "Fire1" (Mouse0, LeftControl), "Fire2" (Mouse1,
    // LeftAlt), "Fire3" (Mouse2, LeftShift), "Submit" (Return, KeypadEnter), "Cancel" (Escape).
    // A button read as an axis is 0 or 1; an axis read as a button is held while any of its
    // keys is. Names are case-sensitive; an unknown one reads 0/false and logs one error line.
    //
    // GetAxis smooths "Horizontal"/"Vertical" toward the raw -1/0/1 at kAxisSpeed per second
    // and, when the direction reverses, first snaps to 0 (then moves on in the same frame).
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // ---- device and screen ----
    // Gravity as the device feels it, in g, in device axes (+x right, +y up the screen, +z out
    // of the screen toward the viewer): lying flat face up reads (0, 0, -1), held upright in
    // portrait (0, -1, 0). Devices without a sensor keep reading (0, 0, -1): no tilt.
    Vector3 Acceleration() const { return acceleration_; }
    // Pixels; 1280 x 720 until the app or a backend reports the real size.
    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }
    // Applies at once, ahead of queued events (for setup); backends push ScreenSize events instead.
    void SetScreenSize(int width, int height);
    // Dots per inch of the display; 96 until reported.
    float Dpi() const { return dpi_; }
    void SetDpi(float dpi) { dpi_ = dpi; }

private:
    struct Finger {
        int id = 0;
        Vector2 position;
        Vector2 previous;  // position at the previous frame
        bool began = false;
        bool ended = false;
        TouchPhase endPhase = TouchPhase::Ended;
        bool suppressed = false;
        int tapCount = 1;
    };
    bool Apply(const RawInputEvent& event);
    bool ApplyFingerDown(int id, Vector2 position);
    bool ApplyFingerMove(int id, Vector2 position);
    bool ApplyFingerEnd(int id, Vector2 position, TouchPhase phase);
    bool ApplyKey(int key, bool down);
    bool ApplyReleaseAll();
    void SetMouse(Vector2 position);
    Finger* FindFinger(int id);
    void StartFinger(Finger& finger, Vector2 position);
    void EndFinger(Finger& finger, TouchPhase phase);
    void UpdateMouseTouch();
    void BuildTouches();
    void UpdateAxes(float deltaSeconds);
    Vector2 FromWindow(Vector2 topLeft) const { return {topLeft.x, static_cast<float>(height_) - topLeft.y}; }
    Touch MakeTouch(const Finger& finger) const;
    // Index into the axis table, or -1 (logging the name once).
    int FindAxis(std::string_view name) const;
    float RawValue(int axis) const;
    bool AnyOfAxisKeys(int axis, const std::array<bool, kKeyCodeCount>& keys) const;

    mutable std::mutex queueMutex_;
    std::deque<RawInputEvent> queue_;

    std::vector<Finger> fingers_;  // real fingers, in the order they went down
    std::optional<Finger> mouseFinger_;
    std::vector<Touch> touches_;
    bool multiTouch_ = true;
    bool touchSupported_ = false;
    bool sawRealTouch_ = false;
    bool mouseActsAsTouch_ = true;
    bool cancelMouseTouch_ = false;  // a release-all this frame ends the mouse touch as Canceled

    double time_ = 0;
    float frameDelta_ = 0;
    double lastTapTime_ = -1e9;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;

    Vector2 mouse_;
    Vector2 previousMouse_;
    bool mouseKnown_ = false;
    std::array<bool, kKeyCodeCount> held_{};
    std::array<bool, kKeyCodeCount> pressed_{};
    std::array<bool, kKeyCodeCount> released_{};
    std::array<bool, kKeyCodeCount> changed_{};

    std::vector<float> axisValues_;
    mutable std::unordered_set<std::string> reportedNames_;

    Vector3 acceleration_{0, 0, -1};
    int width_ = 1280;
    int height_ = 720;
    float dpi_ = 96;
};

// The engine module: owns the input state and advances it at each frame start with the
// engine's real frame time. Add one per engine: engine.AddModule<InputModule>().
class InputModule : public EngineModule {
public:
    void Push(const RawInputEvent& event) { state_.Push(event); }
    void SetSize(int width, int height) { state_.SetScreenSize(width, height); }
    void SetDpi(float dpi) { state_.SetDpi(dpi); }
    void SetTouchSupported(bool supported) { state_.SetTouchSupported(supported); }
    InputState& State() { return state_; }
    const InputState& State() const { return state_; }

    void OnFrameStart() override;
    // Going to the background lifts every finger and key, as a phone does.
    void OnApplicationPause(bool paused) override;

private:
    InputState state_;
};

// What game code reads: the input of the current engine. With no engine or no input module
// everything reads as idle.
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static bool TouchSupported();
    static Vector3 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool AnyKey();
    static bool AnyKeyDown();
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static Vector3 Acceleration();
};

// The screen of the current engine, in pixels.
class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
};

// Feeds input as a user would, for tests and the headless runner. Positions are pixels from
// the top-left, like a backend's; each call queues events for the next frame start.
class ScriptedInput {
public:
    explicit ScriptedInput(InputState& state) : state_(&state) {}
    explicit ScriptedInput(InputModule& module) : state_(&module.State()) {}

    void TouchDown(float x, float y, int finger = 0);
    void TouchMove(float x, float y, int finger = 0);
    void TouchUp(int finger = 0);
    void TouchCancel(int finger = 0);
    // Down and up: Began on the next frame, Ended on the one after.
    void Tap(float x, float y, int finger = 0);
    // Pressed on the next frame, released on the one after.
    void Key(KeyCode key);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void MouseMove(float x, float y);
    void MouseButton(int button, bool down);
    void Accelerate(Vector3 g);
    // As when the window loses focus: every finger Canceled, every key released.
    void ReleaseAll();

private:
    InputState* state_;
    std::vector<std::pair<int, Vector2>> fingers_;  // last position of each finger
    Vector2 mouse_;
};

}  // namespace engine
