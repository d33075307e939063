// The input module's frame start, and the static faces game code reads (Input, Screen).

#include "platform/input/input_internal.h"

namespace engine {

// Uses unscaled time, so axis smoothing and tap timing keep running while the time scale is 0.
// Without a current engine the frame still begins, with a delta of zero.
void InputModule::OnFrameStart() {
    Engine* engine = Engine::TryCurrent();
    state_.BeginFrame(engine ? engine->GetClock().unscaledDeltaTime : 0.0f);
}

void InputModule::OnApplicationPause(bool paused) {
    // Queued like a backend event, so the release shows at a later frame start, not within the
    // current frame. Resuming pushes nothing.
    if (paused) state_.Push(RawInputEvent::ReleaseAll());
}

namespace {
// Looked up on every call, so a change of current engine takes effect at once. Null when there is
// no engine or it has no input module.
InputState* CurrentState() {
    Engine* engine = Engine::TryCurrent();
    InputModule* module = engine ? engine->GetModule<InputModule>() : nullptr;
    return module ? &module->State() : nullptr;
}
// The fallback is static because Touches() hands out a reference into it, which must outlive the
// call. It is const, so the shared idle state keeps its defaults.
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
    // Writes go to the real state only. With no module the setting is dropped, and
    // MultiTouchEnabled() keeps reading its default of true.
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

// With no input module these read the defaults of a fresh state: 1280 x 720 at 96 dots per inch.
int Screen::Width() { return ReadState().ScreenWidth(); }
int Screen::Height() { return ReadState().ScreenHeight(); }
float Screen::Dpi() { return ReadState().Dpi(); }

}  // namespace engine
