#include "platform/sdl/gl_driver.hpp"

#include <algorithm>
#include <cstring>

#include "platform/core/log.hpp"
#include "platform/render/texture_atlas.hpp"
#include "platform/sdl/gl_texture_store.hpp"

namespace boo::sdl {

std::unique_ptr<GlDriver> GlDriver::open(float sortFrom, std::string& error) {
    std::unique_ptr<GlDriver> d(new GlDriver(sortFrom));
    GlPipeline& gl = d->g_;
    std::string missing;
    if (!gl.api.load(missing)) {
        error = "the OpenGL call " + missing + " is missing";
        return nullptr;
    }
    if (!gl.build(error)) return nullptr;
    if (gl.es && !gl.hasExtension("GL_OES_element_index_uint")) {
        error = "OpenGL ES without 32-bit indices";
        return nullptr;
    }
    int depthBits = 0;
    if (SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits) != 0) depthBits = 0;
    // Every picture of a frame gets a depth of its own: 16 bits would run out.
    gl.depth = depthBits >= 24;
    d->bgra_ = !gl.es || gl.hasExtension("GL_EXT_texture_format_BGRA8888");
    logInfo("window renderer: own OpenGL{} ({}), {} depth bits", gl.es ? " ES" : "",
            reinterpret_cast<const char*>(gl.api.glGetString(GL_RENDERER)), depthBits);
    return d;
}

std::unique_ptr<TextureStore> GlDriver::makeStore() { return std::make_unique<GlTextureStore>(g_.api, bgra_, g_.es); }

void GlDriver::setViewport(int x, int y, int w, int h, int drawableHeight) {
    g_.vx = x;
    g_.vy = drawableHeight - y - h;
    g_.vw = std::max(w, 1);
    g_.vh = std::max(h, 1);
}

void GlDriver::begin(int width, int height, Color clear) {
    GlPipeline& g = g_;
    g.width = std::max(width, 1);
    g.height = std::max(height, 1);
    g.api.glViewport(g.vx, g.vy, g.vw, g.vh);
    g.api.glDepthMask(GL_TRUE);
    g.api.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.api.glClearColor(clear.r, clear.g, clear.b, clear.a);
    g.sorting = g.depth && sortFrom_ >= 0 && g.overdraw >= sortFrom_;
    g.api.glClear(GL_COLOR_BUFFER_BIT | (g.sorting ? GL_DEPTH_BUFFER_BIT : 0));
}

void GlDriver::covered(const DrawBox& box) {
    // What the picture covers on screen (a room's background reaches far past it).
    float w = static_cast<float>(g_.width), h = static_cast<float>(g_.height);
    float cw = std::min(box.x1, w) - std::max(box.x0, 0.0f), ch = std::min(box.y1, h) - std::max(box.y0, 0.0f);
    if (cw > 0 && ch > 0) g_.covered += static_cast<double>(cw) * static_cast<double>(ch);
}

// Opaque texels (whole opaque pictures, and the opaque inner rectangle of the
// others) are drawn first, front to back, writing depth and without blending; then
// every batch in drawing order, blended and tested against that depth, so texels
// hidden behind something opaque are never filtered or blended. The pixels come out
// as the painter's order gives them.
int GlDriver::flush(std::vector<DrawBatch>& batches, std::size_t count, const TextureAtlas& atlas,
                    std::uint32_t total) {
    GlPipeline& g = g_;
    auto& api = g.api;
    int calls = 0;
    auto textureOf = [&](const DrawBatch& b) {
        return GlTextureStore::name(b.page == DrawBatch::kTextPage ? b.tex : atlas.texture(b.page));
    };
    g.bind();
    g.overdraw = static_cast<float>(g.covered / (static_cast<double>(g.width) * static_cast<double>(g.height)));
    g.covered = 0;
    if (g.sorting) {
        // Opaque texels, front to back: one call per page.
        api.glEnable(GL_DEPTH_TEST);
        api.glDepthFunc(GL_LESS);
        api.glDepthMask(GL_TRUE);
        api.glDisable(GL_BLEND);
        std::vector<int> pages;
        for (std::size_t k = 0; k < count; ++k)
            if (!batches[k].innerIndices.empty() &&
                std::find(pages.begin(), pages.end(), batches[k].page) == pages.end())
                pages.push_back(batches[k].page);
        for (int page : pages) {
            for (std::size_t k = count; k-- > 0;) {
                DrawBatch& b = batches[k];
                if (b.page != page || b.innerIndices.empty()) continue;
                GLuint base = g.add(b.inner, b.innerOrder, total);
                // The nearest pictures first: what they hide is never shaded.
                std::size_t end = b.innerIndices.size();
                for (std::size_t p = b.innerStarts.size(); p-- > 0;) {
                    for (std::size_t i = b.innerStarts[p]; i < end; ++i)
                        g.idx.push_back(base + static_cast<GLuint>(b.innerIndices[i]));
                    end = b.innerStarts[p];
                }
            }
            if (g.draw(GlTextureStore::name(atlas.texture(page)))) ++calls;
        }
        api.glDepthMask(GL_FALSE);
    } else {
        api.glDisable(GL_DEPTH_TEST);
    }
    // Then everything in drawing order, blended, behind nothing opaque.
    int blending = -1;  // not known yet
    for (std::size_t k = 0; k < count; ++k) {
        DrawBatch& b = batches[k];
        if (b.indices.empty()) continue;
        int blend = b.opaque ? 0 : 1;
        if (blend != blending) {
            if (blend) {
                api.glEnable(GL_BLEND);
                api.glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                api.glDisable(GL_BLEND);
            }
            blending = blend;
        }
        GLuint base = g.add(b.vertices, b.order, total);
        for (int i : b.indices) g.idx.push_back(base + static_cast<GLuint>(i));
        if (g.draw(textureOf(b))) ++calls;
    }
    api.glDepthMask(GL_TRUE);
    return calls;
}

bool GlDriver::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    GlPipeline& g = g_;
    width = g.vw;
    height = g.vh;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    g.api.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    g.api.glReadPixels(g.vx, g.vy, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom up.
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return g.api.glGetError() == GL_NO_ERROR;
}

}  // namespace boo::sdl
