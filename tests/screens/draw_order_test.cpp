// The renderer keeps last frame's order and finishes sorting from there: whatever
// changes between frames (orders, layers, activation, new and removed drawables), the
// list must be the plain sorted one.

#include <gtest/gtest.h>

#include <random>

#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"
#include "screens/plain_draw_list.hpp"
#include "support/world.hpp"

namespace boo::test {
namespace {

TEST(DrawOrder, FollowsEveryChangeBetweenFrames) {
    World w;
    auto& scene = w.engine.activeScene();
    scene.createNode("Camera").addComponent<Camera>();
    const Sprite* pic = w.engine.system<SpriteLibrary>().fromPixels("p", 8, 8, {});
    std::vector<SpriteView*> views;
    for (int i = 0; i < 300; ++i) {
        SceneNode& n = scene.createNode("S" + std::to_string(i));
        n.setPosition({static_cast<float>(i % 20) * 0.3f - 3, static_cast<float>(i / 20) * 0.3f - 2, 0});
        auto& v = n.addComponent<SpriteView>();
        v.sprite = pic;
        v.sortingOrder = i % 7;
        views.push_back(&v);
        if (i % 5 == 0) n.addComponent<SpriteView>().sprite = pic;  // two on one node
    }
    std::mt19937 rng(7);
    Renderer& r = w.engine.system<Renderer>();
    Recorder rec;
    // Few changes (the insertion path), then many (the full sort), then structure.
    for (int frame = 0; frame < 60; ++frame) {
        int changes = frame < 20 ? 3 : frame < 40 ? 200 : 5;
        for (int k = 0; k < changes; ++k) {
            SpriteView* v = views[rng() % views.size()];
            switch (rng() % 4) {
                case 0:
                    v->sortingOrder = static_cast<int>(rng() % 9) - 2;
                    break;
                case 1:
                    v->sortingLayer = sorting::kLayers[rng() % sorting::kLayers.size()];
                    break;
                case 2:
                    v->sortingLayer = "NoSuchLayer";
                    break;
                default:
                    v->node().setLocalPosition({0, 0, 0});
                    break;
            }
        }
        if (frame >= 40) {
            views[rng() % views.size()]->setEnabled(frame % 2 == 0);
            views[rng() % views.size()]->node().setActive(frame % 3 != 0);
            SceneNode& n = scene.createNode("New");
            n.addComponent<SpriteView>().sprite = pic;
        }
        w.frames();
        r.render(rec);
        auto plain = plainWorldList(w.engine);
        ASSERT_GE(rec.calls.size(), plain.size());
        for (std::size_t i = 0; i < plain.size(); ++i)
            ASSERT_EQ(rec.calls[i], plain[i]) << "frame " << frame << " draw " << i;
        EXPECT_EQ(r.lastDrawCount(), plain.size());
    }
}

}  // namespace
}  // namespace boo::test
