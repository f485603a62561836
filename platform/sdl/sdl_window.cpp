#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/finger_ids.hpp"
#include "platform/sdl/sdl_init.hpp"

namespace boo {

namespace {
// The mouse's key among the touch devices: SDL's ids are never this.
constexpr std::int64_t kMouseDevice = std::numeric_limits<std::int64_t>::min();
// The game is landscape. A window narrower than this (a desktop window stood on its
// end) shows the game in a band of this shape across its middle, so that every
// control stays on screen.
constexpr float kNarrowestAspect = 4.0f / 3.0f;
}  // namespace

struct SdlWindow::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    ~Impl() { close(); }

    Engine& engine;
    std::unique_ptr<sdl::Subsystem> video;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null when drawing with our own OpenGL
    SDL_GLContext context = nullptr;
    void (*flush)() = nullptr;  // glFlush of the window's context
    std::unique_ptr<SdlRenderBackend> backend;
    SdlRenderOptions options;
    bool software = false;
    bool quit = false;
    FingerIds fingers;
    std::optional<SDL_Event> pending;
    int winW = 1, winH = 1, outW = 1, outH = 1;
    // The band the game draws in, in drawable pixels from the top-left.
    SDL_Rect band{0, 0, 1, 1};

    void close() {
        backend.reset();  // its textures belong to the renderer or the context
        if (renderer) SDL_DestroyRenderer(renderer);
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        renderer = nullptr;
        context = nullptr;
        flush = nullptr;
        window = nullptr;
        video.reset();
    }

    void updateSize() {
        SDL_GetWindowSize(window, &winW, &winH);
        if (context) {
            SDL_GL_GetDrawableSize(window, &outW, &outH);
        } else if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) {
            outW = winW;
            outH = winH;
        }
        winW = std::max(winW, 1);
        winH = std::max(winH, 1);
        outW = std::max(outW, 1);
        outH = std::max(outH, 1);
        band = {0, 0, outW, outH};
        if (static_cast<float>(outW) < kNarrowestAspect * static_cast<float>(outH)) {
            band.h = std::max(1, static_cast<int>(static_cast<float>(outW) / kNarrowestAspect));
            band.y = (outH - band.h) / 2;
        }
        engine.setScreenSize(band.w, band.h);
        // Pictures at the screen's density: the scenes loaded from now on draw from them.
        engine.system<SpriteLibrary>().setScreenHeight(band.h);
        applyBand();
    }

    void applyBand() {
        if (context && backend) backend->setViewport(band.x, band.y, band.w, band.h, outH);
        if (!renderer) return;
        bool whole = band.x == 0 && band.y == 0 && band.w == outW && band.h == outH;
        SDL_RenderSetViewport(renderer, whole ? nullptr : &band);
    }

    // Drawable pixels (origin top-left) → engine pixels (origin bottom-left of the band).
    Vec2 fromDrawable(float x, float y) const {
        return {x - static_cast<float>(band.x), static_cast<float>(band.y + band.h) - y};
    }
    bool inBand(Vec2 p) const {
        return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(band.w) && p.y <= static_cast<float>(band.h);
    }
    // A finger that strays into the bars stays on the band's edge.
    Vec2 clampToBand(Vec2 p) const {
        return {std::clamp(p.x, 0.0f, static_cast<float>(band.w)), std::clamp(p.y, 0.0f, static_cast<float>(band.h))};
    }
    // Window points (origin top-left) → engine pixels.
    Vec2 fromWindow(float x, float y) const {
        float sx = static_cast<float>(outW) / static_cast<float>(winW);
        float sy = static_cast<float>(outH) / static_cast<float>(winH);
        return fromDrawable(x * sx, y * sy);
    }
    Vec2 fromNormalized(float x, float y) const {
        return fromDrawable(x * static_cast<float>(outW), y * static_cast<float>(outH));
    }
    // A press in the bars touches nothing; the finger is still known, so its moves and
    // lift are dropped by the input as those of a finger that never went down.
    void down(Input& input, int id, Vec2 p) {
        if (inBand(p)) input.fingerDown(id, p);
    }

    // The window goes the moment it is closed; the process follows without waiting
    // for anything (the game's loop ends at this frame).
    void leave() {
        quit = true;
        if (window) SDL_HideWindow(window);
    }

    void cancelFingers(Input& input) {
        for (int id : fingers.liftAll()) input.fingerCancel(id);
    }

    void handle(const SDL_Event& ev, Input& input) {
        switch (ev.type) {
            case SDL_QUIT:
                leave();
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        updateSize();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        leave();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        cancelFingers(input);  // the lift will never reach us
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:  // also a browser tab put away
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine.appLeaving();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                cancelFingers(input);
                engine.appLeaving();  // a phone may end a backgrounded app without a word
                break;
            case SDL_RENDER_DEVICE_RESET:
                if (backend) backend->releaseTextures();  // the GPU lost them; they come back as drawn
                break;
            // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID: those are skipped.
            case SDL_MOUSEBUTTONDOWN:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    down(input, fingers.press(kMouseDevice, 0),
                         fromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which != SDL_TOUCH_MOUSEID)
                    if (auto id = fingers.find(kMouseDevice, 0))
                        input.fingerMove(*id, clampToBand(fromWindow(static_cast<float>(ev.motion.x),
                                                                     static_cast<float>(ev.motion.y))));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                    if (auto id = fingers.lift(kMouseDevice, 0))
                        input.fingerUp(*id, clampToBand(fromWindow(static_cast<float>(ev.button.x),
                                                                   static_cast<float>(ev.button.y))));
                break;
            case SDL_FINGERDOWN:
                if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID)
                    down(input, fingers.press(ev.tfinger.touchId, ev.tfinger.fingerId),
                         fromNormalized(ev.tfinger.x, ev.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID)
                    if (auto id = fingers.find(ev.tfinger.touchId, ev.tfinger.fingerId))
                        input.fingerMove(*id, clampToBand(fromNormalized(ev.tfinger.x, ev.tfinger.y)));
                break;
            case SDL_FINGERUP:
                if (ev.tfinger.touchId != SDL_MOUSE_TOUCHID)
                    if (auto id = fingers.lift(ev.tfinger.touchId, ev.tfinger.fingerId))
                        input.fingerUp(*id, clampToBand(fromNormalized(ev.tfinger.x, ev.tfinger.y)));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (!ev.key.repeat &&
                    (ev.key.keysym.scancode == SDL_SCANCODE_ESCAPE || ev.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
                    input.backKey(ev.type == SDL_KEYDOWN);
                break;
            default:
                break;
        }
    }
};

SdlWindow::SdlWindow(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

SdlWindow::~SdlWindow() = default;

bool SdlWindow::isOpen() const { return impl_->window != nullptr; }

void SdlWindow::setRenderOptions(const SdlRenderOptions& options) { impl_->options = options; }

bool SdlWindow::open(const std::string& title, int width, int height, bool fullscreen, std::string& error) {
    Impl& m = *impl_;
    if (m.window) return true;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");                       // the mouse is not also a touch
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");                 // back arrives as a key
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");                  // the device service decides
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");  // phones: the game is landscape
    m.video = std::make_unique<sdl::Subsystem>(SDL_INIT_VIDEO);
    if (!m.video->ok()) {
        error = "video did not start: " + m.video->error();
        m.close();
        return false;
    }
    // With no display SDL falls back to drivers that draw nowhere; a window there would
    // run unseen, so they count only when asked for by name (tests ask for "dummy").
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    std::string_view name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !(asked && SDL_strcasestr(asked, driver))) {
        error = "only SDL's '" + std::string(name) + "' video driver is available";
        m.close();
        return false;
    }
    logInfo("video driver: {}", name);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto makeWindow = [&](Uint32 extra) {
        return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::clamp(width, 1, 16384), std::clamp(height, 1, 16384), flags | extra);
    };
    // Our own OpenGL renderer first (it sorts opaque texels by depth, so hidden ones
    // cost little); SDL's renderers when there is no OpenGL or BOO_RENDERER=sdl.
    const char* choice = SDL_getenv("BOO_RENDERER");
    if (!(choice && SDL_strcasecmp(choice, "sdl") == 0) && name != "dummy" && name != "offscreen") {
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        std::string why;
        if ((m.window = makeWindow(SDL_WINDOW_OPENGL)) && (m.context = SDL_GL_CreateContext(m.window)) &&
            SDL_GL_MakeCurrent(m.window, m.context) == 0) {
            SDL_GL_SetSwapInterval(SDL_GetHintBoolean(SDL_HINT_RENDER_VSYNC, SDL_TRUE) ? 1 : 0);
            m.backend = SdlRenderBackend::openGl(m.options, why);
            m.flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
        } else {
            why = SDL_GetError();
        }
        if (m.backend) {
            m.updateSize();
            return true;
        }
        logInfo("no own OpenGL renderer ({}); using SDL's", why);
        if (m.context) SDL_GL_DeleteContext(m.context);
        if (m.window) SDL_DestroyWindow(m.window);
        m.context = nullptr;
        m.window = nullptr;
    }
    m.window = makeWindow(0);
    if (!m.window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        m.close();
        return false;
    }
    m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!m.renderer) {
        logWarn("no GPU renderer ({}); drawing in software", SDL_GetError());
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        m.software = true;
    }
    if (!m.renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        m.close();
        return false;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m.renderer, &info) == 0) {
        m.software = m.software || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        logInfo("window renderer: {}", info.name ? info.name : "?");
    }
    m.backend = std::make_unique<SdlRenderBackend>(m.renderer, m.options);
    m.updateSize();
    return true;
}

bool SdlWindow::pumpEvents(Input& input) {
    Impl& m = *impl_;
    if (!m.window) return !m.quit;
    if (m.pending) {
        SDL_Event ev = *m.pending;
        m.pending.reset();
        m.handle(ev, input);
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) m.handle(ev, input);
    return !m.quit;
}

void SdlWindow::present(Renderer& renderer) {
    draw(renderer);
    show();
}

void SdlWindow::draw(Renderer& renderer) {
    Impl& m = *impl_;
    if (!m.backend) return;
    m.applyBand();  // SDL forgets the viewport when the window changes
    renderer.render(*m.backend);
    if (m.context && m.flush) m.flush();
}

void SdlWindow::show() {
    Impl& m = *impl_;
    if (!m.backend) return;
    if (m.context)
        SDL_GL_SwapWindow(m.window);
    else
        SDL_RenderPresent(m.renderer);
#ifdef __EMSCRIPTEN__
    // The page takes its loading screen away once the game is drawn (and counts the
    // frames drawn, for its figures).
    EM_ASM({
        if (Module.booPresented) Module.booPresented();
    });
#endif
}

int SdlWindow::refreshRate() const {
    const Impl& m = *impl_;
    SDL_DisplayMode mode{};
    if (!m.window || SDL_GetWindowDisplayMode(m.window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

void SdlWindow::waitForEvent(int timeoutMs) {
    Impl& m = *impl_;
    if (!m.window || m.quit || m.pending) return;
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, std::max(timeoutMs, 0)) == 1) m.pending = ev;
}

void SdlWindow::requestQuit() { impl_->quit = true; }

SdlRenderBackend* SdlWindow::backend() { return impl_->backend.get(); }

bool SdlWindow::softwareRendering() const { return impl_->software; }

}  // namespace boo
