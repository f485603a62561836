// What the page's script may call in the game (the web build only).
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "platform/core/engine.hpp"
#include "platform/io/scene_dump.hpp"

extern "C" {

// web/library.js: brings in the JavaScript SDL's audio calls by name.
void boo_web_js_deps();

// The browser's back (history) arrives as the phone's back key: pressed and let go,
// read by the game from its events like any other key.
EMSCRIPTEN_KEEPALIVE void boo_web_back() {
    boo_web_js_deps();
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        ev.key.keysym.sym = SDLK_AC_BACK;
        SDL_PushEvent(&ev);
    }
}

// The running scene's state as --dump writes it, into `file` of the page's file
// system; 1 when written. Lets a test compare the page with a native replay.
EMSCRIPTEN_KEEPALIVE int boo_web_dump(const char* file) {
    std::string err;
    return file && boo::writeSceneDump(boo::Engine::current(), file, &err) ? 1 : 0;
}
}
