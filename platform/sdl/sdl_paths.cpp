#include "platform/sdl/sdl_paths.hpp"

#include <SDL.h>

namespace boo::sdl {

std::filesystem::path prefPath(const char* name) {
    // No organisation folder: the desktop's folder stays where it has always been.
    char* p = SDL_GetPrefPath("", name);
    if (!p) return {};
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
}

}  // namespace boo::sdl
