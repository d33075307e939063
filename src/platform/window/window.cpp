/*
 * Opens an SDL window with an OpenGL context, feeds its events to the engine and ties both to the
 * engine's modules. AttachWindow is the way in: it opens the window, builds the render backend on
 * it, passes the pixel size to the render, input and UI modules, then hands the window to a
 * WindowModule. After that, PumpEvents drains SDL's queue through the input mapper and reports
 * quit, resize, minimize and restore to its caller. Sizes given to the engine are drawable pixels,
 * while SDL's window size is in points and serves to work out the scale.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/app/application.h"
#include "platform/companion/companion.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "platform/window/detail/sdl_input.h"

namespace engine {

// These are plain SDL handles with no cleanup of their own: ~Window releases them, so dropping
// this struct while they are set would leak them.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    detail::SdlInputMapper mapper;
};

namespace {

// Makes one attempt at a window with either an ES 3.0 or a core 3.3 context. On success the
// context is current and both handles are set; on failure nothing is left open, so the caller can
// try the other kind with the same variables.
bool TryContext(const WindowOptions& o, bool gles, SDL_Window*& window, SDL_GLContext& context) {
    // Attributes persist between calls. Without the reset, a second attempt for ES would inherit
    // the forward-compatible flag set by a failed core attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    if (!gles) SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // High DPI lets the drawable have more pixels than the window has points, which is why the two
    // sizes are kept apart throughout.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // The window is created anew for each attempt because SDL reads the GL attributes when it
    // makes an OpenGL window.
    window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (!context) {
        SDL_DestroyWindow(window);
        // Cleared so that the caller never sees a handle to a destroyed window.
        window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    return true;
}

// Mesa's drivers keep a few allocations for the life of the process and are unloaded when
// SDL lets go of EGL, after which leak checkers report those as leaks nobody can name.
// Keeping the driver loaded until exit keeps them reachable.
void PinGlDriver() {
#if defined(__linux__) && !defined(__ANDROID__)
    // RTLD_NOLOAD makes dlopen act just on libraries already in the process, and RTLD_NODELETE
    // marks them to stay. The returned handle is not needed, and returning 0 continues the walk to
    // the next library.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libgallium") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// Takes drawable pixels. The input module learns of the size through its event queue, the renderer
// directly.
void Resized(Engine& engine, int w, int h) {
    if (auto* input = engine.GetModule<InputModule>()) input->Push(RawInputEvent::ScreenSize(w, h));
    RenderModule::Of(engine).SetScreenSize(w, h);
}

bool OpenWithDesktop(const std::string& url) {
    // SDL starts the desktop's opener with the address as one argument, never through a shell.
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Debug::LogError("open url: \"" + url + "\" could not be opened: " + SDL_GetError());
    return false;
}

}  // namespace

#if defined(__linux__) && !defined(__ANDROID__)
namespace {
// A compositor's socket to connect to; without one, SDL's Wayland probe prints a complaint of
// its own beside the game's line.
bool WaylandReachable() {
    // A relative name is resolved against the runtime directory: wayland-0 with /run/user/1000
    // gives /run/user/1000/wayland-0. An absolute path is used as it is.
    const char* name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name) return false;
    std::filesystem::path socket(name);
    if (socket.is_relative()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime) return false;
        socket = std::filesystem::path(runtime) / socket;
    }
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_socket(socket, ec);
}
}  // namespace
#endif

// True when the environment names exactly the offscreen driver, which tells a deliberate choice
// from SDL's own fallback to it.
bool OffscreenRenderRequested() {
    const char* d = std::getenv("SDL_VIDEODRIVER");
    return d && std::strcmp(d, "offscreen") == 0;
}

// Returns null with `error` filled in on failure, having undone the video start. The hints come
// first because the driver choice is read when video starts.
std::shared_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // The input layer turns the mouse into a finger itself; SDL must not add its own copies.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which the mapper turns into Escape,
    // instead of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a Wayland session to reach, go to X11 directly.
    if (!std::getenv("SDL_VIDEODRIVER") && !WaylandReachable())
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,offscreen");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver hint above lists offscreen after x11, so video can start with no display at all.
    // A caller who wanted a visible window gets an error then, unless the environment asked for
    // that driver.
    if (!options.offscreen && driver && std::strcmp(driver, "offscreen") == 0 && !OffscreenRenderRequested()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (SDL fell back to its offscreen driver); set DISPLAY or "
                "WAYLAND_DISPLAY, or run with --headless";
        return nullptr;
    }

    std::shared_ptr<Window> w(new Window());
    w->sdl_ = std::make_unique<Sdl>();
    w->offscreen_ = options.offscreen;
    w->fullscreen_ = options.fullscreen && !options.offscreen;
    // The preferred API goes first and the other is the fallback; gles_ records which one worked.
    bool first = options.preferGles;
    if (TryContext(options, first, w->sdl_->window, w->sdl_->context)) {
        w->gles_ = first;
    } else if (TryContext(options, !first, w->sdl_->window, w->sdl_->context)) {
        w->gles_ = !first;
    } else {
        error = std::string("cannot create an OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Video has already been shut down here. With sdl_ empty, ~Window returns early and does
        // not shut it down a second time.
        w->sdl_.reset();
        return nullptr;
    }
    // Interval -1 is adaptive sync, which not every driver accepts, so plain sync (1) is tried
    // next. vsync_ is true if either was accepted.
    if (!options.offscreen && options.vsync)
        w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);

    // The mapper needs real sizes before the first event, since a window that never resizes never
    // reaches the update in PumpEvents.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->sdl_->window, &ww, &wh);
    w->sdl_->mapper.SetSizes(ww, wh, w->DrawableWidth(), w->DrawableHeight());
    return w;
}

// The order matters: the context goes before its window, and both before the video subsystem. The
// last call balances the start in Open.
Window::~Window() {
    if (!sdl_) return;
    if (sdl_->context) SDL_GL_DeleteContext(sdl_->context);
    if (sdl_->window) SDL_DestroyWindow(sdl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdl_->window, &w, &h);
    return h;
}

void Window::Present() { SDL_GL_SwapWindow(sdl_->window); }

std::string Window::VideoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// A drawable 1600 pixels wide in a window of 800 points gives 2. A zero window width gives 1
// instead of a division by zero.
float Window::PixelScale() const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(sdl_->window, &ww, &wh);
    return ww > 0 ? static_cast<float>(DrawableWidth()) / static_cast<float>(ww) : 1.0f;
}

// When SDL cannot tell the display's density, 96 per unit of scale stands in, so a scale of 2
// gives 192.
float Window::Dpi() const {
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(sdl_->window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) return ddpi;
    return 96.0f * PixelScale();
}

// fullscreen_ changes only once SDL accepts the switch, so a refused one can be tried again.
// Offscreen windows ignore the call.
void Window::SetFullscreen(bool fullscreen) {
    if (offscreen_ || fullscreen == fullscreen_) return;
    if (SDL_SetWindowFullscreen(sdl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = fullscreen;
}

WindowEvents Window::PumpEvents(Engine& engine) {
    WindowEvents out;
    InputModule* input = engine.GetModule<InputModule>();
    // Swallows events the mapper dropped and copes with an engine that has no input module, so the
    // cases below need no checks.
    auto push = [input](const std::optional<RawInputEvent>& e) {
        if (e && input) input->Push(*e);
    };
    detail::SdlInputMapper& map = sdl_->mapper;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: out.quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Noted here and handled once after the loop, so a burst of size events costs
                    // one update with the final size.
                    case SDL_WINDOWEVENT_SIZE_CHANGED: out.resized = true; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Both sides are reset together: the mapper frees its finger numbers and
                        // the input module is told to release everything, since the matching lifts
                        // may never arrive here.
                        map.ForgetFingers();
                        push(RawInputEvent::ReleaseAll());
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: out.minimized = true; break;
                    case SDL_WINDOWEVENT_RESTORED: out.restored = true; break;
                    case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: out.minimized = true; break;
            case SDL_APP_DIDENTERFOREGROUND: out.restored = true; break;
            case SDL_MOUSEMOTION:
                push(map.MouseMotion(e.motion.which == SDL_TOUCH_MOUSEID, static_cast<float>(e.motion.x),
                                     static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                push(map.MouseButton(e.button.which == SDL_TOUCH_MOUSEID, e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                                     static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                using P = detail::SdlInputMapper::FingerPhase;
                P phase = e.type == SDL_FINGERDOWN ? P::Down : e.type == SDL_FINGERUP ? P::Up : P::Move;
                // Touch support is switched on by the first real press, not by asking SDL for
                // devices.
                if (input && phase == P::Down) input->SetTouchSupported(true);
                push(map.Finger(e.tfinger.touchId, e.tfinger.fingerId, phase, e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                SDL_Keycode sym = e.key.keysym.sym;
                // F11 or Alt+Return toggles fullscreen. Repeats are excluded, or holding the key
                // would flip the mode back and forth. The key is still passed on to the engine
                // below.
                if (down && !e.key.repeat &&
                    (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)))
                    SetFullscreen(!fullscreen_);
                push(map.Key(sym, down, e.key.repeat != 0));
                break;
            }
            default: break;
        }
    }
    // The mapper is updated along with the engine, or mouse and finger positions would still be
    // scaled for the old size.
    if (out.resized) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(sdl_->window, &ww, &wh);
        int dw = DrawableWidth(), dh = DrawableHeight();
        map.SetSizes(ww, wh, dw, dh);
        Resized(engine, dw, dh);
    }
    return out;
}

WindowModule::WindowModule(std::shared_ptr<Window> window) : window_(std::move(window)) {
    // An invisible surface renders for tests and screenshots; those runs open nothing and leave
    // the desktop's clipboard alone.
    opensUrls_ = window_->VideoDriver() != "offscreen";
    if (!opensUrls_) return;
    // The opener and the clipboard writer are process-wide hooks, so the destructor has to take
    // them out again.
    Application::SetUrlOpener(OpenWithDesktop);
    SetClipboardWriter([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) != 0) Debug::LogError(std::string("clipboard: ") + SDL_GetError());
    });
}

WindowModule::~WindowModule() {
    // opensUrls_ also records whether this module installed the hooks; if it did not, there is
    // nothing of its own to clear.
    if (!opensUrls_) return;
    Application::SetUrlOpener(nullptr);
    SetClipboardWriter(nullptr);
}

Window* WindowModule::Find(Engine& engine) {
    WindowModule* m = engine.GetModule<WindowModule>();
    return m ? &m->GetWindow() : nullptr;
}

// Returns a pointer that does not own the window: the WindowModule added at the end holds it. On
// failure the result is null and no module has been added or changed.
Window* AttachWindow(Engine& engine, const WindowOptions& options, std::string& error) {
    std::shared_ptr<Window> window = Window::Open(options, error);
    if (!window) return nullptr;
    // The driver's program binaries live with the player's data, keyed by shader and driver.
    std::unique_ptr<GlRenderBackend> backend =
        GlRenderBackend::Create(window, error, Application::PersistentDataPath() + "/cache/programs");
    if (!backend) return nullptr;
    // Runs after the context exists, because pinning finds only drivers that are already loaded.
    PinGlDriver();
    int w = window->DrawableWidth(), h = window->DrawableHeight();
    RenderModule::Of(engine).SetBackend(std::move(backend));
    RenderModule::Of(engine).SetScreenSize(w, h);
    if (auto* input = engine.GetModule<InputModule>()) {
        // The starting size is set directly on each module; later changes go through Resized.
        input->SetSize(w, h);
        input->SetDpi(window->Dpi());
    }
    if (auto* ui = engine.GetModule<UiModule>()) ui->SetScreenSize(w, h);
    // Taken before the move below, which leaves `window` empty.
    Window* raw = window.get();
    engine.AddModule<WindowModule>(std::move(window));
    return raw;
}

}  // namespace engine
