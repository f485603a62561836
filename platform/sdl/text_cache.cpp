/*
 * Turns strings into textures through one shared font and keeps the recent ones for reuse. The
 * constructor opens the first bundled font that loads; without one, get() returns null. A lookup
 * goes through index_ into entries_, a list ordered by last use, and a miss renders the text,
 * uploads it to the store and drops the oldest entry when the cache is full. Returned pointers
 * point into the list, so they hold only until that entry is evicted or clear() runs.
 */
#include "platform/sdl/text_cache.hpp"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/sdl/sdl_paths.hpp"

namespace boo::sdl {

namespace {
// Adding 0.5 rounds to the nearest step instead of down: 0.5 gives 127.5 + 0.5 = 128, and values
// outside 0..1 clamp to 0 or 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

TextCache::TextCache(TextureStore& store, std::size_t capacity)
    : store_(store), capacity_(std::max<std::size_t>(capacity, 1)) {
    if (!ttf_.ok()) {
        logWarn("text is off: the font library did not start ({})", TTF_GetError());
        return;
    }
    // The game's own fonts, from its asset folders (a phone or a browser has no others).
    // TTF_OpenFont reads through SDL_RWops, so a font inside an app package opens too.
    for (const auto& path : bundledFonts())
        if ((font_ = TTF_OpenFont(path.c_str(), 32))) break;
    if (!font_) logWarn("text is off: no fonts/Andika-Bold.ttf or fonts/Quicksand-Bold.ttf in the asset folders");
}

TextCache::~TextCache() {
    clear();
    if (font_) TTF_CloseFont(font_);
}

void TextCache::clear() {
    for (auto& n : entries_) store_.destroy(n.entry.tex);
    entries_.clear();
    index_.clear();
}

const TextCache::Entry* TextCache::get(const std::string& text, int pixelSize, Color color, int wrapWidth,
                                       TextAlign align) {
    if (!font_ || text.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 400);
    wrapWidth = std::max(wrapWidth, 0);
    SDL_Color c{channel(color.r), channel(color.g), channel(color.b), 255};
    // Built from the clamped values, so sizes 400 and 900 share one entry. The text comes last, so
    // commas or bars inside it cannot be mistaken for the other fields. Alpha is not part of the
    // key: the text is always rendered opaque.
    std::string key = std::to_string(pixelSize) + ',' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' +
                      std::to_string(c.b) + ',' + std::to_string(wrapWidth) + ',' +
                      std::to_string(static_cast<int>(align)) + '|' + text;
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without copying it, so the iterator held in index_ stays valid.
        entries_.splice(entries_.begin(), entries_, it->second);
        return &entries_.front().entry;
    }

    TTF_SetFontSize(font_, pixelSize);
    TTF_SetFontWrappedAlign(font_, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), c, static_cast<Uint32>(wrapWidth));
    // The store takes ARGB words, as the font's blended text mostly comes already.
    SDL_Surface* argb = surf ? SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (surf) SDL_FreeSurface(surf);
    TextureId tex = argb ? store_.create(argb->w, argb->h) : nullptr;
    Entry e{tex, argb ? argb->w : 0, argb ? argb->h : 0};
    if (tex) {
        SDL_LockSurface(argb);
        if (!store_.update(tex, PixelRect{0, 0, argb->w, argb->h}, static_cast<const std::uint32_t*>(argb->pixels),
                           argb->pitch)) {
            store_.destroy(tex);
            tex = e.tex = nullptr;
        }
        SDL_UnlockSurface(argb);
    }
    if (argb) SDL_FreeSurface(argb);
    if (!tex) {
        if (!warnedRender_) logWarn("cannot draw text '{}': {}", text, store_.lastError());
        warnedRender_ = true;
        return nullptr;
    }

    // Eviction waits until the new texture exists, so a failed render costs no cached entry. The
    // index entry goes before the node, because its key is read from that node.
    if (entries_.size() >= capacity_) {
        store_.destroy(entries_.back().entry.tex);
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({key, e});
    index_.emplace(std::move(key), entries_.begin());
    return &entries_.front().entry;
}

}  // namespace boo::sdl
