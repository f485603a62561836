#include "platform/sdl/sdl_renderer_driver.hpp"

#include <algorithm>

#include "platform/sdl/texture_atlas.hpp"

namespace boo::sdl {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

SdlRendererDriver::SdlRendererDriver(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::unique_ptr<TextureStore> SdlRendererDriver::makeStore() { return std::make_unique<SdlTextureStore>(renderer_); }

void SdlRendererDriver::begin(int /*width*/, int /*height*/, Color clear) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    SDL_RenderClear(renderer_);
}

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
        if (SDL_RenderGeometry(renderer_, tex, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                               static_cast<int>(b.indices.size())) == 0)
            ++calls;
        if (unblended) {
            SDL_RenderFlush(renderer_);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        }
    }
    return calls;
}

int SdlRendererDriver::drawTextNow(TextureId id, const SDL_FRect& dst, Uint8 alpha) {
    auto* tex = static_cast<SDL_Texture*>(id);
    SDL_SetTextureAlphaMod(tex, alpha);
    return SDL_RenderCopyF(renderer_, tex, nullptr, &dst) == 0 ? 1 : 0;
}

bool SdlRendererDriver::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

void SdlRendererDriver::appendSoftwareTriangle(DrawBatch& batch, SDL_Vertex a, SDL_Vertex b, SDL_Vertex c, int depth) {
    auto len2 = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
        return dx * dx + dy * dy;
    };
    auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        SDL_Vertex r = p;
        r.position = {(p.position.x + q.position.x) / 2, (p.position.y + q.position.y) / 2};
        r.tex_coord = {(p.tex_coord.x + q.tex_coord.x) / 2, (p.tex_coord.y + q.tex_coord.y) / 2};
        return r;
    };
    float ab = len2(a, b), bc = len2(b, c), ca = len2(c, a);
    constexpr float kMax = 192.0f * 192.0f;
    if (depth < 12 && std::max({ab, bc, ca}) > kMax) {
        if (ab >= bc && ab >= ca) {
            SDL_Vertex m = mid(a, b);
            appendSoftwareTriangle(batch, a, m, c, depth + 1);
            appendSoftwareTriangle(batch, m, b, c, depth + 1);
        } else if (bc >= ca) {
            SDL_Vertex m = mid(b, c);
            appendSoftwareTriangle(batch, a, b, m, depth + 1);
            appendSoftwareTriangle(batch, a, m, c, depth + 1);
        } else {
            SDL_Vertex m = mid(c, a);
            appendSoftwareTriangle(batch, a, b, m, depth + 1);
            appendSoftwareTriangle(batch, m, b, c, depth + 1);
        }
        return;
    }
    SDL_Vertex centre = a;
    centre.position = {(a.position.x + b.position.x + c.position.x) / 3,
                       (a.position.y + b.position.y + c.position.y) / 3};
    centre.tex_coord = {(a.tex_coord.x + b.tex_coord.x + c.tex_coord.x) / 3,
                        (a.tex_coord.y + b.tex_coord.y + c.tex_coord.y) / 3};
    int first = static_cast<int>(batch.vertices.size());
    batch.vertices.push_back(a);
    batch.vertices.push_back(b);
    batch.vertices.push_back(c);
    batch.vertices.push_back(centre);
    for (int e : {0, 1, 3, 1, 2, 3, 2, 0, 3}) batch.indices.push_back(first + e);
}

}  // namespace boo::sdl
