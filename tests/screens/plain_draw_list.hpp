#pragma once
// The draw list the plain way, to hold the renderer's against: every drawable of the
// tree in tree order, stably sorted by layer name, order and tree index.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/bloom.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/drawable.hpp"
#include "platform/render/glow_light.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo::test {

// What a frame sends to the backend, one record per call.
struct Recorder : RenderBackend {
    std::vector<std::string> calls;
    void begin(int, int, Color) override { calls.clear(); }
    void drawTriangles(const Sprite* s, const Vertex* v, int n, const int* idx, int ni) override {
        std::string r = "T" + std::to_string(s ? s->id : 0) + ":";
        r.append(reinterpret_cast<const char*>(v), sizeof(Vertex) * static_cast<std::size_t>(n));
        if (idx) r.append(reinterpret_cast<const char*>(idx), sizeof(int) * static_cast<std::size_t>(ni));
        calls.push_back(std::move(r));
    }
    void drawText(const std::string& t, const ScreenRect&, float, Color, TextAlign) override {
        calls.push_back("X" + t);
    }
    void end() override {}
};

// The world's draw list the plain way; with a bloom volume on, each light's halo
// comes just before the light.
inline std::vector<std::string> plainWorldList(Engine& e) {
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
                items.push_back({d, sorting::layerIndex(d->sortingLayer), d->sortingOrder, n->treeIndex()});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.tree < b.tree;
    });
    Recorder rec;
    rec.begin(e.screenWidth(), e.screenHeight(), {});
    DrawContext ctx(rec, Camera::main(), e.screenWidth(), e.screenHeight());
    const BloomVolume* bloom = BloomVolume::active();
    const Sprite* halo = e.system<Renderer>().haloPicture();
    for (auto& it : items) {
        const GlowLight* g = bloom ? it.d->node().getComponent<GlowLight>() : nullptr;
        if (auto* sv = dynamic_cast<const SpriteView*>(it.d); g && sv) g->drawHalo(ctx, *sv, *bloom, halo);
        it.d->draw(ctx);
    }
    return rec.calls;
}

}  // namespace boo::test
