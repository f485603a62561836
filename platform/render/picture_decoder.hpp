#pragma once
// How picture files become pixels: the binding installs a decoder (it knows the
// image libraries of its platform); the renderer does the rest on plain buffers.

#include <filesystem>
#include <functional>

#include "platform/render/picture.hpp"

namespace boo {

struct PictureDecoder {
    /// The file's texels as 0xAARRGGBB words; on failure, no texels and the reason.
    /// Called on decoding threads, several at once.
    std::function<Picture(const std::filesystem::path&)> decode;
    /// A decoding thread is done with its picture (per-thread state can go).
    std::function<void()> threadDone;
};

}  // namespace boo
