/*
 * Starts an SDL subsystem or SDL_ttf in a constructor and stops it in the destructor only if that
 * start succeeded, so the counts stay paired.
 */
#include "platform/sdl/sdl_init.hpp"

#include <SDL_ttf.h>

namespace boo::sdl {

Subsystem::Subsystem(Uint32 flags) : flags_(flags) {
    SDL_SetMainReady();  // we never use SDL's main() wrapper
    ok_ = SDL_InitSubSystem(flags) == 0;
    if (!ok_) error_ = SDL_GetError();
}

Subsystem::~Subsystem() {
    if (ok_) SDL_QuitSubSystem(flags_);
}

TtfLibrary::TtfLibrary() : ok_(TTF_Init() == 0) {}

TtfLibrary::~TtfLibrary() {
    if (ok_) TTF_Quit();
}

}  // namespace boo::sdl
