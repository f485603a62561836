/*
 * Packs sprites into shared texture pages and hands out slots that map sprite uv to page uv. On a
 * sprite's first use slotOf() decodes it to ARGB, place() finds room on a page and uploads it with
 * padding, and the resulting slot is remembered by sprite id. A sprite that fails on the way
 * shares the placeholder's slot. Slots refer to pages by their index in pages_, which only grows
 * until clear() drops pages and slots together; slot pointers do not survive that call.
 */
#include "platform/sdl/texture_atlas.hpp"

#include <SDL_image.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <unordered_set>

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"

namespace boo::sdl {

namespace {
constexpr int kWhiteBlock = 4;
constexpr int kPlaceholderSize = 8;
constexpr std::uint32_t kMagenta = 0xffff00ffu;  // ARGB

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Transparent pixels take the colour of their visible neighbours, so linear
// filtering at a sprite's outline blends towards its own colour, not black.
void bleedColour(std::vector<std::uint32_t>& px, int w, int h) {
    // A pixel counts as known when its alpha is not 0, however faint it is. Only unknown pixels
    // are rewritten, and they keep alpha 0, so the picture looks the same when drawn unfiltered.
    std::vector<std::uint8_t> known(px.size());
    bool anyHidden = false;
    for (std::size_t i = 0; i < px.size(); ++i) {
        known[i] = (px[i] >> 24) != 0;
        anyHidden |= !known[i];
    }
    if (!anyHidden) return;
    std::vector<std::pair<std::size_t, std::uint32_t>> updates;
    for (int pass = 0; pass < 2; ++pass) {
        // New colours are gathered first and applied after the scan. Written at once, they would
        // feed the next pixel of the same pass and smear right and down. Two passes thus reach two
        // pixels out from the outline.
        updates.clear();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
                if (known[i]) continue;
                std::uint32_t r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        std::size_t j = static_cast<std::size_t>(ny) * static_cast<std::size_t>(w) +
                                        static_cast<std::size_t>(nx);
                        if (!known[j]) continue;
                        r += (px[j] >> 16) & 0xff;
                        g += (px[j] >> 8) & 0xff;
                        b += px[j] & 0xff;
                        ++n;
                    }
                // The average of the known neighbours, with alpha left at 0: one pure red and one
                // pure blue neighbour give 255 / 2 = 127 in each channel, so 0x007f007f.
                if (n) updates.emplace_back(i, ((r / n) << 16) | ((g / n) << 8) | (b / n));
            }
        if (updates.empty()) break;
        for (auto& [i, c] : updates) {
            px[i] = c;
            known[i] = 1;
        }
    }
}
}  // namespace

// A decoded picture, its rows stored without gaps, so pixel (x, y) is argb[y * w + x].
struct TextureAtlas::Pixels {
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;
};

// One texture with its packing state. The packer's context keeps pointers into nodes and into
// itself, so a Page must stay where it was initialised; pages_ holds it by unique_ptr for that
// reason.
struct TextureAtlas::Page {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool packed = false;
    stbrp_context ctx{};
    std::vector<stbrp_node> nodes;
    AtlasSlot white;
    bool hasWhite = false;

    ~Page() {
        if (tex) SDL_DestroyTexture(tex);
    }
};

namespace {
// Shared by all atlases and untouched by clear(), so a sprite that is decoded again after a reset
// does not log its warning again.
std::unordered_set<std::uint64_t>& warnedSprites() {
    static std::unordered_set<std::uint64_t> warned;
    return warned;
}
}  // namespace

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, const SdlRenderOptions& options)
    : renderer_(renderer), options_(options) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
        // The software renderer reports no limit, but its triangle filler wraps texture
        // coordinates on textures much wider than 2048: keep its textures that size.
        if (info.flags & SDL_RENDERER_SOFTWARE) maxTexture_ = maxTexture_ > 0 ? std::min(maxTexture_, 2048) : 2048;
    }
    // The lower bound comes first, so the renderer's limit has the last word. When that limit is
    // unknown (0), the page size is kept as asked for, 16 at least.
    options_.pageSize = std::max(options_.pageSize, 16);
    if (maxTexture_ > 0) options_.pageSize = std::min(options_.pageSize, maxTexture_);
    options_.padding = std::clamp(options_.padding, 0, 8);
}

TextureAtlas::~TextureAtlas() = default;

void TextureAtlas::clear() {
    pages_.clear();
    slots_.clear();
    // The placeholder's slot names a page that is now gone, so it has to be placed anew on next
    // use.
    hasPlaceholder_ = false;
}

SDL_Texture* TextureAtlas::texture(int page) const {
    // A default slot has page -1, which gives null here instead of reading outside the vector.
    return page >= 0 && page < pageCount() ? pages_[static_cast<std::size_t>(page)]->tex : nullptr;
}

TextureAtlas::Page* TextureAtlas::newPage(int w, int h, bool packed) {
    auto page = std::make_unique<Page>();
    page->tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!page->tex) {
        logError("cannot make a {}x{} atlas page: {}", w, h, SDL_GetError());
        return nullptr;
    }
    page->w = w;
    page->h = h;
    SDL_SetTextureBlendMode(page->tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(page->tex, SDL_ScaleModeLinear);
    // SDL leaves a new texture's contents undefined, so the page is cleared to transparent before
    // anything is placed on it.
    std::vector<std::uint32_t> zero(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    SDL_UpdateTexture(page->tex, nullptr, zero.data(), w * 4);
    page->packed = packed;
    if (packed) {
        // With one node per pixel of width the packer can work at full precision, without rounding
        // widths up.
        page->nodes.resize(static_cast<std::size_t>(w));
        stbrp_init_target(&page->ctx, w, h, page->nodes.data(), w);
        stbrp_rect r{};
        r.w = kWhiteBlock;
        r.h = kWhiteBlock;
        if (stbrp_pack_rects(&page->ctx, &r, 1) && r.was_packed) {
            std::vector<std::uint32_t> white(kWhiteBlock * kWhiteBlock, 0xffffffffu);
            SDL_Rect dst{r.x, r.y, kWhiteBlock, kWhiteBlock};
            // The block is packed before any sprite, while the page is still empty. The page
            // number stored below is pages_.size() because the page is appended only at the end;
            // moving the push_back up would make it one too high. With the block at (0, 0) of a
            // 1024-pixel page, u is 2 / 1024.
            SDL_UpdateTexture(page->tex, &dst, white.data(), kWhiteBlock * 4);
            // The block's centre: every filter reads only white there.
            page->white = {static_cast<int>(pages_.size()), (r.x + kWhiteBlock * 0.5f) / static_cast<float>(w),
                           (r.y + kWhiteBlock * 0.5f) / static_cast<float>(h), 0, 0};
            page->hasWhite = true;
        }
    }
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

bool TextureAtlas::place(const Pixels& px, AtlasSlot& out) {
    const int pad = options_.padding;
    // Room is needed for the padding on both sides: a 100 × 50 picture with padding 2 takes 104 ×
    // 54.
    const int pw = px.w + 2 * pad, ph = px.h + 2 * pad;
    Page* target = nullptr;
    int x = 0, y = 0;
    if (pw > options_.pageSize || ph > options_.pageSize) {
        // The page is exactly as big as the padded picture, so x and y stay 0.
        target = newPage(pw, ph, false);  // a picture bigger than a page gets its own
    } else {
        auto tryPack = [&](Page& p) {
            // A page made for a single picture has no packing context set up, so it must never
            // reach the packer.
            if (!p.packed) return false;
            stbrp_rect r{};
            r.w = pw;
            r.h = ph;
            if (!stbrp_pack_rects(&p.ctx, &r, 1) || !r.was_packed) return false;
            x = r.x;
            y = r.y;
            return true;
        };
        // The first page with room wins, in order of creation, so older pages fill up before a new
        // one is made.
        for (auto& p : pages_)
            if (tryPack(*p)) {
                target = p.get();
                break;
            }
        if (!target) {
            target = newPage(options_.pageSize, options_.pageSize, true);
            if (target && !tryPack(*target)) return false;
        }
    }
    if (!target) return false;

    // The picture with its padding, the padding repeating the picture's edge.
    std::vector<std::uint32_t> buf(static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph));
    for (int by = 0; by < ph; ++by) {
        // Clamping repeats the edge pixels: with padding 2 and height 5, rows 0 to 8 read source
        // rows 0, 0, 0, 1, 2, 3, 4, 4, 4. Linear filtering at the border then meets the picture's
        // own colour and not a neighbouring sprite.
        int sy = std::clamp(by - pad, 0, px.h - 1);
        for (int bx = 0; bx < pw; ++bx) {
            int sx = std::clamp(bx - pad, 0, px.w - 1);
            buf[static_cast<std::size_t>(by) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(bx)] =
                px.argb[static_cast<std::size_t>(sy) * static_cast<std::size_t>(px.w) + static_cast<std::size_t>(sx)];
        }
    }
    SDL_Rect dst{x, y, pw, ph};
    if (SDL_UpdateTexture(target->tex, &dst, buf.data(), pw * 4) != 0) {
        logError("cannot upload a sprite to its atlas page: {}", SDL_GetError());
        return false;
    }
    int pageIndex = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == target) pageIndex = static_cast<int>(i);
    float fw = static_cast<float>(target->w), fh = static_cast<float>(target->h);
    // The slot covers the picture without its padding. Packed at x = 4 on a 1024-pixel page with
    // padding 2, a picture 100 wide gets u0 = 6 / 1024 and du = 100 / 1024.
    out = {pageIndex, (x + pad) / fw, (y + pad) / fh, px.w / fw, px.h / fh};
    return true;
}

// Run-time pixels are preferred over the file. Whatever goes wrong leaves argb null and a reason
// set, and both sources share the one warning further down. The caller must look at ok before
// using the result, which is empty on failure.
TextureAtlas::Pixels TextureAtlas::decode(const Sprite& sprite, bool& ok) {
    ok = false;
    Pixels out;
    SurfacePtr src;
    std::string reason;
    if (sprite.pixels) {
        // Negative sizes count as 0 here, because converted to size_t they would turn into huge
        // numbers.
        std::size_t want = static_cast<std::size_t>(std::max(sprite.width, 0)) *
                           static_cast<std::size_t>(std::max(sprite.height, 0)) * 4;
        if (sprite.width <= 0 || sprite.height <= 0 || sprite.pixels->size() != want) {
            reason = "run-time pixels do not match the sprite's size";
        } else {
            // SDL only reads through this pointer here.
            void* data = const_cast<std::uint8_t*>(sprite.pixels->data());
            // This surface borrows the sprite's bytes without copying them. The conversion below
            // makes a surface of its own, so the result does not depend on the sprite's memory.
            src.reset(SDL_CreateRGBSurfaceWithFormatFrom(data, sprite.width, sprite.height, 32, sprite.width * 4,
                                                         SDL_PIXELFORMAT_RGBA32));
            if (!src) reason = SDL_GetError();
        }
    } else if (!sprite.file.empty()) {
        src.reset(IMG_Load(sprite.file.string().c_str()));
        if (!src) reason = IMG_GetError();
    } else {
        reason = "no file and no pixels";
    }
    SurfacePtr argb;
    if (src) {
        argb.reset(SDL_ConvertSurfaceFormat(src.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!argb) reason = SDL_GetError();
    }
    if (argb && maxTexture_ > 0) {
        // Too big for this GPU: shrink it; uv 0..1 still spans the whole picture.
        int limit = maxTexture_ - 2 * options_.padding;
        // The limit leaves room for the padding that place() adds. With a maximum of 2048 and
        // padding 2 it is 2044, so a 4088 × 1000 picture is halved to 2044 × 500. The smaller
        // factor of the two sides is used, which keeps the proportions; a very thin picture keeps
        // at least one pixel.
        if (argb->w > limit || argb->h > limit) {
            float f = std::min(static_cast<float>(limit) / static_cast<float>(argb->w),
                               static_cast<float>(limit) / static_cast<float>(argb->h));
            int nw = std::max(1, static_cast<int>(static_cast<float>(argb->w) * f));
            int nh = std::max(1, static_cast<int>(static_cast<float>(argb->h) * f));
            SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, nw, nh, 32, SDL_PIXELFORMAT_ARGB8888));
            // The stretch needs two 32-bit surfaces of the same format, hence its place after the
            // conversion. If it fails, the oversized picture is dropped, as no texture could hold
            // it.
            if (small && SDL_SoftStretchLinear(argb.get(), nullptr, small.get(), nullptr) == 0)
                argb = std::move(small);
            else
                argb.reset();
            if (!argb) reason = SDL_GetError();
        }
    }
    if (!argb) {
        if (warnedSprites().insert(sprite.id).second)
            logWarn("cannot draw sprite '{}' ({}): {}; drawing a placeholder", sprite.path, sprite.file.string(),
                    reason);
        return out;
    }
    out.w = argb->w;
    out.h = argb->h;
    out.argb.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
    SDL_LockSurface(argb.get());
    // Copied row by row because a surface's pitch may be larger than w * 4 bytes.
    for (int y = 0; y < out.h; ++y)
        SDL_memcpy(out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.w),
                   static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb->pitch),
                   static_cast<std::size_t>(out.w) * 4);
    SDL_UnlockSurface(argb.get());
    bleedColour(out.argb, out.w, out.h);
    ok = true;
    return out;
}

const AtlasSlot* TextureAtlas::placeholder() {
    if (!hasPlaceholder_) {
        Pixels px;
        px.w = px.h = kPlaceholderSize;
        px.argb.assign(kPlaceholderSize * kPlaceholderSize, kMagenta);
        // On failure hasPlaceholder_ stays false, so the next sprite that fails tries again.
        if (!place(px, placeholder_)) return nullptr;
        hasPlaceholder_ = true;
    }
    return &placeholder_;
}

const AtlasSlot* TextureAtlas::slotOf(const Sprite& sprite) {
    // Failures are remembered too: a stored page of -1 returns null without decoding the sprite
    // again. Pixels changed later under the same id are not picked up until clear().
    if (auto it = slots_.find(sprite.id); it != slots_.end()) return it->second.page >= 0 ? &it->second : nullptr;
    bool ok = false;
    Pixels px = decode(sprite, ok);
    AtlasSlot slot;
    if (!ok || !place(px, slot)) {
        const AtlasSlot* ph = placeholder();
        slot = ph ? *ph : AtlasSlot{};
    }
    // References to unordered_map elements survive rehashing, so the returned pointer stays good
    // while other sprites are added.
    auto& stored = slots_[sprite.id] = slot;
    return stored.page >= 0 ? &stored : nullptr;
}

const AtlasSlot* TextureAtlas::white(int preferredPage) {
    if (preferredPage >= 0 && preferredPage < pageCount() && pages_[static_cast<std::size_t>(preferredPage)]->hasWhite)
        return &pages_[static_cast<std::size_t>(preferredPage)]->white;
    // Another page's block costs a texture change but still draws. Only when no page has one, as
    // before the first sprite, is a new page made; sprites can be packed onto it later.
    for (auto& p : pages_)
        if (p->hasWhite) return &p->white;
    Page* p = newPage(options_.pageSize, options_.pageSize, true);
    return p && p->hasWhite ? &p->white : nullptr;
}

}  // namespace boo::sdl
