#include "platform/sdl/sdl_render_backend.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/sdl/draw_batch.hpp"
#include "platform/sdl/gl_driver.hpp"
#include "platform/sdl/sdl_renderer_driver.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/texture_atlas.hpp"
#include "platform/sdl/texture_store.hpp"

namespace boo {

namespace {
Uint8 channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
using sdl::kMaxBatchVertices;

bool isSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool trims(SDL_Renderer* r, SdlRenderOptions::Fill f) {
    using Fill = SdlRenderOptions::Fill;
    return f == Fill::Trimmed || (f == Fill::Auto && (!r || !isSoftware(r)));
}

SdlRenderOptions resolved(SDL_Renderer* r, SdlRenderOptions o) {
    o.analyse = trims(r, o.fill);
    return o;
}

// Clips a convex polygon (as many as 32 corners) to a·u + b·v ≤ c, carrying every
// attribute along: inside a triangle a picture's uv is affine in the screen position,
// so the pixels kept sample exactly what they did before.
int clipUv(Vertex* poly, int n, const sdl::UvPlane& pl, Vertex* out) {
    int m = 0;
    for (int i = 0; i < n && m < 31; ++i) {
        const Vertex& p = poly[i];
        const Vertex& q = poly[(i + 1) % n];
        float dp = pl.c - (pl.a * p.u + pl.b * p.v), dq = pl.c - (pl.a * q.u + pl.b * q.v);
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) {
            float t = dp / (dp - dq);
            auto mix = [t](float x, float y) { return x + (y - x) * t; };
            out[m++] = Vertex{mix(p.x, q.x), mix(p.y, q.y), mix(p.u, q.u), mix(p.v, q.v),
                              Color{mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b),
                                    mix(p.color.a, q.color.a)}};
        }
    }
    return m;
}

// True when the indices are a fan around vertex 0 through every vertex in order (a
// quad, or a convex polygon clipped to the screen).
bool isFan(const int* idx, int indexCount, int count) {
    if (!idx || count < 3 || indexCount != 3 * (count - 2)) return false;
    for (int k = 0; k < count - 2; ++k)
        if (idx[3 * k] != 0 || idx[3 * k + 1] != k + 1 || idx[3 * k + 2] != k + 2) return false;
    return true;
}
}  // namespace

// The work every target shares: batching in drawing order, pictures trimmed to
// their outline, the opaque pass's geometry, text placement. The driver submits.
struct SdlRenderBackend::Impl {
    Impl(SDL_Renderer* r, std::unique_ptr<sdl::DrawDriver> d, const SdlRenderOptions& o)
        : renderer(r),
          options(resolved(r, o)),
          driver(std::move(d)),
          store(driver->makeStore()),
          atlas(*store, options),
          text(*store, o.textCacheSize) {
        software = driver->software();
        trimmed = options.analyse;
        loadBudgetMs = o.loadBudgetMs ? *o.loadBudgetMs : software ? -1.0 : 20.0;
        // A released run-time sprite takes its atlas space (and a page left empty) with it.
        if (Engine* e = Engine::tryCurrent()) {
            engine = e;
            e->system<SpriteLibrary>().released.subscribe(
                Callback<std::uint64_t>([this](std::uint64_t id) { atlas.release(id); }, this));
        }
    }
    ~Impl() {
        if (engine && Engine::tryCurrent() == engine)
            engine->system<SpriteLibrary>().released.unsubscribe(Callback<std::uint64_t>({}, this));
    }

    SDL_Renderer* renderer;  // null on the window's own OpenGL
    SdlRenderOptions options;
    std::unique_ptr<sdl::DrawDriver> driver;
    sdl::GlDriver* gl = nullptr;  // the driver, when it is our own OpenGL
    std::unique_ptr<sdl::TextureStore> store;
    sdl::TextureAtlas atlas;
    sdl::TextCache text;
    Engine* engine = nullptr;
    // The frame's batches since the last text: one per page (and blending), in drawing
    // order. A picture joins an earlier batch of its page when nothing drawn after that
    // batch overlaps it (the same pixels come out, in fewer calls); otherwise it starts
    // a new batch. Text is drawn in between (by drivers that draw it at once), so it
    // ends them all.
    using Box = sdl::DrawBox;
    using Batch = sdl::DrawBatch;
    static constexpr int kTextPage = Batch::kTextPage;
    std::vector<Batch> batches;
    std::size_t open = 0;  // batches in use this frame (the rest keep their memory)
    Batch* cur = nullptr;
    int batchPage = -1;        // the last batch's page, where flat colour prefers its white
    bool trimmed = false;      // opaque pictures unblended, others inside their outline
    bool sceneFresh = false;   // the next preload is a new scene's first frame
    double loadBudgetMs = -1;  // a frame's wait for new pictures (negative: no limit)
    int calls = 0;
    std::uint32_t drawn = 0;  // pictures and texts drawn so far this frame (ordered drivers)
    // SDL's software renderer gets its triangles cut as its filler needs them.
    bool software = false;
    bool warnedBadGeometry = false;

    static constexpr std::size_t kSearch = 8;  // earlier batches looked at, at most

    // The batch a picture with screen box `box` joins, or a new one.
    Batch& batchFor(int page, bool opaque, Box box, std::size_t vertexCount) {
        for (std::size_t k = page == kTextPage ? 0 : open, looked = 0; k-- > 0 && looked < kSearch; ++looked) {
            Batch& b = batches[k];
            if (b.page == page && b.opaque == opaque) {
                if (b.vertices.size() + vertexCount <= kMaxBatchVertices) return grow(b, box);
                break;
            }
            if (b.bounds.meets(box) &&
                std::any_of(b.boxes.begin(), b.boxes.end(), [&](const Box& o) { return o.meets(box); }))
                break;  // drawn over by it: must stay after it
        }
        if (open == batches.size()) batches.emplace_back();
        Batch& b = batches[open++];
        b.page = page;
        b.opaque = opaque;
        b.tex = nullptr;
        b.vertices.clear();
        b.indices.clear();
        b.order.clear();
        b.inner.clear();
        b.innerIndices.clear();
        b.innerOrder.clear();
        b.innerStarts.clear();
        b.boxes.clear();
        b.bounds = box;
        return grow(b, box);
    }
    static Batch& grow(Batch& b, Box box) {
        b.boxes.push_back(box);
        b.bounds = {std::min(b.bounds.x0, box.x0), std::min(b.bounds.y0, box.y0), std::max(b.bounds.x1, box.x1),
                    std::max(b.bounds.y1, box.y1)};
        return b;
    }

    void flush() {
        bool ordered = driver->ordered();
        if (ordered && open == 0) return;  // nothing since the last flush (a read-back after the frame)
        calls += driver->flush(batches, open, atlas, drawn);
        open = 0;
        cur = nullptr;
        if (ordered) drawn = 0;
    }

    void badGeometry(const char* why) {
        if (!warnedBadGeometry) logWarn("skipped triangles: {}", why);
        warnedBadGeometry = true;
    }
};

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, SdlRenderOptions options)
    : impl_(std::make_unique<Impl>(renderer, std::make_unique<sdl::SdlRendererDriver>(renderer), options)) {}

SdlRenderBackend::SdlRenderBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::openGl(SdlRenderOptions options, std::string& error) {
    auto driver = sdl::GlDriver::open(options.sortFrom, error);
    if (!driver) return nullptr;
    sdl::GlDriver* gl = driver.get();
    auto impl = std::make_unique<Impl>(nullptr, std::move(driver), options);
    impl->gl = gl;
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(std::move(impl)));
}

void SdlRenderBackend::setViewport(int x, int y, int w, int h, int drawableHeight) {
    if (impl_->gl) impl_->gl->setViewport(x, y, w, h, drawableHeight);
}

bool SdlRenderBackend::ownGl() const { return impl_->gl != nullptr; }

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::begin(int width, int height, Color clear) {
    Impl& m = *impl_;
    if (m.atlas.livePages() > m.options.maxPages) m.atlas.clear();
    m.atlas.frameStarted(m.options.idlePageFrames);
    m.calls = 0;
    m.drawn = 0;
    m.batchPage = -1;
    m.open = 0;
    m.cur = nullptr;
    m.driver->begin(width, height, clear);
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
    bool opaque = false;
    Vertex clipped[64];
    int clippedIdx[192];
    if (sprite && m.trimmed && m.options.analyse) {
        if (slot->empty) return;  // nothing visible to fill
        opaque = slot->opaque;
        for (int i = 0; i < count && opaque; ++i) opaque = v[i].color.a >= 1.0f;
        if (slot->planes > 0) {
            // Only the part of the picture with anything visible in it is filled.
            auto clipPolygon = [&](Vertex* poly, int n) {
                Vertex tmp[32];
                for (int k = 0; k < slot->planes && n >= 3; ++k) {
                    n = clipUv(poly, n, slot->outline[static_cast<std::size_t>(k)], tmp);
                    std::copy(tmp, tmp + n, poly);
                }
                return n >= 3 ? n : 0;
            };
            int outV = 0, outI = 0;
            auto emit = [&](Vertex* poly, int n) {
                if (outV + n > 64 || outI + 3 * (n - 2) > 192) return false;
                for (int i = 1; i + 1 < n; ++i) {
                    clippedIdx[outI++] = outV;
                    clippedIdx[outI++] = outV + i;
                    clippedIdx[outI++] = outV + i + 1;
                }
                std::copy(poly, poly + n, clipped + outV);
                outV += n;
                return true;
            };
            bool fits = true;
            if (isFan(indices, indexCount, count) && count <= 16) {
                Vertex poly[32];
                std::copy(v, v + count, poly);
                int n = clipPolygon(poly, count);
                if (n) fits = emit(poly, n);
            } else {
                for (int t = 0; t + 2 < indexCount && fits; t += 3) {
                    Vertex poly[32] = {v[indices ? indices[t] : t], v[indices ? indices[t + 1] : t + 1],
                                       v[indices ? indices[t + 2] : t + 2]};
                    int n = clipPolygon(poly, 3);
                    if (n) fits = emit(poly, n);
                }
            }
            if (fits) {
                if (outV == 0) return;  // wholly outside what is visible
                v = clipped;
                count = outV;
                indices = clippedIdx;
                indexCount = outI;
            }
        }
    }
    Impl::Box box{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < count; ++i)
        box = {std::min(box.x0, v[i].x), std::min(box.y0, v[i].y), std::max(box.x1, v[i].x), std::max(box.y1, v[i].y)};
    // A pixel of slack all round: what a rasteriser may touch beside the exact edges.
    box = {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
    std::size_t extra = m.software ? static_cast<std::size_t>(count) + static_cast<std::size_t>(indexCount) * 8
                                   : static_cast<std::size_t>(count);
    Impl::Batch& batch = m.batchFor(slot->page, opaque, box, extra);
    m.cur = &batch;
    m.batchPage = slot->page;
    m.atlas.used(slot->page);
    auto append = [&](std::vector<SDL_Vertex>& out, std::vector<int>& outIdx, const Vertex* pv, int n, const int* pi,
                      int ni) {
        int first = static_cast<int>(out.size());
        for (int i = 0; i < n; ++i) {
            const Vertex& p = pv[i];
            SDL_Vertex q;
            q.position = {p.x, p.y};
            q.color = {channel(p.color.r), channel(p.color.g), channel(p.color.b), channel(p.color.a)};
            q.tex_coord = {slot->u0 + p.u * slot->du, slot->v0 + p.v * slot->dv};
            out.push_back(q);
        }
        for (int i = 0; i < ni; ++i) outIdx.push_back(first + (pi ? pi[i] : i));
    };
    const bool ordered = m.driver->ordered();
    const std::uint32_t place = m.drawn;
    if (ordered) ++m.drawn;
    auto appendInner = [&](const Vertex* pv, int n, const int* pi, int ni) {
        batch.innerStarts.push_back(batch.innerIndices.size());
        append(batch.inner, batch.innerIndices, pv, n, pi, ni);
        batch.innerOrder.resize(batch.inner.size(), place);
    };
    m.driver->covered(box);
    if (m.driver->sorting() && sprite) {
        if (opaque) {
            // Wholly opaque: drawn only in the opaque pass, where depth sorts it.
            appendInner(v, count, indices, indexCount);
            return;
        }
        bool solid = slot->hasInner;
        for (int i = 0; i < count && solid; ++i) solid = v[i].color.a >= 1.0f;
        if (solid) {
            // The opaque rectangle inside the picture also goes into the opaque pass.
            const auto& r = slot->inner;
            const sdl::UvPlane planes[4] = {{-1, 0, -r[0]}, {1, 0, r[2]}, {0, -1, -r[1]}, {0, 1, r[3]}};
            // A convex polygon (a quad) is cut as a whole, which keeps it two triangles;
            // anything else triangle by triangle.
            const bool whole = isFan(indices, indexCount, count) && count <= 16;
            for (int t = 0; t + 2 < indexCount; t += whole ? indexCount : 3) {
                Vertex poly[32] = {v[indices ? indices[t] : t], v[indices ? indices[t + 1] : t + 1],
                                   v[indices ? indices[t + 2] : t + 2]};
                int n = 3;
                if (whole) {
                    std::copy(v, v + count, poly);
                    n = count;
                }
                Vertex tmp[32];
                for (const auto& pl : planes) {
                    if (n < 3) break;
                    n = clipUv(poly, n, pl, tmp);
                    std::copy(tmp, tmp + n, poly);
                }
                if (n < 3) continue;
                int fan[90];
                int fi = 0;
                for (int i = 1; i + 1 < n && fi + 3 <= 90; ++i) {
                    fan[fi++] = 0;
                    fan[fi++] = i;
                    fan[fi++] = i + 1;
                }
                appendInner(poly, n, fan, fi);
            }
        }
    }
    int base = static_cast<int>(batch.vertices.size());
    append(batch.vertices, batch.indices, v, count, nullptr, 0);
    if (ordered) batch.order.resize(batch.vertices.size(), place);
    if (!m.software) {
        for (int i = 0; i < indexCount; ++i) batch.indices.push_back(base + (indices ? indices[i] : i));
        return;
    }
    for (int t = 0; t + 2 < indexCount; t += 3) {
        int a = base + (indices ? indices[t] : t), b = base + (indices ? indices[t + 1] : t + 1),
            c = base + (indices ? indices[t + 2] : t + 2);
        sdl::SdlRendererDriver::appendSoftwareTriangle(batch, batch.vertices[static_cast<std::size_t>(a)],
                                                       batch.vertices[static_cast<std::size_t>(b)],
                                                       batch.vertices[static_cast<std::size_t>(c)]);
    }
}

void SdlRenderBackend::drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                                TextAlign align) {
    Impl& m = *impl_;
    if (text.empty() || !(color.a > 0) || !std::isfinite(pixelHeight) || !std::isfinite(rect.x) ||
        !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h))
        return;
    int wrap = rect.w >= 1 ? static_cast<int>(std::min(rect.w, 1e5f)) : 0;
    const sdl::TextCache::Entry* e = m.text.get(text, static_cast<int>(std::lround(pixelHeight)), color, wrap, align);
    if (!e || e->w <= 0 || e->h <= 0) return;
    const bool ordered = m.driver->ordered();
    if (!ordered) m.flush();  // text goes on top of what came before it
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
    if (ordered) {
        // Its own batch in drawing order; the colour's alpha fades it.
        Impl::Batch& b =
            m.batchFor(Impl::kTextPage, false, {dst.x - 1, dst.y - 1, dst.x + dst.w + 1, dst.y + dst.h + 1}, 4);
        b.tex = e->tex;
        Uint8 a = channel(color.a);
        SDL_Color c{255, 255, 255, a};
        b.vertices = {SDL_Vertex{{dst.x, dst.y}, c, {0, 0}}, SDL_Vertex{{dst.x + dst.w, dst.y}, c, {1, 0}},
                      SDL_Vertex{{dst.x + dst.w, dst.y + dst.h}, c, {1, 1}},
                      SDL_Vertex{{dst.x, dst.y + dst.h}, c, {0, 1}}};
        b.indices = {0, 1, 2, 0, 2, 3};
        b.order.assign(4, m.drawn++);
        m.cur = nullptr;
        m.batchPage = -1;
        return;
    }
    m.calls += m.driver->drawTextNow(e->tex, dst, channel(color.a));
}

void SdlRenderBackend::end() {
    impl_->sceneFresh = false;
    impl_->flush();
    impl_->batchPage = -1;
}

void SdlRenderBackend::preload(const Sprite* const* sprites, std::size_t count) {
    if (impl_->sceneFresh) {
        // A new scene: pages holding none of its first frame's pictures go before its own
        // are placed, so its pictures pack together and the last scene's memory is freed.
        impl_->sceneFresh = false;
        impl_->atlas.keepOnly(sprites, count);
    }
    impl_->atlas.preload(sprites, count, impl_->loadBudgetMs);
}

bool SdlRenderBackend::loading() const { return impl_->atlas.loading(); }

void SdlRenderBackend::sceneStarted() { impl_->sceneFresh = true; }

void SdlRenderBackend::setWorldScale(float pixelsPerUnit) { impl_->atlas.setWorldScale(pixelsPerUnit); }

int SdlRenderBackend::drawCalls() const { return impl_->calls; }
int SdlRenderBackend::atlasPages() const { return impl_->atlas.livePages(); }
std::size_t SdlRenderBackend::atlasBytes() const { return impl_->atlas.liveBytes(); }
bool SdlRenderBackend::hasFont() const { return impl_->text.hasFont(); }

void SdlRenderBackend::setFill(SdlRenderOptions::Fill fill) {
    // Outlines are found as pictures are placed: a change to Trimmed starts them afresh.
    bool on = trims(impl_->renderer, fill);
    if (on && !impl_->options.analyse) {
        impl_->options.analyse = true;
        impl_->atlas.clear();
        impl_->atlas.setAnalyse(true);
    }
    impl_->trimmed = on;
}

bool SdlRenderBackend::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    impl_->flush();
    return impl_->driver->readPixels(rgba, width, height);
}

void SdlRenderBackend::releaseTextures() {
    impl_->open = 0;
    impl_->cur = nullptr;
    impl_->batchPage = -1;
    impl_->atlas.clear();
    impl_->text.clear();
}

}  // namespace boo
