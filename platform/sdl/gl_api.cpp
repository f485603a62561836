/*
 * Fills a GlApi by asking SDL for the address of each call in BOO_GL_CALLS.
 */
#include "platform/sdl/gl_api.hpp"

#include <SDL.h>

namespace boo::sdl {

// Entries before the missing one stay filled, so after false the table is partial.
bool GlApi::load(std::string& missing) {
#define BOO_GL_LOAD(ret, name, args)                                            \
    name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress(#name)); \
    if (!name) {                                                                \
        missing = #name;                                                        \
        return false;                                                           \
    }
    BOO_GL_CALLS(BOO_GL_LOAD)
#undef BOO_GL_LOAD
    return true;
}

}  // namespace boo::sdl
