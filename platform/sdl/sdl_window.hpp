#pragma once
// The game's window: an SDL window with the GPU renderer (the software renderer when
// there is none), its events turned into the engine's input, and presenting frames.

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/sdl/sdl_render_backend.hpp"

namespace boo {

class SdlWindow {
public:
    /// The engine whose screen size follows the window's drawable size.
    explicit SdlWindow(Engine& engine);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// How the window's renderer draws; takes effect at open().
    void setRenderOptions(const SdlRenderOptions& options);
    /// Opens a resizable window. False with a one-line `error` when there is no
    /// display or no window can be made.
    bool open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    bool isOpen() const;

    /// Hands this frame's events to `input`: the left mouse button and every touch
    /// finger are fingers, Escape and the Android back key are the back key. False once
    /// the window was closed or a quit was asked for.
    bool pumpEvents(Input& input);
    /// Draws the frame and shows it at once.
    void present(Renderer& renderer);
    /// Draws the frame into the back buffer and hands it to the GPU, so that drawing
    /// goes on while the loop waits for the frame's deadline; show() puts it on screen.
    void draw(Renderer& renderer);
    /// Shows the frame drawn last (the display's vsync, where it has one, waits here).
    void show();
    /// The display's refresh rate in Hz, 0 when it does not say.
    int refreshRate() const;
    /// Sleeps until an event arrives or `timeoutMs` pass; the event waits for the next
    /// pumpEvents. Returns at once when the window is not open.
    void waitForEvent(int timeoutMs);
    void requestQuit();

    /// The window's backend, null until open.
    SdlRenderBackend* backend();
    /// True when no GPU renderer could be made.
    bool softwareRendering() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace boo
