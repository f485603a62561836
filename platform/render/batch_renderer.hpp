#pragma once
// The render backend every target shares: pictures from the atlas, batched in
// drawing order per page and blending, trimmed to their visible texels, wholly
// hidden ones left out, the opaque pass's geometry for drivers that sort by depth,
// and text placed in its box. A driver submits the batches.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/damage.hpp"
#include "platform/render/draw_driver.hpp"
#include "platform/render/picture_decoder.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/render_options.hpp"
#include "platform/render/text_source.hpp"
#include "platform/render/texture_atlas.hpp"

namespace boo {

class Engine;

class BatchRenderer final : public RenderBackend {
public:
    BatchRenderer(std::unique_ptr<DrawDriver> driver, const RenderOptions& options, PictureDecoder decoder);
    ~BatchRenderer() override;
    BatchRenderer(const BatchRenderer&) = delete;
    BatchRenderer& operator=(const BatchRenderer&) = delete;

    void begin(int width, int height, Color clear) override;
    void drawTriangles(const Sprite* sprite, const Vertex* v, int count, const int* indices, int indexCount) override;
    void drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                  TextAlign align) override;
    void end() override;
    void preload(const Sprite* const* sprites, std::size_t count) override;
    void sceneStarted() override;
    void setWorldScale(float pixelsPerUnit) override;
    bool loading() const override;

    /// Where text comes from (null: none is drawn); it must outlive the renderer.
    void setText(TextSource* text) { text_ = text; }
    TextureStore& store() { return *store_; }
    DrawDriver& driver() { return *driver_; }

    /// Draw calls of the last finished frame (the current one while drawing).
    int drawCalls() const { return calls_; }
    /// Pictures left out of the last frame as wholly hidden.
    int culled() const { return culled_; }
    /// The screen pixels those would have filled.
    long long culledPixels() const { return culledPixels_; }
    /// Where the last frame was drawn again (with RenderOptions::damage): everywhere,
    /// only in its rectangle, or (an empty one) nowhere.
    const DamageTracker::Damage& lastDamage() const { return lastDamage_; }
    int atlasPages() const { return atlas_.livePages(); }
    std::size_t atlasBytes() const { return atlas_.liveBytes(); }
    /// Switches how pictures fill from the next frame on (for comparing the two).
    void setFill(RenderOptions::Fill fill);
    /// Switches leaving out hidden pictures (for comparing the two).
    void setCullHidden(bool on);
    /// The frame drawn so far, as RGBA bytes, top row first.
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    /// Forgets every texture (after the GPU lost them, or to start a scene's atlas afresh).
    void releaseTextures();

private:
    struct Draw;
    DrawBatch& batchFor(int page, bool opaque, DrawBox box, std::size_t vertexCount);
    void append(const Draw& d);
    void flush();
    void submit();
    void settle(bool whole);
    void cullHidden();
    void badGeometry(const char* why);

    RenderOptions options_;
    std::unique_ptr<DrawDriver> driver_;
    std::unique_ptr<TextureStore> store_;
    TextureAtlas atlas_;
    TextSource* text_ = nullptr;
    Engine* engine_ = nullptr;
    // The frame's batches since the last text: one per page (and blending), in drawing
    // order. A picture joins an earlier batch of its page when nothing drawn after that
    // batch overlaps it (the same pixels come out, in fewer calls); otherwise it starts
    // a new batch. Text is drawn in between (by drivers that draw it at once), so it
    // ends them all.
    std::vector<DrawBatch> batches_;
    std::size_t open_ = 0;      // batches in use this frame (the rest keep their memory)
    bool trimmed_ = false;      // opaque pictures unblended, others inside their outline
    bool sceneFresh_ = false;   // the next preload is a new scene's first frame
    double loadBudgetMs_ = -1;  // a frame's wait for new pictures (negative: no limit)
    int calls_ = 0;
    int culled_ = 0;
    long long culledPixels_ = 0;
    std::uint32_t drawn_ = 0;  // pictures and texts drawn so far this frame (ordered drivers)
    bool warnedBadGeometry_ = false;
    // The pictures since the last flush, in drawing order, held until the flush so
    // that those wholly hidden by later opaque ones can be left out.
    std::vector<Draw> pending_;
    std::vector<Vertex> pendingVertices_;  // their geometry, in the sprite's uv
    std::vector<int> pendingIndices_;
    int lastPage_ = -1;  // the page of the last picture asked for
    int width_ = 1, height_ = 1;
    // Damage: the driver's frame begins once the frame's pictures are all known.
    DamageTracker damage_;
    DamageTracker::Damage lastDamage_;
    Color clear_;
    bool settled_ = true;       // the driver's frame has begun
    bool skipDrawing_ = false;  // nothing changed: nothing is drawn
    bool clipped_ = false;      // drawing only within the damage
    bool forgetFrame_ = false;  // this frame's pictures were not all known when it began
    std::size_t texts_ = 0;     // texts held this frame
};

}  // namespace boo
