#pragma once
// Frames drawn offscreen on SDL's software renderer: screenshots and tests. Needs
// no display and starts no SDL subsystem.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/draw_context.hpp"
#include "platform/sdl/sdl_render_backend.hpp"

namespace boo {

/// A width×height canvas with its own render backend (kept across frames, so its
/// atlas fills once).
class SdlOffscreen {
public:
    SdlOffscreen(int width, int height, SdlRenderOptions options = {});
    ~SdlOffscreen();
    SdlOffscreen(const SdlOffscreen&) = delete;
    SdlOffscreen& operator=(const SdlOffscreen&) = delete;

    bool ok() const;
    const std::string& error() const;
    int width() const;
    int height() const;
    /// Only when ok().
    SdlRenderBackend& backend();

    /// Draws one frame of `renderer` as if the screen were this canvas (the engine's
    /// screen size is set for the frame and put back after). False when not ok().
    bool render(Renderer& renderer);
    /// RGBA bytes, top row first.
    bool readPixels(std::vector<std::uint8_t>& rgba) const;
    bool savePng(const std::string& file, std::string& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Renders one frame of `renderer` at width×height and writes it to a PNG file.
bool renderToPng(Renderer& renderer, int width, int height, const std::string& file, std::string& error);
/// The same frame as RGBA bytes, top row first; false (and logged) on failure.
bool renderToPixels(Renderer& renderer, int width, int height, std::vector<std::uint8_t>& rgba);

}  // namespace boo
