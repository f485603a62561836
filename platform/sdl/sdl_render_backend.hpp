#pragma once
// The render backend on any SDL renderer (the window's GPU renderer or the
// software renderer of a screenshot) or on the window's own OpenGL: the shared
// batching renderer with the SDL binding's drivers, texture stores, picture decoder
// and font. Sprites go into texture atlas pages the first time they are drawn, so a
// frame is a handful of draw calls; text is rendered with the game's font and kept in
// a small cache.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/render_backend.hpp"
#include "platform/render/render_options.hpp"

struct SDL_Renderer;  // opaque; only the binding's sources see SDL itself

namespace boo {

using SdlRenderOptions = RenderOptions;

class SdlRenderBackend : public RenderBackend {
public:
    /// Draws with `renderer`, which must outlive the backend.
    explicit SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options = {});
    /// Draws with OpenGL on the context current now (the window's own), which must
    /// outlive the backend; null with a one-line `error` when it cannot.
    static std::unique_ptr<SdlRenderBackend> openGl(SdlRenderOptions options, std::string& error);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    void begin(int width, int height, Color clear) override;
    void drawTriangles(const Sprite* sprite, const Vertex* v, int count, const int* indices, int indexCount) override;
    void drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                  TextAlign align) override;
    void end() override;
    void preload(const Sprite* const* sprites, std::size_t count) override;
    void sceneStarted() override;
    void setWorldScale(float pixelsPerUnit) override;
    bool loading() const override;

    /// Draw calls of the last finished frame (the current one while drawing).
    int drawCalls() const;
    /// Pictures left out of the last frame as wholly hidden behind opaque ones.
    int culledPictures() const;
    /// The screen pixels they would have filled.
    long long culledPixels() const;
    /// Switches leaving hidden pictures out (for comparing the two).
    void setCullHidden(bool on);
    /// How much of the last frame was drawn (less than whole only with damage on).
    enum class Redrawn { Whole, Part, Nothing };
    Redrawn lastRedrawn() const;
    /// Atlas pages held now.
    int atlasPages() const;
    /// Texels of the atlas pages held, as bytes (four per texel).
    std::size_t atlasBytes() const;
    /// False when neither font could be loaded: text is then skipped.
    bool hasFont() const;
    /// Switches how pictures fill from the next frame on (for comparing the two).
    void setFill(RenderOptions::Fill fill);
    /// The frame drawn so far, as RGBA bytes, top row first.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Forgets every texture (after the GPU lost them, or to start a scene's atlas afresh).
    void releaseTextures();
    /// Own OpenGL only: the part of the drawable the frame goes to (from its top left).
    void setViewport(int x, int y, int w, int h, int drawableHeight);
    /// Drawing with its own OpenGL rather than an SDL renderer.
    bool ownGl() const;

private:
    struct Impl;
    explicit SdlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace boo
