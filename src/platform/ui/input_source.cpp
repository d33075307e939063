// The pointer source that reads the engine's input: touches (the mouse arrives as finger 0)
// become presses, moves and releases, and the screen size is the input's.

#include "platform/input/input.h"
#include "platform/ui/detail/layout.h"

namespace engine {

namespace {

class InputPointerSource final : public UiPointerSource {
public:
    explicit InputPointerSource(InputModule& input) : input_(input) {}

    void Poll(UiModule& ui) override {
        // Copied: a click handler may change what the input reports.
        const std::vector<Touch> touches = input_.State().Touches();
        for (const Touch& t : touches) {
            switch (t.phase) {
                case TouchPhase::Began: ui.PointerDown(t.fingerId, t.position); break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary: ui.PointerMove(t.fingerId, t.position); break;
                case TouchPhase::Ended: ui.PointerUp(t.fingerId, t.position); break;
                case TouchPhase::Canceled: ui.PointerCancel(t.fingerId); break;
            }
        }
    }

    std::optional<Vector2> PointerPosition(int pointerId) const override {
        for (const Touch& t : input_.State().Touches())
            if (t.fingerId == pointerId) return t.position;
        return std::nullopt;
    }

    std::vector<Vector2> CurrentPointers() const override {
        std::vector<Vector2> out;
        for (const Touch& t : input_.State().Touches()) out.push_back(t.position);
        return out;
    }

    std::optional<std::array<int, 2>> ScreenSize() const override {
        return std::array<int, 2>{input_.State().ScreenWidth(), input_.State().ScreenHeight()};
    }

private:
    InputModule& input_;
};

}  // namespace

namespace detail {
std::unique_ptr<UiPointerSource> MakeInputPointerSource(Engine& engine) {
    InputModule* input = engine.GetModule<InputModule>();
    if (!input) return nullptr;
    return std::make_unique<InputPointerSource>(*input);
}
}  // namespace detail

}  // namespace engine
