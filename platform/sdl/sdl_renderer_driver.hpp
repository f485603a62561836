#pragma once
// Internal to the SDL binding: the draw driver of SDL's own renderers (the GPU ones
// where our OpenGL cannot start, and the software one every screenshot is drawn by).

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/render/draw_driver.hpp"

namespace boo::sdl {

using boo::BatchVertex;
using boo::DrawBatch;
using boo::DrawBox;
using boo::DrawDriver;
using boo::TextureAtlas;

class SdlRendererDriver final : public DrawDriver {
public:
    /// Draws with `renderer`, which must outlive the driver.
    explicit SdlRendererDriver(SDL_Renderer* renderer);

    std::unique_ptr<TextureStore> makeStore() override;
    void begin(int width, int height, Color clear) override;
    int flush(std::vector<DrawBatch>& batches, std::size_t count, const TextureAtlas& atlas,
              std::uint32_t pictures) override;
    int drawTextNow(TextureId tex, const ScreenRect& dst, std::uint8_t alpha) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool software() const override { return software_; }
    /// The software renderer draws into a surface that keeps its pixels.
    bool keepsFrame() const override { return software_; }
    void beginClipped(int width, int height, Color clear, const PixelSpan& rect) override;
    void endClip() override;
    std::size_t vertexBudget(int count, int indexCount) const override;
    void addTriangle(DrawBatch& batch, int a, int b, int c) override;

    /// The software filler overflows its arithmetic on big triangles, and turns pairs
    /// that form an upright rectangle into copies with wrong texture coordinates. So
    /// big triangles are halved until small, and each piece goes into `batch` as three
    /// triangles around its centre, which never pair up.
    static void appendSoftwareTriangle(DrawBatch& batch, BatchVertex a, BatchVertex b, BatchVertex c, int depth = 0);

private:
    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<SDL_Vertex> vertices_;  // a batch's vertices as SDL takes them
};

}  // namespace boo::sdl
