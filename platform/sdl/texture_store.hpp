#pragma once
// Internal to the SDL binding: where pictures become GPU textures. The atlas and the
// text cache make, fill and free their textures through a store, on an SDL renderer
// or on the window's own OpenGL context alike. Pixels are ARGB8888 words (0xAARRGGBB).

#include <SDL.h>

#include <cstdint>
#include <string>

namespace boo::sdl {

/// A texture of a store; null is none.
using TextureId = void*;

class TextureStore {
public:
    virtual ~TextureStore() = default;
    /// A w×h texture drawn blended with linear filtering, its texels undefined until
    /// updated; null (with lastError()) when none can be made.
    virtual TextureId create(int w, int h) = 0;
    virtual bool update(TextureId tex, const SDL_Rect& rect, const std::uint32_t* argb, int pitchBytes) = 0;
    virtual void destroy(TextureId tex) = 0;
    /// The widest texture allowed (0: no limit).
    virtual int maxSize() const = 0;
    /// Textures are drawn by SDL's software renderer.
    virtual bool software() const { return false; }
    virtual std::string lastError() const = 0;
};

/// Textures of an SDL renderer (TextureId is the SDL_Texture*).
class SdlTextureStore final : public TextureStore {
public:
    explicit SdlTextureStore(SDL_Renderer* renderer);
    TextureId create(int w, int h) override;
    bool update(TextureId tex, const SDL_Rect& rect, const std::uint32_t* argb, int pitchBytes) override;
    void destroy(TextureId tex) override;
    int maxSize() const override { return maxSize_; }
    bool software() const override { return software_; }
    std::string lastError() const override;

private:
    SDL_Renderer* renderer_;
    int maxSize_ = 0;
    bool software_ = false;
};

}  // namespace boo::sdl
