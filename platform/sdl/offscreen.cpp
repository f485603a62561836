/*
 * Runs SDL's software renderer into a memory surface and hands the picture back as bytes or as a
 * PNG. The constructor reports a bad size or an SDL failure through error() and leaves the backend
 * null, which is what ok() tests and what render, readPixels and savePng check first. The two free
 * functions build a canvas for one frame and drop it afterwards.
 */
#include "platform/sdl/offscreen.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.hpp"

namespace boo {

namespace {
constexpr int kMaxSide = 16384;
}

struct SdlOffscreen::Impl {
    int w = 0, h = 0;
    std::string error;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderBackend> backend;

    // Teardown runs against the order of creation: the renderer draws into the surface, so the
    // surface goes last.
    ~Impl() {
        backend.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

SdlOffscreen::SdlOffscreen(int width, int height, SdlRenderOptions options) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.w = width;
    m.h = height;
    // A side of exactly 16384 is still accepted. The requested size is already stored, so width()
    // and height() report it even when it is refused.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        m.error = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range";
        return;
    }
    // ARGB8888 is the software renderer's fast path; readPixels converts.
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (m.surface) m.renderer = SDL_CreateSoftwareRenderer(m.surface);
    // Catches both failures: without a surface the renderer is never tried and stays null.
    if (!m.renderer) {
        m.error = std::string("cannot make an offscreen renderer: ") + SDL_GetError();
        return;
    }
    m.backend = std::make_unique<SdlRenderBackend>(m.renderer, options);
}

SdlOffscreen::~SdlOffscreen() = default;

bool SdlOffscreen::ok() const { return impl_->backend != nullptr; }
const std::string& SdlOffscreen::error() const { return impl_->error; }
int SdlOffscreen::width() const { return impl_->w; }
int SdlOffscreen::height() const { return impl_->h; }
SdlRenderBackend& SdlOffscreen::backend() { return *impl_->backend; }

bool SdlOffscreen::render(Renderer& renderer) {
    if (!ok()) return false;
    Engine& e = Engine::current();
    int oldW = e.screenWidth(), oldH = e.screenHeight();
    e.setScreenSize(impl_->w, impl_->h);
    renderer.render(*impl_->backend);
    e.setScreenSize(oldW, oldH);
    return true;
}

bool SdlOffscreen::readPixels(std::vector<std::uint8_t>& rgba) const {
    if (!ok()) return false;
    // A 100x50 canvas takes 20000 bytes, in rows of 400 with no padding.
    rgba.assign(static_cast<std::size_t>(impl_->w) * static_cast<std::size_t>(impl_->h) * 4, 0);
    return SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), impl_->w * 4) == 0;
}

bool SdlOffscreen::savePng(const std::string& file, std::string& error) const {
    if (!ok()) {
        error = impl_->error;
        return false;
    }
    // The PNG is taken straight from the surface, so draw commands that SDL still has queued must
    // reach it first.
    SDL_RenderFlush(impl_->renderer);
    if (IMG_SavePNG(impl_->surface, file.c_str()) != 0) {
        error = "cannot write " + file + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool renderToPng(Renderer& renderer, int width, int height, const std::string& file, std::string& error) {
    SdlOffscreen canvas(width, height);
    if (!canvas.render(renderer)) {
        error = canvas.error();
        return false;
    }
    return canvas.savePng(file, error);
}

bool renderToPixels(Renderer& renderer, int width, int height, std::vector<std::uint8_t>& rgba) {
    SdlOffscreen canvas(width, height);
    if (!canvas.render(renderer) || !canvas.readPixels(rgba)) {
        // A failed setup leaves its reason in the canvas; an empty one means readPixels failed,
        // and SDL holds the reason.
        logWarn("offscreen frame failed: {}", canvas.error().empty() ? SDL_GetError() : canvas.error());
        return false;
    }
    return true;
}

}  // namespace boo
