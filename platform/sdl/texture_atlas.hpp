#pragma once
// Internal to the SDL binding: atlas pages of sprites keyed by Sprite::id, packed
// as sprites first appear. Each regular page keeps a white block so flat-coloured
// triangles can share a batch with the sprites around them.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/sdl/sdl_render_backend.hpp"

namespace boo {
struct Sprite;
}

namespace boo::sdl {

/// Where a picture lives: atlas uv = (u0 + u·du, v0 + v·dv) for sprite uv (u, v).
struct AtlasSlot {
    int page = -1;
    float u0 = 0, v0 = 0, du = 0, dv = 0;
};

class TextureAtlas {
public:
    TextureAtlas(SDL_Renderer* renderer, const SdlRenderOptions& options);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// The sprite's slot, uploading it on first use. A sprite that cannot be read gets
    /// the magenta placeholder (logged once). Null only when no texture can be made.
    const AtlasSlot* slotOf(const Sprite& sprite);
    /// A white slot (du = dv = 0), on `preferredPage` when that page has one.
    const AtlasSlot* white(int preferredPage);

    SDL_Texture* texture(int page) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }
    void clear();

private:
    struct Page;
    struct Pixels;

    bool place(const Pixels& px, AtlasSlot& out);
    Page* newPage(int w, int h, bool packed);
    const AtlasSlot* placeholder();
    Pixels decode(const Sprite& sprite, bool& ok);

    SDL_Renderer* renderer_;
    SdlRenderOptions options_;
    int maxTexture_ = 0;  // 0: no limit
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<std::uint64_t, AtlasSlot> slots_;
    AtlasSlot placeholder_;
    bool hasPlaceholder_ = false;
};

}  // namespace boo::sdl
