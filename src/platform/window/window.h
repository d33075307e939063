#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that
// is all there is), vsync, resizing, a fullscreen toggle and high-DPI drawing, and SDL's
// mouse, touch, key and window events turned into the engine's input. The same class gives a
// hidden offscreen surface for headless runs that render (SDL_VIDEODRIVER=offscreen).
//
// Sizes: the engine's screen is the drawable in pixels (larger than the window's size in
// points on a high-DPI display); input positions are scaled to match.

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl_renderer.h"

namespace engine {

struct WindowOptions {
    std::string title = "Steady Aim";
    int width = 1280;  // points
    int height = 800;
    bool fullscreen = false;
    bool vsync = true;
    // An invisible surface for rendering without a display: no events, no vsync.
    bool offscreen = false;
    // Ask for OpenGL ES 3.0 first (as on phones) rather than desktop OpenGL 3.3.
    bool preferGles = false;
};

// What the event pump saw.
struct WindowEvents {
    bool quit = false;           // the window was closed
    bool resized = false;        // the drawable changed size
    bool minimized = false;      // went to the background (true) ...
    bool restored = false;       // ... or came back
};

class Window final : public GlSurface {
public:
    // Null with one line in `error` when no window or context can be made. In windowed mode,
    // a display that is missing (SDL falling back to its offscreen driver without being asked
    // for it) is such an error.
    static std::shared_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int DrawableWidth() const override;
    int DrawableHeight() const override;
    void Present() override;
    bool IsGles() const override { return gles_; }
    // The offscreen surface's one buffer keeps the frame after a swap.
    bool KeepsBackBuffer() const override { return offscreen_; }

    // Reads every pending SDL event: input goes to the engine's InputModule, a new drawable
    // size to its input and render modules at once. F11 and Alt+Enter toggle fullscreen.
    WindowEvents PumpEvents(Engine& engine);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const { return fullscreen_; }
    bool IsOffscreen() const { return offscreen_; }
    bool HasVsync() const { return vsync_; }
    // The video driver SDL chose ("x11", "wayland", "offscreen", ...).
    std::string VideoDriver() const;
    // Drawable pixels per window point.
    float PixelScale() const;
    float Dpi() const;

    struct Sdl;

private:
    Window() = default;
    std::unique_ptr<Sdl> sdl_;
    bool gles_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    bool vsync_ = false;
};

// True when the environment asks SDL for its offscreen driver: headless runs then render.
bool OffscreenRenderRequested();

// Holds an engine's window, so the main loop finds it. While it holds one on a display,
// Application::OpenURL opens addresses in the desktop's browser or store (SDL_OpenURL).
class WindowModule final : public EngineModule {
public:
    explicit WindowModule(std::shared_ptr<Window> window);
    ~WindowModule() override;
    Window& GetWindow() { return *window_; }
    static Window* Find(Engine& engine);

private:
    std::shared_ptr<Window> window_;
    bool opensUrls_ = false;
};

// Opens a window (or offscreen surface), makes the GL backend draw the engine into it, sizes
// the engine's screen to the drawable and keeps the window in a WindowModule. Null, with one
// line in `error`, when any of that fails; the engine then keeps its null renderer.
Window* AttachWindow(Engine& engine, const WindowOptions& options, std::string& error);

}  // namespace engine
