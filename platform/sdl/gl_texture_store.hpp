#pragma once
// Internal to the SDL binding: textures on the window's own OpenGL context.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/texture_store.hpp"
#include "platform/sdl/gl_api.hpp"

namespace boo::sdl {

using boo::PixelRect;
using boo::TextureId;
using boo::TextureStore;

/// TextureId is the texture's GL name. ARGB words go up as BGRA bytes where the GL
/// takes them (every desktop GL, and ES with the BGRA extension), else swizzled.
class GlTextureStore final : public TextureStore {
public:
    /// `es`: an OpenGL ES context, where a BGRA texture is also stored as BGRA.
    GlTextureStore(const GlApi& gl, bool bgra, bool es);
    TextureId create(int w, int h) override;
    bool update(TextureId tex, const PixelRect& rect, const std::uint32_t* argb, int pitchBytes) override;
    void destroy(TextureId tex) override;
    int maxSize() const override { return maxSize_; }
    std::string lastError() const override { return error_; }

    static GLuint name(TextureId tex) { return static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(tex)); }

private:
    const GlApi& gl_;
    bool bgra_, es_;
    int maxSize_ = 0;
    std::string error_;
    std::vector<std::uint32_t> scratch_;  // rows packed (and swizzled) for upload
};

}  // namespace boo::sdl
