/*
 * Creates, fills and deletes GL textures, carrying the GL name itself in the TextureId pointer.
 * create() reserves storage without contents and update() uploads rectangles into it, as BGRA
 * where the context takes that and otherwise with red and blue swapped on the CPU first. Both
 * leave their texture bound, so a draw has to bind its own.
 */
#include "platform/sdl/gl_texture_store.hpp"

#include <cstring>

namespace boo::sdl {

namespace {
// GL never hands out the name 0, so null is free to mean no texture.
TextureId idOf(GLuint name) { return reinterpret_cast<TextureId>(static_cast<std::uintptr_t>(name)); }
}  // namespace

GlTextureStore::GlTextureStore(const GlApi& gl, bool bgra, bool es) : gl_(gl), bgra_(bgra), es_(es) {
    GLint max = 0;
    gl_.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    maxSize_ = max > 0 ? max : 2048;
}

TextureId GlTextureStore::create(int w, int h) {
    if (w <= 0 || h <= 0 || w > maxSize_ || h > maxSize_) {
        error_ = "texture size out of range";
        return nullptr;
    }
    // Errors left by earlier calls are drained first, or the check after glTexImage2D would blame
    // them on this texture.
    while (gl_.glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    gl_.glGenTextures(1, &name);
    if (!name) {
        error_ = "no texture name";
        return nullptr;
    }
    gl_.glBindTexture(GL_TEXTURE_2D, name);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLenum format = bgra_ ? GL_BGRA : GL_RGBA;
    // ES wants the internal format to match the upload format; desktop GL stores RGBA and converts
    // from BGRA.
    GLint internal = bgra_ && es_ ? GL_BGRA : GL_RGBA;
    gl_.glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, nullptr);
    if (GLenum e = gl_.glGetError(); e != GL_NO_ERROR) {
        error_ = "glTexImage2D failed (" + std::to_string(e) + ")";
        gl_.glDeleteTextures(1, &name);
        return nullptr;
    }
    return idOf(name);
}

bool GlTextureStore::update(TextureId tex, const PixelRect& r, const std::uint32_t* argb, int pitchBytes) {
    if (!tex || r.w <= 0 || r.h <= 0 || !argb) return false;
    const std::uint32_t* src = argb;
    const std::size_t w = static_cast<std::size_t>(r.w), h = static_cast<std::size_t>(r.h);
    if (!bgra_ || pitchBytes != r.w * 4) {
        // Rows packed tight (ES has no row length to skip by), and swizzled where needed.
        scratch_.resize(w * h);
        for (std::size_t y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) +
                                                                     y * static_cast<std::size_t>(pitchBytes));
            std::uint32_t* out = scratch_.data() + y * w;
            if (bgra_) {
                std::memcpy(out, row, w * 4);
            } else {
                for (std::size_t x = 0; x < w; ++x) {
                    std::uint32_t p = row[x];  // 0xAARRGGBB → bytes R, G, B, A
                    // Alpha and green stay while red and blue trade places: 0xFF112233 becomes
                    // 0xFF332211, which a little-endian machine stores as 11 22 33 FF.
                    out[x] = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
                }
            }
        }
        src = scratch_.data();
    }
    gl_.glBindTexture(GL_TEXTURE_2D, name(tex));
    gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, bgra_ ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, src);
    // The limit is 4194304 texels, or 16 MiB, so a 2048×2048 upload still keeps its buffer. The
    // swap gives the memory back, which clear() would not.
    if (scratch_.size() > (1u << 22)) std::vector<std::uint32_t>().swap(scratch_);  // no big buffer kept
    return true;
}

void GlTextureStore::destroy(TextureId tex) {
    if (!tex) return;
    GLuint n = name(tex);
    gl_.glDeleteTextures(1, &n);
}

}  // namespace boo::sdl
