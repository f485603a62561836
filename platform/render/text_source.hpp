#pragma once
// Text as textures, made by the binding's font library in the renderer's texture
// store.

#include <string>

#include "platform/core/math.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/texture_store.hpp"

namespace boo {

class TextSource {
public:
    virtual ~TextSource() = default;
    struct Text {
        TextureId tex = nullptr;
        int w = 0, h = 0;
    };
    /// White-to-colour text `pixelSize` tall, wrapped at `wrapWidth` pixels (0: only at
    /// line breaks); null for text that cannot be drawn. The colour's alpha is left to
    /// the caller, so fades reuse one texture.
    virtual const Text* get(const std::string& text, int pixelSize, Color color, int wrapWidth, TextAlign align) = 0;
    /// Forgets every texture.
    virtual void clear() = 0;
};

}  // namespace boo
