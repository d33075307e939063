#pragma once
// A headless engine with the UI types registered and helpers that build interface objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "ui_rects.h"

namespace ui_testing {

using namespace engine;

// Handlers that scenes bind buttons, toggles and scroll bars to; each call is noted.
class Handlers : public Component {
public:
    std::vector<std::string> calls;
    void OnClickPlay() { calls.push_back("Play"); }
    void OnClickLevel(int level) { calls.push_back("Level " + std::to_string(level)); }
    void OnClickName(std::string name) { calls.push_back("Name " + name); }
    void OnSound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
    void OnScroll(float v) { calls.push_back("Scroll " + std::to_string(v)); }
    static void Reflect(TypeBuilder<Handlers>& t) {
        t.Method("OnClickPlay", &Handlers::OnClickPlay)
            .Method("OnClickLevel", &Handlers::OnClickLevel)
            .Method("OnClickName", &Handlers::OnClickName)
            .Method("OnSound", &Handlers::OnSound)
            .Method("OnScroll", &Handlers::OnScroll);
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterUiTypes();
        TypeRegistry::Register<Handlers>("Handlers");
        ui.SetScreenSize(1280, 800);
    }

    // A screen-space canvas; with a reference width it scales to the screen width.
    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0, float referenceWidth = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        if (referenceWidth > 0) {
            auto* s = go->AddComponent<CanvasScaler>();
            s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
            s->referenceResolution = {referenceWidth, referenceWidth * 0.625f};
            s->matchWidthOrHeight = 0;
        }
        return go;
    }

    // A rect whose bottom-left corner sits at (x, y) of its parent's bottom-left corner.
    static GameObject* MakeRect(const std::string& name, GameObject* parent, UiRect r) {
        return testing_support::PlaceRect(name, parent, r);
    }
    static GameObject* MakeImage(const std::string& name, GameObject* parent, UiRect r) {
        GameObject* go = MakeRect(name, parent, r);
        go->AddComponent<Image>();
        return go;
    }
    // A button with its image, counting its clicks in clicks[name].
    Button* MakeButton(const std::string& name, GameObject* parent, UiRect r) {
        GameObject* go = MakeImage(name, parent, r);
        auto* b = go->AddComponent<Button>();
        b->onClick.Add([this, name] { clicked.push_back(name); });
        return b;
    }

    void Tap(Vector2 p, int pointer = 0) {
        ui.PointerDown(pointer, p);
        ui.PointerUp(pointer, p);
    }
    std::string TopPath(Vector2 p) const {
        auto hits = ui.RaycastAll(p);
        return hits.empty() ? "" : hits.front().gameObject->Path();
    }

    Engine engine;
    UiModule& ui = UiModule::For(engine);
    std::vector<std::string> clicked;
};

inline void ExpectRectNear(const UiRect& got, const UiRect& want, const std::string& what) {
    const float tol = 1e-3f;
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.width, want.width, tol) << what;
    EXPECT_NEAR(got.height, want.height, tol) << what;
}

}  // namespace ui_testing
