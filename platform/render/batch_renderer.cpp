#include "platform/render/batch_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/log.hpp"
#include "platform/render/occlusion.hpp"
#include "platform/render/screen_geometry.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

namespace {
std::uint8_t channel(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool trims(const DrawDriver& d, RenderOptions::Fill f) {
    using Fill = RenderOptions::Fill;
    return f == Fill::Trimmed || (f == Fill::Auto && !d.software());
}

// Everything that decides a picture's pixels, as one number.
struct KeyHash {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        add(&v, sizeof v);
    }
};

}  // namespace

// A picture or a text held until the flush.
struct BatchRenderer::Draw {
    AtlasSlot slot;  // the sprite's place; for text only .page (kTextPage)
    bool sprite = false;
    bool opaque = false;       // drawn without blending
    bool solid = false;        // every vertex fully opaque in colour
    TextureId tex = nullptr;   // a text's texture
    ScreenRect dst;            // where a text goes
    std::uint8_t alpha = 255;  // a text's fade
    DrawBox box{0, 0, 0, 0};
    std::size_t firstVertex = 0, firstIndex = 0;
    int count = 0, indexCount = 0;
    bool indexed = false;
    bool hidden = false;
    std::uint64_t key = 0;  // what decides its pixels (damage)
    bool covers = false;    // fills `cover` (x0, y0, x1, y1 on screen) with opaque texels
    float cover[4] = {0, 0, 0, 0};
};

BatchRenderer::BatchRenderer(std::unique_ptr<DrawDriver> driver, const RenderOptions& options, PictureDecoder decoder)
    : options_(options),
      driver_(std::move(driver)),
      store_(driver_->makeStore()),
      atlas_(*store_, options_, std::move(decoder)) {
    trimmed_ = trims(*driver_, options_.fill);
    // Opacity is found whenever it is of use: trimming, or leaving out what is hidden.
    options_.analyse = trimmed_ || options_.cullHidden;
    atlas_.setAnalyse(options_.analyse);
    loadBudgetMs_ = options_.loadBudgetMs ? *options_.loadBudgetMs : driver_->software() ? -1.0 : 20.0;
    // A released run-time sprite takes its atlas space (and a page left empty) with it.
    if (Engine* e = Engine::tryCurrent()) {
        engine_ = e;
        e->system<SpriteLibrary>().released.subscribe(
            Callback<std::uint64_t>([this](std::uint64_t id) { atlas_.release(id); }, this));
    }
}

BatchRenderer::~BatchRenderer() {
    if (engine_ && Engine::tryCurrent() == engine_)
        engine_->system<SpriteLibrary>().released.unsubscribe(Callback<std::uint64_t>({}, this));
}

void BatchRenderer::begin(int width, int height, Color clear) {
    if (atlas_.livePages() > options_.maxPages) {
        atlas_.clear();
        damage_.forget();
    }
    atlas_.frameStarted(options_.idlePageFrames);
    calls_ = 0;
    culled_ = 0;
    culledPixels_ = 0;
    drawn_ = 0;
    lastPage_ = -1;
    open_ = 0;
    pending_.clear();
    pendingVertices_.clear();
    pendingIndices_.clear();
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    clear_ = clear;
    texts_ = 0;
    skipDrawing_ = false;
    forgetFrame_ = false;
    lastDamage_ = {};
    // With damage the driver's frame begins once every picture of it is known.
    settled_ = !(options_.damage && driver_->keepsFrame());
    if (settled_) driver_->begin(width, height, clear);
}

// Begins the driver's frame: whole, or within what changed since the last frame.
void BatchRenderer::settle(bool whole) {
    if (settled_) return;
    settled_ = true;
    std::vector<DrawnItem> items;
    items.reserve(pending_.size());
    for (const Draw& d : pending_)
        items.push_back({d.key, touchedPixels(d.box.x0, d.box.y0, d.box.x1, d.box.y1, width_, height_)});
    KeyHash frame;
    frame.add(clear_);
    if (whole) damage_.forget();
    lastDamage_ = damage_.next(std::move(items), width_, height_, frame.h);
    // Begun before the frame was all known: the next one cannot be compared with it.
    forgetFrame_ = whole;
    if (!lastDamage_.whole && !lastDamage_.rect.empty()) {
        // A text is scaled onto the screen as one picture: a clip through it can change
        // how its texels fall, so the damage takes in every text it reaches.
        PixelSpan& r = lastDamage_.rect;
        for (bool grown = true; grown;) {
            grown = false;
            for (const Draw& d : pending_) {
                if (d.slot.page != DrawBatch::kTextPage) continue;
                PixelSpan t = touchedPixels(d.box.x0, d.box.y0, d.box.x1, d.box.y1, width_, height_);
                bool meets = !(t.x1 <= r.x0 || r.x1 <= t.x0 || t.y1 <= r.y0 || r.y1 <= t.y0);
                bool inside = r.x0 <= t.x0 && r.y0 <= t.y0 && t.x1 <= r.x1 && t.y1 <= r.y1;
                if (!meets || inside || t.empty()) continue;
                r = {std::min(r.x0, t.x0), std::min(r.y0, t.y0), std::max(r.x1, t.x1), std::max(r.y1, t.y1)};
                grown = true;
            }
        }
        if (static_cast<double>(r.area()) > 0.6 * width_ * height_) lastDamage_.whole = true;
    }
    if (lastDamage_.whole) {
        driver_->begin(width_, height_, clear_);
    } else if (lastDamage_.rect.empty()) {
        skipDrawing_ = true;  // the kept frame is this one already
    } else {
        driver_->beginClipped(width_, height_, clear_, lastDamage_.rect);
        clipped_ = true;
    }
}

void BatchRenderer::badGeometry(const char* why) {
    if (!warnedBadGeometry_) logWarn("skipped triangles: {}", why);
    warnedBadGeometry_ = true;
}

void BatchRenderer::drawTriangles(const Sprite* sprite, const Vertex* v, int count, const int* indices,
                                  int indexCount) {
    if (!v || count <= 0) return;
    if (!indices) indexCount = count;
    if (indexCount <= 0 || indexCount % 3 != 0) return badGeometry("index count is not whole triangles");
    if (indices)
        for (int i = 0; i < indexCount; ++i)
            if (indices[i] < 0 || indices[i] >= count) return badGeometry("index out of range");
    bool visible = false;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].u) || !std::isfinite(v[i].v))
            return badGeometry("a vertex is not a finite number");
        visible |= v[i].color.a > 0;
    }
    if (!visible) return;  // colour alpha 0 draws nothing

    const AtlasSlot* slot = sprite ? atlas_.slotOf(*sprite) : atlas_.white(lastPage_);
    if (!slot) return;
    bool solid = true;
    for (int i = 0; i < count && solid; ++i) solid = v[i].color.a >= 1.0f;
    // What this picture is sure to fill with opaque texels, found on its whole quad
    // (before trimming cuts it to its outline): all of it for an opaque picture or
    // flat colour, else its opaque inner rectangle.
    bool covers = false;
    float cover[4] = {0, 0, 0, 0};
    if (options_.cullHidden && solid && isFan(indices, indexCount, count) &&
        (!sprite || slot->opaque || slot->hasInner)) {
        const std::array<float, 4> all{-1e9f, -1e9f, 1e9f, 1e9f};
        covers = uprightCover(v, count, !sprite || slot->opaque ? all : slot->inner, cover);
    }
    bool opaque = false;
    Vertex clipped[64];
    int clippedIdx[192];
    if (sprite && trimmed_ && options_.analyse) {
        if (slot->empty) return;  // nothing visible to fill
        opaque = slot->opaque && solid;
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
    DrawBox box{v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < count; ++i)
        box = {std::min(box.x0, v[i].x), std::min(box.y0, v[i].y), std::max(box.x1, v[i].x), std::max(box.y1, v[i].y)};
    // A pixel of slack all round: what a rasteriser may touch beside the exact edges.
    box = {box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
    lastPage_ = slot->page;
    atlas_.used(slot->page);

    Draw d;
    d.slot = *slot;
    d.sprite = sprite != nullptr;
    d.opaque = opaque;
    d.solid = solid;
    d.box = box;
    d.covers = covers;
    std::copy(cover, cover + 4, d.cover);
    d.firstVertex = pendingVertices_.size();
    d.firstIndex = pendingIndices_.size();
    d.count = count;
    d.indexCount = indices ? indexCount : 0;
    d.indexed = indices != nullptr;
    pendingVertices_.insert(pendingVertices_.end(), v, v + count);
    if (indices) pendingIndices_.insert(pendingIndices_.end(), indices, indices + indexCount);
    if (!settled_) {
        KeyHash k;
        k.add(sprite ? sprite->id : 0);
        k.add(slot->page);
        k.add(std::array<float, 4>{slot->u0, slot->v0, slot->du, slot->dv});
        k.add(opaque);
        k.add(v, sizeof(Vertex) * static_cast<std::size_t>(count));
        if (indices) k.add(indices, sizeof(int) * static_cast<std::size_t>(indexCount));
        d.key = k.h;
    }
    pending_.push_back(d);
}

// Marks the pending pictures whose every touched pixel a later opaque picture fills.
void BatchRenderer::cullHidden() {
    Occluders front;
    for (std::size_t k = pending_.size(); k-- > 0;) {
        Draw& d = pending_[k];
        if (d.slot.page == DrawBatch::kTextPage) continue;  // texts hide nothing and stay
        PixelSpan touched = touchedPixels(d.box.x0, d.box.y0, d.box.x1, d.box.y1, width_, height_);
        if (front.hides(touched)) {
            d.hidden = true;
            ++culled_;
            culledPixels_ += touched.area();
            continue;
        }
        if (!d.covers) continue;
        const float* r = d.cover;
        front.add(filledPixels(r[0], r[1], r[2], r[3], width_, height_));
    }
}

DrawBatch& BatchRenderer::batchFor(int page, bool opaque, DrawBox box, std::size_t vertexCount) {
    constexpr std::size_t kSearch = 8;  // earlier batches looked at, at most
    for (std::size_t k = page == DrawBatch::kTextPage ? 0 : open_, looked = 0; k-- > 0 && looked < kSearch; ++looked) {
        DrawBatch& b = batches_[k];
        if (b.page == page && b.opaque == opaque) {
            if (b.vertices.size() + vertexCount <= kMaxBatchVertices) {
                b.boxes.push_back(box);
                b.bounds = {std::min(b.bounds.x0, box.x0), std::min(b.bounds.y0, box.y0), std::max(b.bounds.x1, box.x1),
                            std::max(b.bounds.y1, box.y1)};
                return b;
            }
            break;
        }
        if (b.bounds.meets(box) &&
            std::any_of(b.boxes.begin(), b.boxes.end(), [&](const DrawBox& o) { return o.meets(box); }))
            break;  // drawn over by it: must stay after it
    }
    if (open_ == batches_.size()) batches_.emplace_back();
    DrawBatch& b = batches_[open_++];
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
    b.boxes.assign(1, box);
    b.bounds = box;
    return b;
}

// Puts a held picture (or text) into its batch, with its opaque texels into the
// opaque pass where the driver sorts by depth.
void BatchRenderer::append(const Draw& d) {
    const bool ordered = driver_->ordered();
    if (d.slot.page == DrawBatch::kTextPage) {
        // Its own batch in drawing order; the colour's alpha fades it.
        const ScreenRect& r = d.dst;
        DrawBatch& b = batchFor(DrawBatch::kTextPage, false, d.box, 4);
        b.tex = d.tex;
        auto at = [&](float x, float y, float u, float v) { return BatchVertex{x, y, 255, 255, 255, d.alpha, u, v}; };
        b.vertices = {at(r.x, r.y, 0, 0), at(r.x + r.w, r.y, 1, 0), at(r.x + r.w, r.y + r.h, 1, 1),
                      at(r.x, r.y + r.h, 0, 1)};
        b.indices = {0, 1, 2, 0, 2, 3};
        b.order.assign(4, drawn_++);
        return;
    }
    const AtlasSlot& slot = d.slot;
    const Vertex* v = pendingVertices_.data() + d.firstVertex;
    const int* indices = d.indexed ? pendingIndices_.data() + d.firstIndex : nullptr;
    const int count = d.count, indexCount = d.indexed ? d.indexCount : d.count;
    DrawBatch& batch = batchFor(slot.page, d.opaque, d.box, driver_->vertexBudget(count, indexCount));
    auto put = [&](std::vector<BatchVertex>& out, std::vector<int>& outIdx, const Vertex* pv, int n, const int* pi,
                   int ni) {
        int first = static_cast<int>(out.size());
        for (int i = 0; i < n; ++i) {
            const Vertex& p = pv[i];
            out.push_back({p.x, p.y, channel(p.color.r), channel(p.color.g), channel(p.color.b), channel(p.color.a),
                           slot.u0 + p.u * slot.du, slot.v0 + p.v * slot.dv});
        }
        for (int i = 0; i < ni; ++i) outIdx.push_back(first + (pi ? pi[i] : i));
    };
    const std::uint32_t place = drawn_;
    if (ordered) ++drawn_;
    auto putInner = [&](const Vertex* pv, int n, const int* pi, int ni) {
        batch.innerStarts.push_back(batch.innerIndices.size());
        put(batch.inner, batch.innerIndices, pv, n, pi, ni);
        batch.innerOrder.resize(batch.inner.size(), place);
    };
    driver_->covered(d.box);
    if (driver_->sorting() && d.sprite) {
        if (d.opaque) {
            // Wholly opaque: drawn only in the opaque pass, where depth sorts it.
            putInner(v, count, indices, indexCount);
            return;
        }
        if (slot.hasInner && d.solid) {
            // The opaque rectangle inside the picture also goes into the opaque pass.
            const auto& r = slot.inner;
            const UvPlane planes[4] = {{-1, 0, -r[0]}, {1, 0, r[2]}, {0, -1, -r[1]}, {0, 1, r[3]}};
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
                putInner(poly, n, fan, fi);
            }
        }
    }
    int base = static_cast<int>(batch.vertices.size());
    put(batch.vertices, batch.indices, v, count, nullptr, 0);
    if (ordered) batch.order.resize(batch.vertices.size(), place);
    if (!driver_->software()) {
        for (int i = 0; i < indexCount; ++i) batch.indices.push_back(base + (indices ? indices[i] : i));
        return;
    }
    for (int t = 0; t + 2 < indexCount; t += 3)
        driver_->addTriangle(batch, base + (indices ? indices[t] : t), base + (indices ? indices[t + 1] : t + 1),
                             base + (indices ? indices[t + 2] : t + 2));
}

void BatchRenderer::flush() {
    settle(false);
    const bool ordered = driver_->ordered();
    if (options_.cullHidden && !skipDrawing_) cullHidden();
    const PixelSpan& damaged = lastDamage_.rect;
    for (const Draw& d : pending_) {
        if (skipDrawing_) continue;
        if (d.hidden) {
            // Still counted where the driver weighs the overdraw: that was tuned on
            // frames that drew these too.
            driver_->covered(d.box);
            continue;
        }
        if (clipped_) {
            // Wholly outside what is drawn again: it cannot change a pixel there.
            PixelSpan t = touchedPixels(d.box.x0, d.box.y0, d.box.x1, d.box.y1, width_, height_);
            if (t.x1 <= damaged.x0 || damaged.x1 <= t.x0 || t.y1 <= damaged.y0 || damaged.y1 <= t.y0) continue;
        }
        if (!ordered && d.slot.page == DrawBatch::kTextPage) {
            // Drawn at once, over what came before it.
            submit();
            calls_ += driver_->drawTextNow(d.tex, d.dst, d.alpha);
            continue;
        }
        append(d);
    }
    pending_.clear();
    pendingVertices_.clear();
    pendingIndices_.clear();
    if (ordered && open_ == 0) return;  // nothing since the last flush (a read-back after the frame)
    submit();
}

void BatchRenderer::submit() {
    calls_ += driver_->flush(batches_, open_, atlas_, drawn_);
    open_ = 0;
    if (driver_->ordered()) drawn_ = 0;
}

void BatchRenderer::drawText(const std::string& text, const ScreenRect& rect, float pixelHeight, Color color,
                             TextAlign align) {
    if (!text_ || text.empty() || !(color.a > 0) || !std::isfinite(pixelHeight) || !std::isfinite(rect.x) ||
        !std::isfinite(rect.y) || !std::isfinite(rect.w) || !std::isfinite(rect.h))
        return;
    int wrap = rect.w >= 1 ? static_cast<int>(std::min(rect.w, 1e5f)) : 0;
    const TextSource::Text* e = text_->get(text, static_cast<int>(std::lround(pixelHeight)), color, wrap, align);
    if (!e || e->w <= 0 || e->h <= 0) return;
    const bool ordered = driver_->ordered();
    // Held texts keep their textures only while the cache has room for them all.
    if (!settled_ && ++texts_ >= std::max<std::size_t>(options_.textCacheSize, 2) / 2) settle(true);
    const bool now = !ordered && settled_;
    if (now) flush();  // text goes on top of what came before it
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
    ScreenRect dst{x, rect.y + (rect.h - h) * 0.5f, w, h};
    if (now) {
        calls_ += driver_->drawTextNow(e->tex, dst, channel(color.a));
        return;
    }
    Draw d;
    d.slot.page = DrawBatch::kTextPage;
    d.tex = e->tex;
    d.dst = dst;
    d.alpha = channel(color.a);
    d.box = {dst.x - 1, dst.y - 1, dst.x + dst.w + 1, dst.y + dst.h + 1};
    if (!settled_) {
        KeyHash k;
        k.add(text.data(), text.size());
        k.add(std::array<float, 8>{rect.x, rect.y, rect.w, rect.h, pixelHeight, color.r, color.g, color.b});
        k.add(d.alpha);
        k.add(align);
        d.key = k.h;
    }
    pending_.push_back(d);
    lastPage_ = -1;
}

void BatchRenderer::end() {
    sceneFresh_ = false;
    flush();
    if (clipped_) driver_->endClip();
    clipped_ = false;
    if (forgetFrame_) damage_.forget();
    forgetFrame_ = false;
    lastPage_ = -1;
}

void BatchRenderer::preload(const Sprite* const* sprites, std::size_t count) {
    if (sceneFresh_) {
        // A new scene: pages holding none of its first frame's pictures go before its own
        // are placed, so its pictures pack together and the last scene's memory is freed.
        sceneFresh_ = false;
        atlas_.keepOnly(sprites, count);
    }
    atlas_.preload(sprites, count, loadBudgetMs_);
}

bool BatchRenderer::loading() const { return atlas_.loading(); }

void BatchRenderer::sceneStarted() { sceneFresh_ = true; }

void BatchRenderer::setWorldScale(float pixelsPerUnit) { atlas_.setWorldScale(pixelsPerUnit); }

void BatchRenderer::setCullHidden(bool on) {
    options_.cullHidden = on;
    if (on && !options_.analyse) {
        // Opacity is found as pictures are placed: they are placed afresh.
        options_.analyse = true;
        atlas_.clear();
        atlas_.setAnalyse(true);
        damage_.forget();
    }
}

void BatchRenderer::setFill(RenderOptions::Fill fill) {
    // Outlines are found as pictures are placed: a change to Trimmed starts them afresh.
    bool on = trims(*driver_, fill);
    if (on && !options_.analyse) {
        options_.analyse = true;
        atlas_.clear();
        atlas_.setAnalyse(true);
        damage_.forget();
    }
    trimmed_ = on;
}

bool BatchRenderer::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    settle(true);  // read before the frame is all known: drawn whole
    flush();
    return driver_->readPixels(rgba, width, height);
}

void BatchRenderer::releaseTextures() {
    open_ = 0;
    pending_.clear();
    pendingVertices_.clear();
    pendingIndices_.clear();
    lastPage_ = -1;
    atlas_.clear();
    damage_.forget();
    if (text_) text_->clear();
}

}  // namespace boo
