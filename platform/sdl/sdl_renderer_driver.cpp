/*
 * Draws batches of triangles and single text textures through an SDL renderer that it does not
 * own. A frame opens with begin, which clears everything, or with beginClipped, which confines
 * drawing to one rectangle until endClip; flush then submits the batches in order. Whether the
 * renderer is SDL's software one is found out once, at construction, and decides if triangles are
 * cut up on their way into a batch.
 */
#include "platform/sdl/sdl_renderer_driver.hpp"

#include <algorithm>

#include "platform/render/texture_atlas.hpp"
#include "platform/sdl/texture_store.hpp"

namespace boo::sdl {

namespace {
// Adding a half rounds to the nearest step: 0.5 gives 128, and 1.0 gives 255.5, cut to 255, so the
// byte cannot overflow.
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SdlRendererDriver::SdlRendererDriver(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // Stays false for a null renderer or a failed query.
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<TextureStore> SdlRendererDriver::makeStore() { return std::make_unique<SdlTextureStore>(renderer_); }

void SdlRendererDriver::begin(int /*width*/, int /*height*/, Color clear) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlRendererDriver::beginClipped(int /*width*/, int /*height*/, Color clear, const PixelSpan& span) {
    // The span's ends are exclusive: x0 = 10 and x1 = 30 give a width of 20, columns 10 to 29.
    SDL_Rect r{span.x0, span.y0, span.x1 - span.x0, span.y1 - span.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    // Clearing reaches past the clip rectangle; filling it does not.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    // With blending off, a translucent clear colour replaces the old pixels instead of mixing with
    // them.
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRendererDriver::endClip() { SDL_RenderSetClipRect(renderer_, nullptr); }

int SdlRendererDriver::flush(std::vector<DrawBatch>& batches, std::size_t count, const TextureAtlas& atlas,
                             std::uint32_t /*pictures*/) {
    int calls = 0;
    for (std::size_t k = 0; k < count; ++k) {
        DrawBatch& b = batches[k];
        if (b.indices.empty()) continue;
        auto* tex = static_cast<SDL_Texture*>(atlas.texture(b.page));
        // Pages blend; an opaque batch switches that off for its own call. Some of SDL's
        // renderers read the mode when the queue runs, so that call runs at once.
        bool unblended = b.opaque && tex;
        if (unblended) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        vertices_.resize(b.vertices.size());
        for (std::size_t i = 0; i < b.vertices.size(); ++i) {
            const BatchVertex& p = b.vertices[i];
            vertices_[i] = SDL_Vertex{{p.x, p.y}, {p.r, p.g, p.b, p.a}, {p.u, p.v}};
        }
        // A failed call is left out of the count, and the remaining batches are still tried.
        if (SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), b.indices.data(),
                               static_cast<int>(b.indices.size())) == 0)
            ++calls;
        if (unblended) {
            SDL_RenderFlush(renderer_);
            // The mode belongs to the texture, so a later blended batch on the same page needs it
            // back.
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    }
    return calls;
}

// Draws at once, outside the batches, so whatever belongs underneath must be flushed first. The
// alpha stays on the texture and is therefore set each time.
int SdlRendererDriver::drawTextNow(TextureId id, const ScreenRect& r, std::uint8_t alpha) {
    auto* tex = static_cast<SDL_Texture*>(id);
    SDL_SetTextureAlphaMod(tex, alpha);
    SDL_FRect dst{r.x, r.y, r.w, r.h};
    return SDL_RenderCopyF(renderer_, tex, nullptr, &dst) == 0 ? 1 : 0;
}

std::size_t SdlRendererDriver::vertexBudget(int count, int indexCount) const {
    // Eight per index is 24 per triangle, room for six pieces of four vertices. A quad of 4
    // vertices and 6 indices counts as 52. It is an estimate, not a limit.
    return software_ ? static_cast<std::size_t>(count) + static_cast<std::size_t>(indexCount) * 8
                     : static_cast<std::size_t>(count);
}

void SdlRendererDriver::addTriangle(DrawBatch& batch, int a, int b, int c) {
    if (!software_) return DrawDriver::addTriangle(batch, a, b, c);
    // The corners are passed by value, since the pushes may move the storage they are read from.
    appendSoftwareTriangle(batch, batch.vertices[static_cast<std::size_t>(a)],
                           batch.vertices[static_cast<std::size_t>(b)], batch.vertices[static_cast<std::size_t>(c)]);
}

bool SdlRendererDriver::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

void SdlRendererDriver::appendSoftwareTriangle(DrawBatch& batch, BatchVertex a, BatchVertex b, BatchVertex c,
                                               int depth) {
    auto len2 = [](const BatchVertex& p, const BatchVertex& q) {
        float dx = p.x - q.x, dy = p.y - q.y;
        return dx * dx + dy * dy;
    };
    auto mid = [](const BatchVertex& p, const BatchVertex& q) {
        // Colour comes from p alone; position and texture coordinates are averaged.
        BatchVertex r = p;
        r.x = (p.x + q.x) / 2;
        r.y = (p.y + q.y) / 2;
        r.u = (p.u + q.u) / 2;
        r.v = (p.v + q.v) / 2;
        return r;
    };
    float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
    constexpr float kMax = 192.0f * 192.0f;
    // Squared lengths spare a square root. A right triangle with legs of 256 has a longest side of
    // about 362 and is halved; each half still has a side of 256 and is halved again, leaving four
    // pieces with sides up to about 181. The depth limit ends the recursion for huge input.
    if (depth < 12 && std::max({ab, bc, ca}) > kMax) {
        if (ab >= bc && ab >= ca) {
            BatchVertex m = mid(a, b);
            // Both halves keep the corner order and share the edge from m to the opposite corner.
            appendSoftwareTriangle(batch, a, m, c, depth + 1);
            appendSoftwareTriangle(batch, m, b, c, depth + 1);
        } else if (bc >= ca) {
            BatchVertex m = mid(b, c);
            appendSoftwareTriangle(batch, a, b, m, depth + 1);
            appendSoftwareTriangle(batch, a, m, c, depth + 1);
        } else {
            BatchVertex m = mid(c, a);
            appendSoftwareTriangle(batch, a, b, m, depth + 1);
            appendSoftwareTriangle(batch, m, b, c, depth + 1);
        }
        return;
    }
    BatchVertex centre = a;
    centre.x = (a.x + b.x + c.x) / 3;
    centre.y = (a.y + b.y + c.y) / 3;
    centre.u = (a.u + b.u + c.u) / 3;
    centre.v = (a.v + b.v + c.v) / 3;
    int first = static_cast<int>(batch.vertices.size());
    batch.vertices.push_back(a);
    batch.vertices.push_back(b);
    batch.vertices.push_back(c);
    batch.vertices.push_back(centre);
    // With first = 40 this adds 40 41 43, 41 42 43 and 42 40 43, each using the centre, 43.
    for (int e : {0, 1, 3, 1, 2, 3, 2, 0, 3}) batch.indices.push_back(first + e);
}

}  // namespace boo::sdl
