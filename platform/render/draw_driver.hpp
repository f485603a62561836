#pragma once
// What draws the renderer's batches. The renderer does the work every target shares
// (batching, trimming pictures to their outline, leaving out what is hidden, the
// opaque pass's geometry, text placement); a driver only submits: SDL's renderers or
// our own OpenGL for desktop GL, OpenGL ES and WebGL 2.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/draw_batch.hpp"
#include "platform/render/occlusion.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/texture_store.hpp"

namespace boo {

class TextureAtlas;

class DrawDriver {
public:
    virtual ~DrawDriver() = default;

    /// Where the atlas pages and texts live; made once, with the driver.
    virtual std::unique_ptr<TextureStore> makeStore() = 0;
    virtual void begin(int width, int height, Color clear) = 0;
    /// Draws the first `count` batches in order (`pictures`: the places handed out
    /// this frame); the draw calls made.
    virtual int flush(std::vector<DrawBatch>& batches, std::size_t count, const TextureAtlas& atlas,
                      std::uint32_t pictures) = 0;
    /// Draws a text's texture at once, over what was flushed; the draw calls made.
    /// Drivers that order by depth take texts as batches instead.
    virtual int drawTextNow(TextureId tex, const ScreenRect& dst, std::uint8_t alpha) = 0;
    /// The frame drawn so far, as RGBA bytes, top row first.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    /// Every vertex carries its place in the frame (depth order); texts are batches.
    virtual bool ordered() const { return false; }
    /// This frame draws opaque texels first, front to back (ordered drivers).
    virtual bool sorting() const { return false; }
    /// A picture covering `box` went into the frame (the overdraw decides sorting).
    virtual void covered(const DrawBox& /*box*/) {}
    /// SDL's software renderer (screenshots): pictures are drawn whole, blended.
    virtual bool software() const { return false; }
    /// The last frame's pixels are still there when the next begins.
    virtual bool keepsFrame() const { return false; }
    /// Begins a frame drawn over the kept one, within `rect` alone (cleared first).
    virtual void beginClipped(int width, int height, Color clear, const PixelSpan& /*rect*/) {
        begin(width, height, clear);
    }
    /// Drawing reaches the whole frame again.
    virtual void endClip() {}
    /// Vertices a picture of `count` vertices and `indexCount` indices may add.
    virtual std::size_t vertexBudget(int count, int /*indexCount*/) const { return static_cast<std::size_t>(count); }
    /// Adds triangle (a, b, c) of vertices already in the batch.
    virtual void addTriangle(DrawBatch& batch, int a, int b, int c) {
        batch.indices.insert(batch.indices.end(), {a, b, c});
    }
};

}  // namespace boo
