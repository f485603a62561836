#pragma once
// What of a toy a child actually sees: the room drawn offscreen with and without the
// toy, and the pixels that change. Pictures with holes (a grate, a cupboard's open
// frame) hide only what they paint over.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/render/draw_context.hpp"
#include "platform/sdl/offscreen.hpp"
#include "support/containers.hpp"

namespace boo::test {

struct Seen {
    int pixels = 0;  // of the toy that show
    Vec3 middle;     // world point at the middle of what shows
};

/// What shows of each toy, in as few frames as toys overlap one another.
inline std::map<SceneNode*, Seen> seenOf(RealRoom& r, const std::vector<SceneNode*>& toys) {
    std::map<SceneNode*, Seen> out;
    Input& in = r.input();
    (void)in;
    int w = RealRoom::wide().width, h = RealRoom::wide().height;
    SdlOffscreen canvas(w, h);
    EXPECT_TRUE(canvas.ok()) << canvas.error();
    if (!canvas.ok()) return out;
    Renderer& renderer = r.engine.system<Renderer>();
    std::vector<std::uint8_t> all, without;
    canvas.render(renderer);
    canvas.readPixels(all);
    Camera* cam = Camera::main();

    struct Box {
        SceneNode* toy;
        int x0, y0, x1, y1;  // pixel rows top first
    };
    std::vector<Box> boxes;
    for (SceneNode* t : toys) {
        Bounds b = roomtaps::spriteBounds(*t);
        Vec3 lo = cam->worldToScreen(b.min()), hi = cam->worldToScreen(b.max());
        Box box{t, std::max(0, int(lo.x)), std::max(0, h - 1 - int(hi.y)), std::min(w - 1, int(hi.x)),
                std::min(h - 1, h - 1 - int(lo.y))};
        boxes.push_back(box);
    }
    auto overlap = [](const Box& a, const Box& b) {
        return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    std::vector<bool> done(boxes.size(), false);
    for (std::size_t first = 0; first < boxes.size(); ++first) {
        if (done[first]) continue;
        // A batch of toys that do not overlap: each one's changed pixels are its own.
        std::vector<std::size_t> batch;
        for (std::size_t i = first; i < boxes.size(); ++i) {
            if (done[i]) continue;
            bool clear =
                std::none_of(batch.begin(), batch.end(), [&](std::size_t j) { return overlap(boxes[i], boxes[j]); });
            if (clear) batch.push_back(i);
        }
        std::vector<std::pair<SpriteView*, float>> hidden;
        for (std::size_t i : batch) {
            done[i] = true;
            for (SpriteView* sv : boxes[i].toy->getComponentsInChildren<SpriteView>(false)) {
                hidden.emplace_back(sv, sv->color.a);
                sv->color.a = 0;
            }
        }
        canvas.render(renderer);
        canvas.readPixels(without);
        for (auto& [sv, a] : hidden) sv->color.a = a;
        for (std::size_t i : batch) {
            const Box& b = boxes[i];
            Seen s;
            long sx = 0, sy = 0;
            for (int y = b.y0; y <= b.y1; ++y)
                for (int x = b.x0; x <= b.x1; ++x) {
                    std::size_t k = (std::size_t(y) * w + x) * 4;
                    int d = std::abs(all[k] - without[k]) + std::abs(all[k + 1] - without[k + 1]) +
                            std::abs(all[k + 2] - without[k + 2]);
                    if (d > 24) {
                        ++s.pixels;
                        sx += x;
                        sy += y;
                    }
                }
            if (s.pixels > 0) {
                Vec3 px{float(sx) / s.pixels, float(h - 1) - float(sy) / s.pixels, 0};
                Vec3 wpt = cam->screenToWorld(px);
                s.middle = {wpt.x, wpt.y, 0};
            }
            out[b.toy] = s;
        }
    }
    return out;
}

}  // namespace boo::test
