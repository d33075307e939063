// SDL's events as the engine's input. SDL's numbers are written out here (the test does not
// include SDL): keycodes are the character for printable keys and scancode | 1 << 30 else.

#include <gtest/gtest.h>

#include "platform/window/detail/sdl_input.h"

namespace {

using namespace engine;
using engine::detail::ButtonFromSdl;
using engine::detail::KeyFromSdl;
using engine::detail::SdlInputMapper;
using Kind = RawInputEvent::Kind;

constexpr int32_t Scancode(int s) { return s | 1 << 30; }

TEST(SdlInput, KeysMapToTheEngineKeys) {
    const std::pair<int32_t, KeyCode> cases[] = {
        {'a', KeyCode::A},
        {'z', KeyCode::Z},
        {'0', KeyCode::Alpha0},
        {'7', KeyCode::Alpha7},
        {27, KeyCode::Escape},
        {Scancode(270), KeyCode::Escape},  // the phone's back key
        {'\r', KeyCode::Return},
        {' ', KeyCode::Space},
        {Scancode(80), KeyCode::LeftArrow},
        {Scancode(82), KeyCode::UpArrow},
        {Scancode(58), KeyCode::F1},
        {Scancode(69), KeyCode::F12},
        {Scancode(93), KeyCode::Keypad5},
        {Scancode(98), KeyCode::Keypad0},
        {Scancode(225), KeyCode::LeftShift},
        {Scancode(224), KeyCode::LeftControl},
        {Scancode(300), KeyCode::None},
    };
    for (const auto& [sdl, key] : cases) EXPECT_EQ(KeyFromSdl(sdl), key) << sdl;
}

TEST(SdlInput, ButtonsAndKeyRepeats) {
    EXPECT_EQ(ButtonFromSdl(1), 0);  // left
    EXPECT_EQ(ButtonFromSdl(3), 1);  // right
    EXPECT_EQ(ButtonFromSdl(2), 2);  // middle
    EXPECT_EQ(ButtonFromSdl(9), -1);
    SdlInputMapper m;
    auto down = m.Key('w', true, false);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::KeyDown);
    EXPECT_EQ(down->key, KeyCode::W);
    EXPECT_FALSE(m.Key('w', true, true)) << "a held key's repeats are not presses";
    EXPECT_EQ(m.Key('w', false, false)->kind, Kind::KeyUp);
    EXPECT_FALSE(m.Key(Scancode(300), true, false));
}

TEST(SdlInput, MousePositionsScaleToDrawablePixelsAndTouchCopiesAreDropped) {
    SdlInputMapper m;
    m.SetSizes(640, 400, 1280, 800);  // a high-DPI window: two pixels a point
    auto move = m.MouseMotion(false, 100, 50);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->kind, Kind::MouseMove);
    EXPECT_EQ(move->position, (Vector2{200, 100}));
    auto press = m.MouseButton(false, 3, true, 10, 20);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->kind, Kind::MouseButtonDown);
    EXPECT_EQ(press->button, 1);
    EXPECT_EQ(press->position, (Vector2{20, 40}));
    EXPECT_FALSE(m.MouseMotion(true, 100, 50));
    EXPECT_FALSE(m.MouseButton(true, 1, true, 100, 50));
    EXPECT_FALSE(m.MouseButton(false, 9, true, 100, 50));
}

TEST(SdlInput, FingersGetSmallReusedNumbers) {
    SdlInputMapper m;
    m.SetSizes(640, 400, 1280, 800);
    const int64_t touch = 77;
    auto a = m.Finger(touch, 900001, SdlInputMapper::FingerPhase::Down, 0.5f, 0.25f);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, Kind::FingerDown);
    EXPECT_EQ(a->fingerId, 0);
    EXPECT_EQ(a->position, (Vector2{640, 200}));  // normalized, times the drawable
    auto b = m.Finger(touch, 123456789012, SdlInputMapper::FingerPhase::Down, 0.1f, 0.1f);
    EXPECT_EQ(b->fingerId, 1);
    EXPECT_EQ(m.Finger(touch, 900001, SdlInputMapper::FingerPhase::Move, 0.6f, 0.25f)->fingerId, 0);
    auto up = m.Finger(touch, 900001, SdlInputMapper::FingerPhase::Up, 0.6f, 0.25f);
    EXPECT_EQ(up->kind, Kind::FingerUp);
    EXPECT_EQ(up->fingerId, 0);
    // The freed number goes to the next finger; a finger never seen going down is ignored.
    EXPECT_EQ(m.Finger(touch, 5, SdlInputMapper::FingerPhase::Down, 0, 0)->fingerId, 0);
    EXPECT_FALSE(m.Finger(touch, 6, SdlInputMapper::FingerPhase::Move, 0, 0));
    EXPECT_EQ(m.FingersDown(), 2);
    m.ForgetFingers();
    EXPECT_EQ(m.FingersDown(), 0);
}

TEST(SdlInput, MappedEventsDriveTheInputState) {
    // The whole path a window takes: a finger on a high-DPI screen ends up in engine pixels
    // from the bottom-left.
    SdlInputMapper m;
    m.SetSizes(640, 400, 1280, 800);
    InputState input;
    input.SetScreenSize(1280, 800);
    input.Push(*m.Finger(1, 42, SdlInputMapper::FingerPhase::Down, 0.25f, 0.25f));
    input.BeginFrame(1.0f / 60);
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{320, 600}));
}

}  // namespace
