#pragma once
// Atlas pages of sprites keyed by Sprite::id, packed as sprites first appear, on
// whatever GPU the binding's texture store talks to. Each regular page keeps a white
// block so flat-coloured triangles can share a batch with the sprites around them.
//
// A page's texture is never filled as a whole: only the sprites placed on it are
// uploaded. A new page is made about as big as the pictures waiting for it need,
// with room to spare, so a scene of a few pictures does not hold whole pages.
// Pictures are decoded on worker threads when a frame names several new ones at
// once (preload), in the order the frame draws them. Each slot knows whether
// its picture is fully opaque and, for pictures with wide transparent margins, the
// outline (in the sprite's uv) outside which every texel is transparent, so the
// GPU path can draw opaque pictures without blending and skip the empty margins.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/render/picture.hpp"
#include "platform/render/picture_loader.hpp"
#include "platform/render/render_options.hpp"
#include "platform/render/texture_store.hpp"

namespace boo {

struct Sprite;

/// Where a picture lives: atlas uv = (u0 + u·du, v0 + v·dv) for sprite uv (u, v).
struct AtlasSlot {
    int page = -1;
    float u0 = 0, v0 = 0, du = 0, dv = 0;
    bool opaque = false;  // every texel fully opaque
    bool empty = false;   // every texel fully transparent: nothing to draw
    int planes = 0;       // the outline of the visible texels, when it saves much
    std::array<UvPlane, 8> outline{};
    /// An upright rectangle (u0, v0, u1, v1 in the sprite's uv) inside which every texel
    /// a sample reads is fully opaque.
    bool hasInner = false;
    std::array<float, 4> inner{};
};

class TextureAtlas {
public:
    /// Pages are textures of `store`, which must outlive the atlas; picture files are
    /// read by `decoder`.
    TextureAtlas(TextureStore& store, const RenderOptions& options, PictureDecoder decoder);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// The sprite's slot, uploading it on first use. A sprite that cannot be read gets
    /// the magenta placeholder (logged once). Null only when no texture can be made.
    const AtlasSlot* slotOf(const Sprite& sprite);
    /// Decodes the sprites not yet placed, several at a time on worker threads, and
    /// places them in the order given, for at most `budgetMs` (< 0: until all are
    /// placed). What is not ready by then goes on decoding and is placed by later
    /// calls; slotOf() gives null for it meanwhile.
    void preload(const Sprite* const* sprites, std::size_t count, double budgetMs = -1);
    /// Pictures are still being decoded.
    bool loading() const { return loader_.busy(); }
    /// Frees every page that holds none of these sprites.
    void keepOnly(const Sprite* const* sprites, std::size_t count);
    /// A white slot (du = dv = 0), on `preferredPage` when that page has one.
    const AtlasSlot* white(int preferredPage);
    /// Forgets a sprite; a page left with no sprite on it is freed.
    void release(std::uint64_t spriteId);
    /// Counts frames, and frees pages no frame has drawn from for `idleFrames` frames.
    void frameStarted(int idleFrames);
    /// The page was drawn from this frame.
    void used(int page);

    TextureId texture(int page) const;
    /// Pages ever made (indices stay valid); livePages() counts those still held.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int livePages() const;
    std::size_t liveBytes() const;
    void clear();
    /// Screen pixels per world unit of the camera: a picture is held smaller than its
    /// sprite asks (Sprite::loadScale) only as far as the camera shows it smaller.
    void setWorldScale(float pixelsPerUnit) { worldScale_ = pixelsPerUnit; }
    /// Whether pictures placed from now on get their outline and opacity found.
    void setAnalyse(bool on) { options_.analyse = on; }

private:
    struct Page;

    PictureLimits limits() const { return {maxTexture_, options_.padding, options_.analyse}; }
    bool place(const Picture& px, AtlasSlot& out);
    void uploadPadding(Page& page, const Picture& px, int x, int y);
    Page* newPage(int w, int h, bool packed);
    bool ownPage(int paddedW, int paddedH) const;
    std::pair<int, int> newPageSize(int paddedW, int paddedH) const;
    const AtlasSlot* placeholder();
    const AtlasSlot* store(std::uint64_t id, const std::string& name, const Picture& px);
    void freePage(std::size_t index);
    static void trimHeaps();

    TextureStore& store_;
    RenderOptions options_;
    int maxTexture_ = 0;    // 0: no limit
    float worldScale_ = 0;  // 0: not told
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<std::uint64_t, AtlasSlot> slots_;
    AtlasSlot placeholder_;
    bool hasPlaceholder_ = false;
    std::uint64_t frame_ = 0;
    PictureLoader loader_;
    std::unordered_set<std::uint64_t> warned_;  // sprites whose failure was logged
};

}  // namespace boo
