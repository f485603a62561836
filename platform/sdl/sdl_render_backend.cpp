/*
 * Forwards the game's drawing calls to one shared batching renderer, which draws through an SDL
 * renderer or the binding's own OpenGL, depending on how the backend was made. Impl ties the
 * pieces together: the text cache works on the renderer's texture store, and the renderer is
 * handed the cache to draw text with. Only the OpenGL route leaves a driver pointer behind, and
 * setViewport and ownGl depend on it.
 */
#include "platform/sdl/sdl_render_backend.hpp"

#include <SDL.h>

#include "platform/render/batch_renderer.hpp"
#include "platform/sdl/gl_driver.hpp"
#include "platform/sdl/sdl_picture_decoder.hpp"
#include "platform/sdl/sdl_renderer_driver.hpp"
#include "platform/sdl/text_cache.hpp"

namespace boo {

// The shared renderer with this binding's pieces: a driver, its texture store, the
// picture decoder and the font.
struct SdlRenderBackend::Impl {
    Impl(std::unique_ptr<DrawDriver> driver, const SdlRenderOptions& o)
        : renderer(std::move(driver), o, sdl::sdlPictureDecoder()), text(renderer.store(), o.textCacheSize) {
        renderer.setText(&text);
    }

    // Declared before text because text is built from its store; destruction runs the other way
    // round, so the cache goes while the store is still there. Swapping the two would ask an
    // unbuilt renderer for its store.
    BatchRenderer renderer;
    sdl::TextCache text;
    sdl::GlDriver* gl = nullptr;  // the driver, when it is our own OpenGL
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options)
    : impl_(std::make_unique<Impl>(std::make_unique<sdl::SdlRendererDriver>(renderer), options)) {}

SdlRenderBackend::SdlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::openGl(SdlRenderOptions options, std::string& error) {
    auto driver = sdl::GlDriver::open(options.sortFrom, error);
    if (!driver) return nullptr;
    // Taken before the move below, which leaves driver empty; the renderer holds the object from
    // then on.
    sdl::GlDriver* gl = driver.get();
    auto impl = std::make_unique<Impl>(std::move(driver), options);
    impl->gl = gl;
    // The constructor taking an Impl is private, so make_unique could not call it.
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

// Defaulted here because deleting Impl needs its full definition, which the header lacks.
SdlRenderBackend::~SdlRenderBackend() = default;

// Does nothing on an SDL renderer, whose viewport the window sets itself.
void SdlRenderBackend::setViewport(int x, int y, int w, int h, int drawableHeight) {
    if (impl_->gl) impl_->gl->setViewport(x, y, w, h, drawableHeight);
}

bool SdlRenderBackend::ownGl() const { return impl_->gl != nullptr; }

void SdlRenderBackend::begin(int width, int height, Color clear) { impl_->renderer.begin(width, height, clear); }

void SdlRenderBackend::drawTriangles(const Sprite* sprite, const Vertex* v, int count, const int* indices,
                                     int indexCount) {
    impl_->renderer.drawTriangles(sprite, v, count, indices, indexCount);
}

void SdlRenderBackend::drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                                TextAlign align) {
    impl_->renderer.drawText(text, rect, pixelHeight, color, align);
}

void SdlRenderBackend::end() { impl_->renderer.end(); }

void SdlRenderBackend::preload(const Sprite* const* sprites, std::size_t count) {
    impl_->renderer.preload(sprites, count);
}

bool SdlRenderBackend::loading() const { return impl_->renderer.loading(); }
void SdlRenderBackend::sceneStarted() { impl_->renderer.sceneStarted(); }
void SdlRenderBackend::setWorldScale(float pixelsPerUnit) { impl_->renderer.setWorldScale(pixelsPerUnit); }
int SdlRenderBackend::drawCalls() const { return impl_->renderer.drawCalls(); }
int SdlRenderBackend::culledPictures() const { return impl_->renderer.culled(); }
long long SdlRenderBackend::culledPixels() const { return impl_->renderer.culledPixels(); }
void SdlRenderBackend::setCullHidden(bool on) { impl_->renderer.setCullHidden(on); }

SdlRenderBackend::Redrawn SdlRenderBackend::lastRedrawn() const {
    // whole is tested first, so the rectangle counts only for a partial frame: an empty one means
    // Nothing, any other Part.
    const auto& d = impl_->renderer.lastDamage();
    return d.whole ? Redrawn::Whole : d.rect.empty() ? Redrawn::Nothing : Redrawn::Part;
}
int SdlRenderBackend::atlasPages() const { return impl_->renderer.atlasPages(); }
std::size_t SdlRenderBackend::atlasBytes() const { return impl_->renderer.atlasBytes(); }
bool SdlRenderBackend::hasFont() const { return impl_->text.hasFont(); }
void SdlRenderBackend::setFill(RenderOptions::Fill fill) { impl_->renderer.setFill(fill); }

bool SdlRenderBackend::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    return impl_->renderer.readPixels(rgba, width, height);
}

void SdlRenderBackend::releaseTextures() { impl_->renderer.releaseTextures(); }

}  // namespace boo
