/*
 * Turns the scene's drawables into a frame's backend calls. DrawContext converts world shapes to
 * screen pixels and clips them; Renderer sorts the drawables, lets each draw through a
 * DrawContext, and records the calls in Kept while Fingerprint hashes them on the way. render()
 * then replays the record to the real backend, building it first unless prepare() already did so
 * for the same frame, structure and screen size. Recording first lets the backend hear of the
 * frame's pictures before any drawing starts.
 */
#include "platform/render/draw_context.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/scene_node.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/drawable.hpp"
#include "platform/render/glow_light.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

DrawContext::DrawContext(RenderBackend& backend, const Camera* camera, int width, int height)
    : backend_(backend), camera_(camera), w_(width), h_(height) {
    if (camera_) {
        camPos_ = camera_->node().position();
        ppu_ = camera_->pixelsPerUnit();
    } else {
        // Without a camera the view is ten world units high, the same scale as a camera of
        // orthographicSize 5.
        ppu_ = height / 10.0f;
    }
}

Vec2 DrawContext::toPixels(Vec3 world) const {
    // World y grows upwards and pixel y downwards, hence the opposite signs. At 100 pixels per
    // unit on a screen 1000 high, a point 2 units above the camera lands at y = 500 - 200 = 300.
    return {(world.x - camPos_.x) * ppu_ + w_ * 0.5f, h_ * 0.5f - (world.y - camPos_.y) * ppu_};
}

namespace {
// Clips a convex polygon to the screen, carrying uv along. SDL's software renderer
// maps textures wrongly on triangles that reach past the screen's edges, so nothing
// off screen is ever sent.
int clipToScreen(Vertex* poly, int n, float w, float h, Vertex* out) {
    Vertex a[16], b[16];
    std::copy(poly, poly + n, a);
    auto lerpV = [](const Vertex& p, const Vertex& q, float t) {
        return Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
                      p.color};
    };
    // Cuts against one screen edge at a time (left, right, top, bottom), each pass working on what
    // the last one left. dist() is positive inside the edge and zero on it.
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto dist = [&](const Vertex& v) {
            switch (edge) {
                case 0:
                    return v.x;
                case 1:
                    return w - v.x;
                case 2:
                    return v.y;
                default:
                    return h - v.y;
            }
        };
        int m = 0;
        // A step can add two points, so stopping at 15 keeps m within the 16 slots.
        for (int i = 0; i < n && m < 15; ++i) {
            const Vertex& p = a[i];
            const Vertex& q = a[(i + 1) % n];
            float dp = dist(p), dq = dist(q);
            if (dp >= 0) b[m++] = p;
            // The side from p to q crosses the edge, so the crossing point joins the outline. With
            // p.x = -10 and q.x = 30 at the left edge, t = -10 / -40 = 0.25, which puts x at 0.
            // The signs differ here, so dp - dq is never zero.
            if ((dp >= 0) != (dq >= 0) && m < 16) b[m++] = lerpV(p, q, dp / (dp - dq));
        }
        n = m;
        std::copy(b, b + n, a);
    }
    std::copy(a, a + n, out);
    return n;
}
}  // namespace

void DrawContext::quad(const Sprite* sprite, const std::array<Vec3, 4>& c, Vec2 uv0, Vec2 uv1, Color color) {
    Vec2 uv[4] = {{uv0.x, uv0.y}, {uv1.x, uv0.y}, {uv1.x, uv1.y}, {uv0.x, uv1.y}};
    Vertex v[4];
    bool inside = true;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(c[static_cast<std::size_t>(i)]);
        v[i] = {p.x, p.y, uv[i].x, uv[i].y, color};
        inside = inside && p.x >= 0 && p.y >= 0 && p.x <= w_ && p.y <= h_;
    }
    static const int quadIdx[6] = {0, 1, 2, 0, 2, 3};
    // A quad wholly on screen, edges included, skips the clipping and keeps its four vertices.
    if (inside) {
        backend_.drawTriangles(sprite, v, 4, quadIdx, 6);
        return;
    }
    Vertex clipped[16];
    int n = clipToScreen(v, 4, static_cast<float>(w_), static_cast<float>(h_), clipped);
    // Fewer than three points left means there is no area on screen to draw.
    if (n < 3) return;
    int idx[42];
    int k = 0;
    // A fan from point 0 covers the outline because clipping keeps it convex: five points give
    // 0-1-2, 0-2-3 and 0-3-4. At most 16 points make 14 triangles, the 42 indices idx holds.
    for (int i = 1; i + 1 < n; ++i) {
        idx[k++] = 0;
        idx[k++] = i;
        idx[k++] = i + 1;
    }
    backend_.drawTriangles(sprite, clipped, n, idx, k);
}

// Takes screen pixels directly, so the camera's position and scale play no part.
void DrawContext::screenQuad(const Sprite* sprite, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1,
                             Color color) {
    // uv0 is the picture's top-left, uv1 its bottom-right, as the screen counts.
    Vertex v[4] = {{x0, y1, uv0.x, uv1.y, color},
                   {x1, y1, uv1.x, uv1.y, color},
                   {x1, y0, uv1.x, uv0.y, color},
                   {x0, y0, uv0.x, uv0.y, color}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    backend_.drawTriangles(sprite, v, 4, idx, 6);
}

namespace {

// A fast running hash of what a frame draws, a word at a time.
struct FrameHash {
    std::uint64_t h = 1469598103934665603ull;
    void word(std::uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        // Multiplication carries changes only towards the high bits; this folds them back down so
        // that later words mix with them too.
        h ^= h >> 31;
    }
    void bytes(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            // memcpy reads the word without needing p to be aligned.
            std::memcpy(&w, b + i, 8);
            word(w);
        }
        // Starting the tail from the length keeps inputs such as three and four zero bytes apart,
        // and an empty input still changes the hash.
        std::uint64_t tail = n;
        for (; i < n; ++i) tail = (tail << 8) | b[i];
        word(tail);
    }
};

// Wraps the real backend to fingerprint what a frame draws.
class Fingerprint : public RenderBackend {
public:
    explicit Fingerprint(RenderBackend& inner) : inner_(inner) {}
    FrameHash hash;
    void begin(int w, int h, Color clear) override { inner_.begin(w, h, clear); }
    void drawTriangles(const Sprite* s, const Vertex* v, int n, const int* idx, int ni) override {
        hash.word(s ? s->id : 0);
        hash.bytes(v, sizeof(Vertex) * static_cast<std::size_t>(n));
        inner_.drawTriangles(s, v, n, idx, ni);
    }
    void drawText(const std::string& t, const ScreenRect& r, float px, Color c, TextAlign a) override {
        hash.bytes(t.data(), t.size());
        hash.bytes(&r, sizeof r);
        hash.bytes(&c, sizeof c);
        inner_.drawText(t, r, px, c, a);
    }
    void end() override { inner_.end(); }

private:
    RenderBackend& inner_;
};

}  // namespace

// A frame's draw list kept by prepare(): every backend call in order, to send again.
struct Renderer::Kept : RenderBackend {
    struct Call {
        const Sprite* sprite = nullptr;
        // Positions into the shared arrays rather than pointers, since the arrays may move as they
        // grow during recording.
        int firstVertex = 0, vertices = 0, firstIndex = 0, indexCount = 0;  // vertices < 0: text
        bool hasIndices = false;
        ScreenRect rect;
        float pixelHeight = 0;
        Color color;
        TextAlign align = TextAlign::Left;
        std::string text;
    };
    int w = 0, h = 0;
    Color clear;
    std::vector<Call> calls;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::size_t used = 0;  // calls in this frame (the rest keep their strings' memory)
    bool pending = false;
    bool newScene = false;  // the first frame of a scene
    const Scene* scene = nullptr;
    std::uint64_t frame = 0, version = 0;
    int screenW = 0, screenH = 0;

    void begin(int width, int height, Color c) override {
        w = width;
        h = height;
        clear = c;
        // Only the counter is reset. A reused Call still holds fields from an earlier frame, so
        // each recording method must set every field that replay() reads for its kind of call.
        used = 0;
        vertices.clear();
        indices.clear();
    }
    Call& next() {
        if (used == calls.size()) calls.emplace_back();
        return calls[used++];
    }
    void drawTriangles(const Sprite* s, const Vertex* v, int n, const int* idx, int ni) override {
        Call& c = next();
        c.sprite = s;
        c.firstVertex = static_cast<int>(vertices.size());
        c.vertices = n;
        c.firstIndex = static_cast<int>(indices.size());
        c.indexCount = ni;
        // Remembers a null index pointer so that replay() passes null again instead of an address
        // in the shared array.
        c.hasIndices = idx != nullptr;
        if (n > 0) vertices.insert(vertices.end(), v, v + n);
        if (idx && ni > 0) indices.insert(indices.end(), idx, idx + ni);
    }
    void drawText(const std::string& t, const ScreenRect& r, float px, Color col, TextAlign a) override {
        Call& c = next();
        c.vertices = -1;
        c.text = t;
        c.rect = r;
        c.pixelHeight = px;
        c.color = col;
        c.align = a;
    }
    void end() override {}

    void replay(RenderBackend& out, const std::vector<const Sprite*>& pictures) const {
        // The scene notice must come before begin(), so the backend knows of the change when the
        // frame opens.
        if (newScene) out.sceneStarted();
        out.begin(w, h, clear);
        // The backend hears every picture of the frame before the first is drawn.
        if (!pictures.empty()) out.preload(pictures.data(), pictures.size());
        for (std::size_t i = 0; i < used; ++i) {
            const Call& c = calls[i];
            if (c.vertices < 0) {
                out.drawText(c.text, c.rect, c.pixelHeight, c.color, c.align);
                continue;
            }
            out.drawTriangles(c.sprite, vertices.data() + c.firstVertex, c.vertices,
                              c.hasIndices ? indices.data() + c.firstIndex : nullptr, c.indexCount);
        }
        out.end();
    }
};

Renderer::Renderer(Engine&) : kept_(std::make_unique<Kept>()) {}
// Defined here, where Kept is a complete type, because destroying kept_ needs its definition.
Renderer::~Renderer() = default;

void Renderer::sortItems() {
    Engine& e = Engine::current();
    const auto& list = e.drawablesInTreeOrder();
    // The list is rebuilt only when the structure version or the count changes; otherwise items_
    // keeps last frame's order as a head start. seq is the place in tree order and breaks ties.
    bool fresh = itemsVersion_ != e.structureVersion() || items_.size() != list.size();
    if (fresh) {
        items_.clear();
        items_.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            items_.push_back({static_cast<const Drawable*>(list[i]), 0, 0, static_cast<std::uint32_t>(i)});
        itemsVersion_ = e.structureVersion();
    }
    // Layer and order are read again on every call, so a change to either takes effect without a
    // structure change.
    for (Item& it : items_) {
        it.layer = it.d->sortingLayerIndex();
        it.order = it.d->sortingOrder;
    }
    auto less = [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.seq < b.seq;
    };
    // The keys are unique, so any sort gives the one order. Last frame's order is
    // usually right or nearly so: an insertion sort finishes it in one pass, and gives
    // way to a full sort when too much moved.
    if (!fresh) {
        // The allowance grows with the list: 100 items may take 464 moves before the full sort
        // steps in.
        std::size_t budget = items_.size() * 4 + 64, moves = 0;
        bool done = true;
        for (std::size_t i = 1; i < items_.size(); ++i) {
            if (!less(items_[i], items_[i - 1])) continue;
            Item x = items_[i];
            std::size_t j = i;
            while (j > 0 && less(x, items_[j - 1])) {
                items_[j] = items_[j - 1];
                --j;
                if (++moves > budget) break;
            }
            // Runs even after the allowance is spent: x goes back into the open slot, so no item
            // is lost or doubled before the full sort.
            items_[j] = x;
            if (moves > budget) {
                done = false;
                break;
            }
        }
        if (done) return;
    }
    std::sort(items_.begin(), items_.end(), less);
}

namespace {
// A soft round spot, brightest in the middle, fading to nothing at the rim.
std::vector<std::uint8_t> haloPixels(int side) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(side * side * 4));
    // The middle lies between pixels for an even side: 31.5 for 64. The side must be over 1, or
    // the divisions by c below would be by zero.
    float c = (side - 1) * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float dx = (x - c) / c, dy = (y - c) / c;
            float t = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            std::uint8_t* p = &px[static_cast<std::size_t>((y * side + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // t falls from nearly 1 in the middle to 0 at the rim, and is held at 0 in the
            // corners. The power of 1.5 makes the fade steeper than a straight line: three
            // quarters of the way out, t = 0.25 gives 255 * 0.125, rounded to 32.
            p[3] = static_cast<std::uint8_t>(std::lround(255 * t * std::sqrt(t)));
        }
    return px;
}
}  // namespace

void Renderer::gatherGlows() {
    glows_.clear();
    bloom_ = BloomVolume::active();
    // Leaves glows_ empty when there is no bloom, which is what lets build() dereference bloom_
    // after finding a light.
    if (!bloom_) return;
    for (GlowLight* g : Engine::current().findObjectsOfType<GlowLight>())
        if (const auto* sv = g->node().getComponent<SpriteView>()) glows_.push_back({sv, g});
    // build() looks lights up by binary search, so they must be in order. Each entry's drawable is
    // a SpriteView, which its cast relies on.
    std::sort(glows_.begin(), glows_.end());
    // The halo picture is made once, when a light first needs it, and kept for later frames.
    if (!glows_.empty() && !halo_) {
        constexpr int kSide = 64;
        halo_ = Engine::current().system<SpriteLibrary>().fromPixels("halo", kSide, kSide, haloPixels(kSide));
    }
}

void Renderer::build(RenderBackend& out) {
    Engine& e = Engine::current();
    Camera* cam = Camera::main();
    out.begin(e.screenWidth(), e.screenHeight(), cam ? cam->background : Color{0, 0, 0, 1});
    sortItems();
    gatherGlows();
    DrawContext ctx(out, cam, e.screenWidth(), e.screenHeight());
    std::size_t count = 0;
    for (const Item& it : items_) {
        const Drawable* d = it.d;
        const SceneNode& n = d->node();
        // items_ lists drawables whatever their state, so those switched off or no longer alive
        // are passed over here at draw time.
        if (!n.alive() || !n.activeInHierarchy() || !d->enabled() || !d->alive()) continue;
        // A light's halo goes just behind it, so it sits over what is behind the lamp
        // and under whatever is in front of it.
        if (!glows_.empty())
            if (auto g = std::lower_bound(glows_.begin(), glows_.end(), Glow{d, nullptr});
                g != glows_.end() && g->d == d)
                g->g->drawHalo(ctx, static_cast<const SpriteView&>(*d), *bloom_, halo_);
        d->draw(ctx);
        ++count;
    }
    lastCount_ = count;
    // Overlays draw after every sorted item, so they land on top; they are not part of lastCount_.
    for (auto& pass : overlays_) pass(ctx);
    out.end();
}

void Renderer::keep() {
    Engine& e = Engine::current();
    Kept& k = *kept_;
    Fingerprint fp(k);
    build(fp);
    // While the backend still makes pictures ready, every frame counts as changed.
    if (backendLoading_) fp.hash.word(++loadingBuilds_);
    fingerprint_ = fp.hash.h;
    // Compared before k.scene is updated. It starts as null, so the first frame kept also counts
    // as a new scene.
    k.newScene = k.scene != &e.activeScene();
    k.scene = &e.activeScene();
    k.frame = e.frameCount();
    k.version = e.structureVersion();
    k.screenW = e.screenWidth();
    k.screenH = e.screenHeight();
}

void Renderer::prepare() {
    keep();
    kept_->pending = true;
}

void Renderer::render(RenderBackend& backend) {
    Engine& e = Engine::current();
    Kept& k = *kept_;
    // A prepared record serves once, and only if the frame, structure and screen size still match;
    // otherwise the frame is built again now.
    bool reuse = k.pending && k.frame == e.frameCount() && k.version == e.structureVersion() &&
                 k.screenW == e.screenWidth() && k.screenH == e.screenHeight();
    if (!reuse) keep();
    k.pending = false;
    pictures_.clear();
    const Sprite* last = nullptr;
    // Text calls are passed over, as their sprite field may be left from an earlier frame. Only
    // repeats in a row are dropped: A, A, B, A becomes A, B, A, so a picture can be listed more
    // than once.
    for (std::size_t i = 0; i < k.used; ++i)
        if (const Sprite* s = k.calls[i].vertices >= 0 ? k.calls[i].sprite : nullptr; s && s != last) {
            pictures_.push_back(s);
            last = s;
        }
    if (Camera* cam = Camera::main(); cam && cam->orthographicSize > 0)
        backend.setWorldScale(static_cast<float>(e.screenHeight()) / (2 * cam->orthographicSize));
    k.replay(backend, pictures_);
    // Read after the replay, for the next keep() to use.
    backendLoading_ = backend.loading();
}

}  // namespace boo
