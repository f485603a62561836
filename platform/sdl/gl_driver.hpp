#pragma once
// Internal to the SDL binding: the draw driver of our own OpenGL, one code path for
// desktop OpenGL 2.1, OpenGL ES 2/3 and WebGL 2 (the shaders are written for all of
// them). Every picture gets a depth by its place in the frame; where much is drawn
// over, opaque texels go first, front to back, so what they hide is never shaded.

#include <memory>
#include <string>

#include "platform/render/draw_driver.hpp"
#include "platform/sdl/gl_pipeline.hpp"

namespace boo::sdl {

using boo::DrawBatch;
using boo::DrawBox;
using boo::DrawDriver;
using boo::TextureAtlas;

class GlDriver final : public DrawDriver {
public:
    /// On the OpenGL context current now, which must outlive the driver; null with a
    /// one-line `error` when it cannot draw there. `sortFrom`: SdlRenderOptions::sortFrom.
    static std::unique_ptr<GlDriver> open(float sortFrom, std::string& error);

    std::unique_ptr<TextureStore> makeStore() override;
    void begin(int width, int height, Color clear) override;
    int flush(std::vector<DrawBatch>& batches, std::size_t count, const TextureAtlas& atlas,
              std::uint32_t pictures) override;
    int drawTextNow(TextureId, const ScreenRect&, std::uint8_t) override { return 0; }
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool ordered() const override { return true; }
    bool sorting() const override { return g_.sorting; }
    void covered(const DrawBox& box) override;

    /// The part of the drawable the frame goes to (from its top left).
    void setViewport(int x, int y, int w, int h, int drawableHeight);

private:
    explicit GlDriver(float sortFrom) : sortFrom_(sortFrom) {}

    GlPipeline g_;
    bool bgra_ = false;
    float sortFrom_ = 3.0f;
};

}  // namespace boo::sdl
