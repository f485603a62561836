/*
 * Creates, fills and destroys textures of one SDL renderer, passing each around as an opaque
 * TextureId. Size limit and renderer kind are read once at construction; if SDL cannot tell, they
 * stay 0 and false.
 */
#include "platform/sdl/texture_store.hpp"

#include <algorithm>

namespace boo::sdl {

SdlTextureStore::SdlTextureStore(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        maxSize_ = std::min(info.max_texture_width, info.max_texture_height);
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
}

TextureId SdlTextureStore::create(int w, int h) {
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

bool SdlTextureStore::update(TextureId tex, const PixelRect& rect, const std::uint32_t* argb, int pitchBytes) {
    SDL_Rect r{rect.x, rect.y, rect.w, rect.h};
    return tex && SDL_UpdateTexture(static_cast<SDL_Texture*>(tex), &r, argb, pitchBytes) == 0;
}

void SdlTextureStore::destroy(TextureId tex) {
    if (tex) SDL_DestroyTexture(static_cast<SDL_Texture*>(tex));
}

// SDL keeps only its latest message and does not clear it on success, so ask right after the call
// that failed.
std::string SdlTextureStore::lastError() const { return SDL_GetError(); }

}  // namespace boo::sdl
