#pragma once
// Where pictures become GPU textures, whatever the GPU API: the atlas and the text
// cache make, fill and free their textures through a store the binding gives.
// Pixels are 0xAARRGGBB words.

#include <cstdint>
#include <string>

namespace boo {

/// A texture of a store; null is none.
using TextureId = void*;

/// Texels from the top left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

class TextureStore {
public:
    virtual ~TextureStore() = default;
    /// A w×h texture drawn blended with linear filtering, its texels undefined until
    /// updated; null (with lastError()) when none can be made.
    virtual TextureId create(int w, int h) = 0;
    virtual bool update(TextureId tex, const PixelRect& rect, const std::uint32_t* argb, int pitchBytes) = 0;
    virtual void destroy(TextureId tex) = 0;
    /// The widest texture allowed (0: no limit).
    virtual int maxSize() const = 0;
    /// Textures are drawn by SDL's software renderer.
    virtual bool software() const { return false; }
    virtual std::string lastError() const = 0;
};

}  // namespace boo
