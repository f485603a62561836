#include "platform/render/draw_context.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/scene_node.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/drawable.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

DrawContext::DrawContext(RenderBackend& backend, const Camera* camera, int width, int height)
    : backend_(backend), camera_(camera), w_(width), h_(height) {
    if (camera_) {
        camPos_ = camera_->node().position();
        ppu_ = camera_->pixelsPerUnit();
    } else {
        ppu_ = height / 10.0f;
    }
}

Vec2 DrawContext::toPixels(Vec3 world) const {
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
        return Vertex{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t,
                      p.v + (q.v - p.v) * t, p.color};
    };
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
        auto dist = [&](const Vertex& v) {
            switch (edge) {
                case 0: return v.x;
                case 1: return w - v.x;
                case 2: return v.y;
                default: return h - v.y;
            }
        };
        int m = 0;
        for (int i = 0; i < n && m < 15; ++i) {
            const Vertex& p = a[i];
            const Vertex& q = a[(i + 1) % n];
            float dp = dist(p), dq = dist(q);
            if (dp >= 0) b[m++] = p;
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
    if (inside) {
        backend_.drawTriangles(sprite, v, 4, quadIdx, 6);
        return;
    }
    Vertex clipped[16];
    int n = clipToScreen(v, 4, static_cast<float>(w_), static_cast<float>(h_), clipped);
    if (n < 3) return;
    int idx[42];
    int k = 0;
    for (int i = 1; i + 1 < n; ++i) {
        idx[k++] = 0;
        idx[k++] = i;
        idx[k++] = i + 1;
    }
    backend_.drawTriangles(sprite, clipped, n, idx, k);
}

void DrawContext::screenQuad(const Sprite* sprite, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1,
                             Color color) {
    // uv0 is the picture's top-left, uv1 its bottom-right, as the screen counts.
    Vertex v[4] = {{x0, y1, uv0.x, uv1.y, color}, {x1, y1, uv1.x, uv1.y, color},
                   {x1, y0, uv1.x, uv0.y, color}, {x0, y0, uv0.x, uv0.y, color}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    backend_.drawTriangles(sprite, v, 4, idx, 6);
}

namespace {
// Wraps the real backend to fingerprint what a frame draws.
class Fingerprint : public RenderBackend {
public:
    explicit Fingerprint(RenderBackend& inner) : inner_(inner) {}
    std::uint64_t hash = 1469598103934665603ull;
    void mix(const void* p, std::size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) hash = (hash ^ b[i]) * 1099511628211ull;
    }
    void begin(int w, int h, Color clear) override { inner_.begin(w, h, clear); }
    void drawTriangles(const Sprite* s, const Vertex* v, int n, const int* idx, int ni) override {
        std::uint64_t id = s ? s->id : 0;
        mix(&id, sizeof id);
        mix(v, sizeof(Vertex) * static_cast<std::size_t>(n));
        inner_.drawTriangles(s, v, n, idx, ni);
    }
    void drawText(const std::string& t, const ScreenRect& r, float px, Color c, TextAlign a) override {
        mix(t.data(), t.size());
        mix(&r, sizeof r);
        mix(&c, sizeof c);
        inner_.drawText(t, r, px, c, a);
    }
    void end() override { inner_.end(); }

private:
    RenderBackend& inner_;
};
}  // namespace

void Renderer::render(RenderBackend& backend) {
    Engine& e = Engine::current();
    Camera* cam = Camera::main();
    Fingerprint fp(backend);
    fp.begin(e.screenWidth(), e.screenHeight(), cam ? cam->background : Color{0, 0, 0, 1});
    struct Item {
        const Drawable* d;
        int layer, order;
        std::uint32_t tree;
    };
    std::vector<Item> items;
    for (SceneNode* n : e.treeOrder()) {
        if (!n->alive() || !n->activeInHierarchy()) continue;
        for (auto& c : n->components())
            if (auto* d = dynamic_cast<const Drawable*>(c.get()); d && d->enabled() && d->alive())
                items.push_back({d, d->sortingLayerIndex(), d->sortingOrder, n->treeIndex()});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.tree < b.tree;
    });
    DrawContext ctx(fp, cam, e.screenWidth(), e.screenHeight());
    for (auto& it : items) it.d->draw(ctx);
    if (BloomVolume* b = BloomVolume::active(); b && b->intensity > 0) {
        // A faint veil of light stands in for the glow; its strength follows intensity.
        float a = std::clamp(b->intensity * 0.04f, 0.0f, 0.25f);
        ctx.screenQuad(nullptr, 0, 0, static_cast<float>(e.screenWidth()), static_cast<float>(e.screenHeight()),
                       {0, 0}, {1, 1}, {1, 0.95f, 0.8f, a});
    }
    lastCount_ = items.size();
    for (auto& pass : overlays_) pass(ctx);
    fp.end();
    fingerprint_ = fp.hash;
}

}  // namespace boo
