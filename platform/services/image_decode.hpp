#pragma once
// Pictures that come from outside (the network): the header is read first, and only
// a PNG or JPEG of a sane size is decoded, from memory, into RGBA pixels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace boo {

enum class ImageKind { Png, Jpeg };

struct ImageHeader {
    ImageKind kind = ImageKind::Png;
    int width = 0, height = 0;
};

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4 bytes, top row first
};

struct ImageRules {
    int minSide = 16;
    int maxSide = 512;
};

/// What the first bytes say: a PNG or JPEG and its size; nullopt for anything else.
std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> data);

/// Decodes a PNG or JPEG whose header gives sides within the rules; nullopt (with
/// `why` set) for anything else, a truncated or broken file included.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> data, const ImageRules& rules = {},
                                        std::string* why = nullptr);

}  // namespace boo
