#pragma once
// Internal to the SDL binding: picture files decoded by SDL_image (PNG, JPEG, WebP;
// libpng and friends underneath, in the browser build too).

#include "platform/render/picture_decoder.hpp"

namespace boo::sdl {

/// Starts SDL_image's PNG support here (not on several decoding threads at once).
PictureDecoder sdlPictureDecoder();

}  // namespace boo::sdl
