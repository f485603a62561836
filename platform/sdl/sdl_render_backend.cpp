#include "platform/sdl/sdl_render_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/texture_atlas.hpp"

namespace boo {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
// One batch is flushed when it grows past this many vertices.
constexpr std::size_t kMaxBatchVertices = 1u << 16;
}  // namespace

struct SdlRenderBackend::Impl {
    Impl(SDL_Renderer* r, const SdlRenderOptions& o)
        : renderer(r), options(o), atlas(r, o), text(r, o.textCacheSize) {
        SDL_RendererInfo info{};
        software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    SDL_Renderer* renderer;
    SdlRenderOptions options;
    sdl::TextureAtlas atlas;
    sdl::TextCache text;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    int batchPage = -1;
    int calls = 0;
    // SDL's software renderer turns pairs of triangles that form an upright rectangle
    // into rectangle copies and gets their texture coordinates wrong; there every
    // triangle goes down as three around its centre, which never pair up.
    bool software = false;
    bool warnedBadGeometry = false;

    void flush() {
        if (!indices.empty()) {
            if (SDL_RenderGeometry(renderer, atlas.texture(batchPage), vertices.data(),
                                   static_cast<int>(vertices.size()), indices.data(),
                                   static_cast<int>(indices.size())) == 0)
                ++calls;
        }
        vertices.clear();
        indices.clear();
    }

    // The software filler overflows its arithmetic on big triangles, and turns pairs
    // that form an upright rectangle into copies with wrong texture coordinates. So
    // big triangles are halved until small, and each piece goes down as three
    // triangles around its centre, which never pair up.
    void softwareTriangle(SDL_Vertex a, SDL_Vertex b, SDL_Vertex c, int depth) {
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
                softwareTriangle(a, m, c, depth + 1);
                softwareTriangle(m, b, c, depth + 1);
            } else if (bc >= ca) {
                SDL_Vertex m = mid(b, c);
                softwareTriangle(a, b, m, depth + 1);
                softwareTriangle(a, m, c, depth + 1);
            } else {
                SDL_Vertex m = mid(c, a);
                softwareTriangle(a, b, m, depth + 1);
                softwareTriangle(m, b, c, depth + 1);
            }
            return;
        }
        SDL_Vertex centre = a;
        centre.position = {(a.position.x + b.position.x + c.position.x) / 3, (a.position.y + b.position.y + c.position.y) / 3};
        centre.tex_coord = {(a.tex_coord.x + b.tex_coord.x + c.tex_coord.x) / 3,
                            (a.tex_coord.y + b.tex_coord.y + c.tex_coord.y) / 3};
        int first = static_cast<int>(vertices.size());
        vertices.push_back(a);
        vertices.push_back(b);
        vertices.push_back(c);
        vertices.push_back(centre);
        for (int e : {0, 1, 3, 1, 2, 3, 2, 0, 3}) indices.push_back(first + e);
    }

    void badGeometry(const char* why) {
        if (!warnedBadGeometry) logWarn("skipped triangles: {}", why);
        warnedBadGeometry = true;
    }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options)
    : impl_(std::make_unique<Impl>(renderer, options)) {}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::begin(int, int, Color clear) {
    Impl& m = *impl_;
    if (m.atlas.pageCount() > m.options.maxPages) m.atlas.clear();
    m.calls = 0;
    m.batchPage = -1;
    m.vertices.clear();
    m.indices.clear();
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m.renderer, channel(clear.r), channel(clear.g), channel(clear.b), channel(clear.a));
    SDL_RenderClear(m.renderer);
}

void SdlRenderBackend::drawTriangles(const Sprite* sprite, const Vertex* v, int count, const int* indices,
                                     int indexCount) {
    Impl& m = *impl_;
    if (!v || count <= 0) return;
    if (!indices) indexCount = count;
    if (indexCount <= 0 || indexCount % 3 != 0) return m.badGeometry("index count is not whole triangles");
    if (indices)
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= count) return m.badGeometry("index out of range");
    bool visible = false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].u) || !std::isfinite(v[i].v))
            return m.badGeometry("a vertex is not a finite number");
        visible |= v[i].color.a > 0;
    }
    if (!visible) return;  // colour alpha 0 draws nothing

    const sdl::AtlasSlot* slot = sprite ? m.atlas.slotOf(*sprite) : m.atlas.white(m.batchPage);
    if (!slot) return;
    if (slot->page != m.batchPage || m.vertices.size() + static_cast<std::size_t>(count) > kMaxBatchVertices) {
        m.flush();
        m.batchPage = slot->page;
    }
    int base = static_cast<int>(m.vertices.size());
    for (int i = 0; i < count; ++i) {
        const Vertex& p = v[i];
        SDL_Vertex q;
        q.position = {p.x, p.y};
        q.color = {channel(p.color.r), channel(p.color.g), channel(p.color.b), channel(p.color.a)};
        q.tex_coord = {slot->u0 + p.u * slot->du, slot->v0 + p.v * slot->dv};
        m.vertices.push_back(q);
    }
    if (!m.software) {
        for (int i = 0; i < indexCount; ++i) m.indices.push_back(base + (indices ? indices[i] : i));
        return;
    }
    for (int t = 0; t + 2 < indexCount; t += 3) {
        int a = base + (indices ? indices[t] : t), b = base + (indices ? indices[t + 1] : t + 1),
            c = base + (indices ? indices[t + 2] : t + 2);
        m.softwareTriangle(m.vertices[static_cast<std::size_t>(a)], m.vertices[static_cast<std::size_t>(b)],
                           m.vertices[static_cast<std::size_t>(c)], 0);
    }
}

void SdlRenderBackend::drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                                TextAlign align) {
    Impl& m = *impl_;
    if (text.empty() || !(color.a > 0) || !std::isfinite(pixelHeight) || !std::isfinite(rect.x) ||
        !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h))
        return;
    int wrap = rect.w >= 1 ? static_cast<int>(std::min(rect.w, 1e5f)) : 0;
    const sdl::TextCache::Entry* e =
        m.text.get(text, static_cast<int>(std::lround(pixelHeight)), color, wrap, align);
    if (!e || e->w <= 0 || e->h <= 0) return;
    m.flush();  // text goes on top of what came before it
    float w = static_cast<float>(e->w), h = static_cast<float>(e->h);
    // Text too big for its box shrinks to fit rather than spill over its neighbours.
    float scale = 1;
    if (rect.w > 0 && w > rect.w) scale = rect.w / w;
    if (rect.h > 0 && h * scale > rect.h) scale = rect.h / h;
    w *= scale;
    h *= scale;
    float x = align == TextAlign::Left    ? rect.x
              : align == TextAlign::Right ? rect.x + rect.w - w
                                          : rect.x + (rect.w - w) * 0.5f;
    SDL_FRect dst{x, rect.y + (rect.h - h) * 0.5f, w, h};
    SDL_SetTextureAlphaMod(e->tex, channel(color.a));
    if (SDL_RenderCopyF(m.renderer, e->tex, nullptr, &dst) == 0) ++m.calls;
}

void SdlRenderBackend::end() {
    impl_->flush();
    impl_->batchPage = -1;
}

int SdlRenderBackend::drawCalls() const { return impl_->calls; }
int SdlRenderBackend::atlasPages() const { return impl_->atlas.pageCount(); }
bool SdlRenderBackend::hasFont() const { return impl_->text.hasFont(); }

void SdlRenderBackend::releaseTextures() {
    impl_->vertices.clear();
    impl_->indices.clear();
    impl_->batchPage = -1;
    impl_->atlas.clear();
    impl_->text.clear();
}

}  // namespace boo
