#include "platform/sdl/sdl_picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>

namespace boo::sdl {

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The surface's texels as ARGB words, row after row.
bool copyArgb(SDL_Surface* s, Picture& out, bool swapRedBlue) {
    if (SDL_LockSurface(s) != 0) return false;
    out.w = s->w;
    out.h = s->h;
    out.argb.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                   static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch));
        std::uint32_t* dst = out.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w);
        if (!swapRedBlue) {
            SDL_memcpy(dst, row, static_cast<std::size_t>(s->w) * 4);
            continue;
        }
        for (int x = 0; x < s->w; ++x) {
            std::uint32_t p = row[x];
            dst[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
        }
    }
    SDL_UnlockSurface(s);
    return true;
}

Picture decodeFile(const std::filesystem::path& file) {
    Picture out;
    SurfacePtr src(IMG_Load(file.string().c_str()));
    if (!src) {
        out.reason = IMG_GetError();
        return out;
    }
    // A decoded picture with alpha comes as ABGR words: red and blue swap places as it
    // is copied, so a big picture is never converted through a third copy.
    if (src->format->format == SDL_PIXELFORMAT_ABGR8888 || src->format->format == SDL_PIXELFORMAT_ARGB8888) {
        if (!copyArgb(src.get(), out, src->format->format == SDL_PIXELFORMAT_ABGR8888)) out.reason = SDL_GetError();
        return out;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(src.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    src.reset();
    if (!argb || !copyArgb(argb.get(), out, false)) out.reason = SDL_GetError();
    return out;
}
}  // namespace

PictureDecoder sdlPictureDecoder() {
    IMG_Init(IMG_INIT_PNG);
    // SDL keeps an error text per thread; a decoding thread's goes with it.
    return {decodeFile, [] { SDL_TLSCleanup(); }};
}

}  // namespace boo::sdl
