/*
 * Reads the size of a PNG or JPEG from its first bytes and, if the sides are within the caller's
 * rules, decodes it to RGBA with libpng or libjpeg. The header readers touch only the bytes given
 * and allocate no pixels, so a picture of the wrong size is refused before any buffer is made for
 * it. Both decoders then compare the library's own idea of the size with that header and give up
 * when they differ. Failures come back as text, which the public function prefixes with the kind
 * of file.
 */
#include "platform/services/image_decode.hpp"

// clang-format off
#include <cstdio>  // jpeglib.h uses FILE and size_t without including them
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace boo {

namespace {

// Each byte is widened before its shift: as a plain int, a first byte of 128 or more shifted by 24
// would not fit. Bytes 0, 0, 2, 0 give 512.
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
unsigned be16(const std::uint8_t* p) { return (unsigned(p[0]) << 8) | p[1]; }

std::optional<ImageHeader> pngHeader(std::span<const std::uint8_t> d) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk length (4), the name IHDR (4), then width at 16
    // and height at 20.
    if (d.size() < 24 || std::memcmp(d.data(), sig, 8) != 0 || std::memcmp(d.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    std::uint32_t w = be32(d.data() + 16), h = be32(d.data() + 20);
    // Clamped so that the casts to int below cannot turn negative. One side over the limit makes
    // both read as 1048576, which is enough for a size rule to refuse.
    if (w > 1u << 20 || h > 1u << 20) return ImageHeader{ImageKind::Png, 1 << 20, 1 << 20};
    return ImageHeader{ImageKind::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Walks the markers up to the first start-of-frame, which holds the size.
std::optional<ImageHeader> jpegHeader(std::span<const std::uint8_t> d) {
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    // Keeps the marker and its two length bytes inside the data. With a 16-byte segment at offset
    // 2, the next marker is looked for at 2 + 2 + 16 = 20.
    while (i + 4 <= d.size()) {
        if (d[i] != 0xFF) return std::nullopt;
        std::uint8_t m = d[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone, with no length after them.
        if (m == 0xD8 || m == 0xD9 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {
            i += 2;
            continue;
        }
        // The length counts its own two bytes, so less than 2 is malformed.
        unsigned len = be16(&d[i + 2]);
        if (len < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame range but do not start a frame; their contents must not
        // be read as a size.
        bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            if (i + 9 > d.size() || len < 7) return std::nullopt;
            // The frame stores height before width.
            return ImageHeader{ImageKind::Jpeg, static_cast<int>(be16(&d[i + 7])), static_cast<int>(be16(&d[i + 5]))};
        }
        i += 2 + len;
    }
    return std::nullopt;
}

bool decodePng(std::span<const std::uint8_t> d, DecodedImage& out, std::string& why) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, d.data(), d.size())) {
        why = img.message;
        png_image_free(&img);
        return false;
    }
    // The buffer below is sized from libpng's numbers, so they must equal the ones already checked
    // against the rules.
    if (static_cast<int>(img.width) != out.width || static_cast<int>(img.height) != out.height) {
        png_image_free(&img);
        why = "PNG size differs from its header";
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    if (!png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr)) {
        why = img.message;
        png_image_free(&img);
        return false;
    }
    return true;
}

struct JpegErrors {
    // Must stay the first member: jpegFail casts the pointer to it back to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    c->err->format_message(c, e->message);
    // libjpeg does not expect its error exit to return, so control goes back to the setjmp in
    // decodeJpeg.
    std::longjmp(e->jump, 1);
}
// A warning means damaged data (a cut-off file decodes as grey rows): refuse it.
void jpegWarn(j_common_ptr c, int level) {
    if (level < 0) jpegFail(c);
}

// Only plain C data lives in this frame across setjmp; `out` belongs to the caller.
bool decodeJpeg(std::span<const std::uint8_t> d, DecodedImage& out, std::string& why) {
    jpeg_decompress_struct info;
    JpegErrors err;
    // Zeroed so that the failure path can destroy the struct even if creating it is what failed.
    std::memset(&info, 0, sizeof info);
    std::memset(&err, 0, sizeof err);
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegWarn;
    if (setjmp(err.jump)) {
        why = err.message;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = 32L * 1024 * 1024;
    jpeg_mem_src(&info, d.data(), static_cast<unsigned long>(d.size()));
    jpeg_read_header(&info, TRUE);
    // Rows are written at a stride taken from the caller's width, so a larger picture would run
    // past the buffer.
    if (static_cast<int>(info.image_width) != out.width || static_cast<int>(info.image_height) != out.height) {
        jpeg_destroy_decompress(&info);
        why = "JPEG size differs from its header";
        return false;
    }
    // Set after the header is read, which fills in defaults, and before decompression starts,
    // which uses it.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    std::size_t stride = static_cast<std::size_t>(out.width) * 4;
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgba.data() + info.output_scanline * stride;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> data) {
    if (auto h = pngHeader(data)) return h;
    return jpegHeader(data);
}

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> data, const ImageRules& rules, std::string* why) {
    std::string reason;
    auto fail = [&](std::string r) -> std::optional<DecodedImage> {
        if (why) *why = std::move(r);
        return std::nullopt;
    };
    auto h = readImageHeader(data);
    if (!h) return fail("not a PNG or JPEG picture");
    // With the default rules the largest picture passed on is 512x512, or 1 MiB of RGBA.
    if (h->width < rules.minSide || h->height < rules.minSide || h->width > rules.maxSide || h->height > rules.maxSide)
        return fail("picture of " + std::to_string(h->width) + "x" + std::to_string(h->height) + " pixels");
    DecodedImage out;
    out.width = h->width;
    out.height = h->height;
    if (h->kind == ImageKind::Jpeg) {
        // Sized before decoding, so that nothing is allocated across the decoder's jumps.
        out.rgba.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
        if (!decodeJpeg(data, out, reason)) return fail("broken JPEG: " + reason);
    } else if (!decodePng(data, out, reason)) {
        return fail("broken PNG: " + reason);
    }
    return out;
}

}  // namespace boo
