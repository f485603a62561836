#include "platform/render/texture_atlas.hpp"

#include <stb_rect_pack.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <string>

#include "platform/core/log.hpp"
#include "platform/render/picture.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

namespace {
constexpr int kWhiteBlock = 4;
constexpr int kMinPage = 256;
constexpr int kPageStep = 128;
constexpr int kPlaceholderSize = 8;
constexpr std::uint32_t kMagenta = 0xffff00ffu;  // ARGB

}  // namespace

struct TextureAtlas::Page {
    TextureStore* store = nullptr;
    TextureId tex = nullptr;
    int w = 0, h = 0;
    bool packed = false;
    stbrp_context ctx{};
    std::vector<stbrp_node> nodes;
    AtlasSlot white;
    bool hasWhite = false;
    int sprites = 0;             // live slots on it
    std::uint64_t lastUsed = 0;  // frame it was last drawn from

    ~Page() {
        if (tex) store->destroy(tex);
    }
};

TextureAtlas::TextureAtlas(TextureStore& store, const RenderOptions& options, PictureDecoder decoder)
    : store_(store), options_(options), loader_(std::move(decoder)) {
#if defined(__GLIBC__)
    // Decoded pictures and textures are megabytes each and come and go with scenes.
    // glibc's malloc would raise its threshold for mapping such blocks after the first
    // is freed and then keep them in its heaps (one per decoding thread), so memory
    // grew scene after scene; a fixed threshold hands every freed one straight back.
    static const bool bigBlocksMapped = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
    (void)bigBlocksMapped;
#endif
    maxTexture_ = store_.maxSize();
    // The software renderer reports no limit, but its triangle filler wraps texture
    // coordinates on textures much wider than 2048: keep its textures that size.
    if (store_.software()) maxTexture_ = maxTexture_ > 0 ? std::min(maxTexture_, 2048) : 2048;
    options_.pageSize = std::max(options_.pageSize, 16);
    if (maxTexture_ > 0) options_.pageSize = std::min(options_.pageSize, maxTexture_);
    options_.padding = std::clamp(options_.padding, 0, 8);
}

void TextureAtlas::clear() {
    pages_.clear();
    slots_.clear();
    hasPlaceholder_ = false;
}

TextureId TextureAtlas::texture(int page) const {
    return page >= 0 && page < pageCount() ? pages_[static_cast<std::size_t>(page)]->tex : nullptr;
}

int TextureAtlas::livePages() const {
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](const auto& p) { return p->tex; }));
}

std::size_t TextureAtlas::liveBytes() const {
    std::size_t bytes = 0;
    for (const auto& p : pages_)
        if (p->tex) bytes += static_cast<std::size_t>(p->w) * static_cast<std::size_t>(p->h) * 4;
    return bytes;
}

TextureAtlas::Page* TextureAtlas::newPage(int w, int h, bool packed) {
    auto page = std::make_unique<Page>();
    page->store = &store_;
    page->tex = store_.create(w, h);
    if (!page->tex) {
        logError("cannot make a {}x{} atlas page: {}", w, h, store_.lastError());
        return nullptr;
    }
    page->w = w;
    page->h = h;
    page->lastUsed = frame_;
    // Only what is placed is ever uploaded: filtering never reads past a sprite's padding.
    page->packed = packed;
    if (packed) {
        page->nodes.resize(static_cast<std::size_t>(w));
        stbrp_init_target(&page->ctx, w, h, page->nodes.data(), w);
        stbrp_rect r{};
        r.w = kWhiteBlock;
        r.h = kWhiteBlock;
        if (stbrp_pack_rects(&page->ctx, &r, 1) && r.was_packed) {
            std::vector<std::uint32_t> white(kWhiteBlock * kWhiteBlock, 0xffffffffu);
            PixelRect dst{r.x, r.y, kWhiteBlock, kWhiteBlock};
            store_.update(page->tex, dst, white.data(), kWhiteBlock * 4);
            // The block's centre: every filter reads only white there.
            page->white = {static_cast<int>(pages_.size()), (r.x + kWhiteBlock * 0.5f) / static_cast<float>(w),
                           (r.y + kWhiteBlock * 0.5f) / static_cast<float>(h), 0, 0};
            page->hasWhite = true;
        }
    }
    // A freed page's place is taken again, so indices stay small and valid.
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i]->tex) {
            if (page->hasWhite) page->white.page = static_cast<int>(i);
            pages_[i] = std::move(page);
            return pages_[i].get();
        }
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

bool TextureAtlas::ownPage(int pw, int ph) const {
    return pw > options_.pageSize || ph > options_.pageSize;  // a picture bigger than a page
}

std::pair<int, int> TextureAtlas::newPageSize(int pw, int ph) const {
    // Room for this picture and for those still being decoded (they are placed next),
    // and some to spare: a scene's pages come out about as big as what they hold.
    const int pad = options_.padding, full = options_.pageSize;
    // A packer fills some 85 % of a page. Beside the small pictures a fifth and more is
    // kept spare for what the scene shows a little later (a popup, a prop's other
    // look), so it needs no page of its own and frames keep their few draw calls; a
    // backdrop needs none around it.
    const double big = 0.25 * full * full;
    double need = kWhiteBlock * kWhiteBlock;
    int wide = 0, tall = 0;
    auto add = [&](int w, int h) {
        if (ownPage(w, h)) return;
        double area = static_cast<double>(w) * h;
        need += area / (area > big ? 0.85 : 0.6);
        wide = std::max(wide, w);
        tall = std::max(tall, h);
    };
    add(pw, ph);
    auto addJob = [&](const PictureJob& job) {
        add(heldSize(job.width, job.scale) + 2 * pad, heldSize(job.height, job.scale) + 2 * pad);
    };
    loader_.forEachPending(addJob);
    // Pictures that come one by one later (a prop changing its look) do not get a
    // page each: a new page is at least an eighth of the biggest one held.
    for (const auto& p : pages_)
        if (p->tex && p->packed) need = std::max(need, static_cast<double>(p->w) * p->h / 8);
    // Any size will do (no mipmaps, edges clamped); steps keep the packer's work small.
    auto step = [&](double v) {
        return std::clamp(static_cast<int>(std::ceil(v / kPageStep)) * kPageStep, std::min(kMinPage, full), full);
    };
    int w = step(std::max(std::sqrt(need), static_cast<double>(wide)));
    int h = step(std::max(need / w, static_cast<double>(tall)));
    if (store_.software()) {
        // Its texel lookups round the same way only on pages of power-of-two sides.
        w = std::min(std::bit_ceil(static_cast<unsigned>(w)), static_cast<unsigned>(full));
        h = std::min(std::bit_ceil(static_cast<unsigned>(h)), static_cast<unsigned>(full));
    }
    return {w, h};
}

void TextureAtlas::freePage(std::size_t index) {
    auto& p = pages_[index];
    if (!p->tex) return;
    for (auto it = slots_.begin(); it != slots_.end();)
        it = it->second.page == static_cast<int>(index) ? slots_.erase(it) : std::next(it);
    if (hasPlaceholder_ && placeholder_.page == static_cast<int>(index)) hasPlaceholder_ = false;
    p = std::make_unique<Page>();  // the texture goes with the old one
}

bool TextureAtlas::place(const Picture& px, AtlasSlot& out) {
    const int pad = options_.padding;
    const int pw = px.w + 2 * pad, ph = px.h + 2 * pad;
    Page* target = nullptr;
    int x = 0, y = 0;
    if (ownPage(pw, ph)) {
        target = newPage(pw, ph, false);
    } else {
        auto tryPack = [&](Page& p) {
            if (!p.packed || !p.tex) return false;
            stbrp_rect r{};
            r.w = pw;
            r.h = ph;
            if (!stbrp_pack_rects(&p.ctx, &r, 1) || !r.was_packed) return false;
            x = r.x;
            y = r.y;
            return true;
        };
        for (auto& p : pages_)
            if (tryPack(*p)) {
                target = p.get();
                break;
            }
        if (!target) {
            auto [w, h] = newPageSize(pw, ph);
            target = newPage(w, h, true);
            if (target && !tryPack(*target)) return false;
        }
    }
    if (!target) return false;

    // The picture straight from its pixels, then the padding around it repeating its
    // edge: no padded copy of a big picture is made.
    const int pitch = px.w * 4;
    PixelRect dst{x + pad, y + pad, px.w, px.h};
    if (!store_.update(target->tex, dst, px.argb.data(), pitch)) {
        logError("cannot upload a sprite to its atlas page: {}", store_.lastError());
        return false;
    }
    if (pad > 0) uploadPadding(*target, px, x, y);
    int pageIndex = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].get() == target) pageIndex = static_cast<int>(i);
    float fw = static_cast<float>(target->w), fh = static_cast<float>(target->h);
    out = {pageIndex, (x + pad) / fw, (y + pad) / fh, px.w / fw, px.h / fh};
    out.opaque = px.opaque;
    out.empty = px.empty;
    out.planes = px.planes;
    out.outline = px.outline;
    out.hasInner = px.hasInner;
    out.inner = px.inner;
    ++target->sprites;
    target->lastUsed = frame_;
    return true;
}

// The padding around a placed picture repeats its edge texels, so filtering at its
// edge never reads a neighbour's.
void TextureAtlas::uploadPadding(Page& page, const Picture& px, int x, int y) {
    const int pad = options_.padding, pw = px.w + 2 * pad;
    auto at = [&](int sx, int sy) {
        return px.argb[static_cast<std::size_t>(std::clamp(sy, 0, px.h - 1)) * static_cast<std::size_t>(px.w) +
                       static_cast<std::size_t>(std::clamp(sx, 0, px.w - 1))];
    };
    std::vector<std::uint32_t> strip;
    // Top and bottom rows across the whole padded width.
    for (int side = 0; side < 2; ++side) {
        strip.resize(static_cast<std::size_t>(pw) * static_cast<std::size_t>(pad));
        for (int by = 0; by < pad; ++by)
            for (int bx = 0; bx < pw; ++bx)
                strip[static_cast<std::size_t>(by) * static_cast<std::size_t>(pw) + static_cast<std::size_t>(bx)] =
                    at(bx - pad, side == 0 ? 0 : px.h - 1);
        PixelRect r{x, side == 0 ? y : y + pad + px.h, pw, pad};
        store_.update(page.tex, r, strip.data(), pw * 4);
    }
    // Left and right columns beside the picture.
    for (int side = 0; side < 2; ++side) {
        strip.resize(static_cast<std::size_t>(pad) * static_cast<std::size_t>(px.h));
        for (int by = 0; by < px.h; ++by)
            for (int bx = 0; bx < pad; ++bx)
                strip[static_cast<std::size_t>(by) * static_cast<std::size_t>(pad) + static_cast<std::size_t>(bx)] =
                    at(side == 0 ? 0 : px.w - 1, by);
        PixelRect r{side == 0 ? x : x + pad + px.w, y + pad, pad, px.h};
        store_.update(page.tex, r, strip.data(), pad * 4);
    }
}

const AtlasSlot* TextureAtlas::placeholder() {
    if (!hasPlaceholder_) {
        Picture px;
        px.w = px.h = kPlaceholderSize;
        px.argb.assign(kPlaceholderSize * kPlaceholderSize, kMagenta);
        px.opaque = true;
        if (!place(px, placeholder_)) return nullptr;
        hasPlaceholder_ = true;
    }
    return &placeholder_;
}

const AtlasSlot* TextureAtlas::store(std::uint64_t id, const std::string& name, const Picture& px) {
    AtlasSlot slot;
    bool ok = !px.argb.empty();
    if (!ok && warned_.insert(id).second) logWarn("cannot draw sprite {}: {}; drawing a placeholder", name, px.reason);
    if (!ok || !place(px, slot)) {
        const AtlasSlot* ph = placeholder();
        slot = ph ? *ph : AtlasSlot{};
    }
    auto& stored = slots_[id] = slot;
    return stored.page >= 0 ? &stored : nullptr;
}

namespace {
std::string nameOf(const Sprite& s) { return "'" + s.path + "' (" + s.file.string() + ")"; }
}  // namespace

const AtlasSlot* TextureAtlas::slotOf(const Sprite& sprite) {
    if (auto it = slots_.find(sprite.id); it != slots_.end()) return it->second.page >= 0 ? &it->second : nullptr;
    if (loader_.queued(sprite.id)) return nullptr;  // on its way: drawn once it is here
    Picture px = preparePicture(pictureJobOf(sprite, worldScale_), loader_.decoder(), limits());
    return store(sprite.id, nameOf(sprite), px);
}

TextureAtlas::~TextureAtlas() = default;

void TextureAtlas::preload(const Sprite* const* sprites, std::size_t count, double budgetMs) {
    for (std::size_t i = 0; i < count; ++i) {
        const Sprite* s = sprites[i];
        if (s && !slots_.contains(s->id)) loader_.request(nameOf(*s), pictureJobOf(*s, worldScale_));
    }
    if (!loader_.busy()) return;
    using Clock = std::chrono::steady_clock;
    auto deadline = budgetMs < 0 ? Clock::time_point::max()
                                 : Clock::now() + std::chrono::microseconds(static_cast<long long>(budgetMs * 1000));
    loader_.collect(limits(), deadline, [this](std::uint64_t id, const std::string& name, Picture& px) {
        store(id, name, px);
        if (!loader_.busy()) trimHeaps();
    });
}

void TextureAtlas::trimHeaps() {
#if defined(__GLIBC__)
    // The decoding threads each left a heap holding what their pictures needed; the
    // pictures are on their pages now, so that memory goes back to the system.
    malloc_trim(0);
#endif
}

void TextureAtlas::keepOnly(const Sprite* const* sprites, std::size_t count) {
    std::vector<bool> keep(pages_.size(), false);
    for (std::size_t i = 0; i < count; ++i)
        if (auto it = sprites[i] ? slots_.find(sprites[i]->id) : slots_.end(); it != slots_.end())
            if (it->second.page >= 0 && static_cast<std::size_t>(it->second.page) < keep.size())
                keep[static_cast<std::size_t>(it->second.page)] = true;
    bool freed = false;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!keep[i] && pages_[i]->tex) {
            freePage(i);
            freed = true;
        }
    if (freed) trimHeaps();
}

const AtlasSlot* TextureAtlas::white(int preferredPage) {
    if (preferredPage >= 0 && preferredPage < pageCount() && pages_[static_cast<std::size_t>(preferredPage)]->hasWhite)
        return &pages_[static_cast<std::size_t>(preferredPage)]->white;
    for (auto& p : pages_)
        if (p->hasWhite) return &p->white;
    auto [w, h] = newPageSize(kWhiteBlock, kWhiteBlock);
    Page* p = newPage(w, h, true);
    return p && p->hasWhite ? &p->white : nullptr;
}

void TextureAtlas::release(std::uint64_t spriteId) {
    loader_.cancel(spriteId);
    auto it = slots_.find(spriteId);
    if (it == slots_.end()) return;
    int page = it->second.page;
    bool isPlaceholder = hasPlaceholder_ && page == placeholder_.page && it->second.u0 == placeholder_.u0 &&
                         it->second.v0 == placeholder_.v0;
    slots_.erase(it);
    if (page < 0 || page >= pageCount() || isPlaceholder) return;
    Page& p = *pages_[static_cast<std::size_t>(page)];
    if (--p.sprites <= 0) freePage(static_cast<std::size_t>(page));
}

void TextureAtlas::frameStarted(int idleFrames) {
    ++frame_;
    if (idleFrames <= 0) return;
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i]->tex && frame_ - pages_[i]->lastUsed > static_cast<std::uint64_t>(idleFrames)) freePage(i);
}

void TextureAtlas::used(int page) {
    if (page >= 0 && page < pageCount()) pages_[static_cast<std::size_t>(page)]->lastUsed = frame_;
}

}  // namespace boo
