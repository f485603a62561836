#pragma once
// Internal to the SDL binding: the game's font and the textures of recently drawn
// text, least recently used first out.

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/core/math.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/text_source.hpp"
#include "platform/render/texture_store.hpp"
#include "platform/sdl/sdl_init.hpp"

typedef struct _TTF_Font TTF_Font;

namespace boo::sdl {

class TextCache final : public TextSource {
public:
    /// Text textures are made in `store`, which must outlive the cache.
    TextCache(TextureStore& store, std::size_t capacity);
    ~TextCache() override;
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    using Entry = TextSource::Text;
    /// In the game's font; null without a font too.
    const Entry* get(const std::string& text, int pixelSize, Color color, int wrapWidth, TextAlign align) override;
    bool hasFont() const { return font_ != nullptr; }
    std::size_t size() const { return entries_.size(); }
    void clear() override;

private:
    struct Node {
        std::string key;
        Entry entry;
    };
    TextureStore& store_;
    std::size_t capacity_;
    TtfLibrary ttf_;
    TTF_Font* font_ = nullptr;
    std::list<Node> entries_;  // most recent first
    std::unordered_map<std::string, std::list<Node>::iterator> index_;
    bool warnedRender_ = false;
};

}  // namespace boo::sdl
