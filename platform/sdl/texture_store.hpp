#pragma once
// Internal to the SDL binding: textures of an SDL renderer.

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/render/texture_store.hpp"

namespace boo::sdl {

using boo::PixelRect;
using boo::TextureId;
using boo::TextureStore;

/// TextureId is the SDL_Texture*.
class SdlTextureStore final : public TextureStore {
public:
    explicit SdlTextureStore(SDL_Renderer* renderer);
    TextureId create(int w, int h) override;
    bool update(TextureId tex, const PixelRect& rect, const std::uint32_t* argb, int pitchBytes) override;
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
