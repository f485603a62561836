// Every tappable thing of every scene is big enough for a small finger: 7 mm on a
// 6.1-inch phone held landscape, 80 px of a screen 720 px tall (1.2 world units at
// the rooms' camera). Touch shapes grow for it, pictures do not.
//
// Tappable: a touch shape (not a trigger area, not a floor line) of a node that
// carries a script, or whose parent does (a container's open and closed pictures);
// in a mini-game, whose controller finds its pieces by their shapes, every shape of a
// piece it draws; the picture of a prop that takes presses without a touch shape; and
// every on-screen button. Shapes of nodes that start switched off (an open
// door, a toy in a shut drawer) are measured as they will be shown.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "minigames/laundry_working.hpp"
#include "objects/room_taps.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"
#include "shell/bg_sound_controller.hpp"
#include "support/world.hpp"

namespace boo::test {
namespace {

constexpr int kScreenHeight = 720;
constexpr float kLeastPx = 80;

std::vector<std::string> allSceneNames() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(defaultOptions().sceneDir))
        if (e.path().extension() == ".json" && e.path().stem() != "build") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool hasScript(const SceneNode& n) {
    for (auto& c : n.components())
        if (dynamic_cast<const Script*>(c.get())) return true;
    return false;
}

/// A draggable object (a toy, a child) is taken by the item mover wherever its reach
/// holds the press: its shape grown to a finger's width.
bool draggable(const SceneNode& n) { return n.getComponent<Holdable>() != nullptr; }

/// A shaped part of a toy (the fork on a plate) is no target of its own: the mover
/// takes the toy by the toy's own shape, measured there.
bool partOfAToy(const SceneNode& n) {
    if (draggable(n)) return false;
    for (const SceneNode* p = n.parent(); p; p = p->parent())
        if (draggable(*p)) return !hasScript(n);
    return false;
}

/// Buttons a game arms with a touch shape of its own only when their turn comes:
/// measured armed (below), not as the bare pictures they are until then.
bool armedLater(const SceneNode& n) {
    for (LaundryWorking* g : Engine::current().findObjectsOfType<LaundryWorking>())
        if (&n == g->GreenBtn.get() || &n == g->RedBtn.get()) return true;
    return false;
}

bool takesPresses(const SceneNode& n) {
    for (auto& c : n.components())
        if (auto* s = dynamic_cast<const Script*>(c.get()); s && s->receivesPress()) return true;
    return false;
}

/// `inGame`: a mini-game, whose controller finds its pieces by their shapes.
bool tappable(const CollisionShape& s, bool inGame) {
    const SceneNode& n = s.node();
    if (s.isTrigger || n.compareTag("Ground")) return false;
    if (inGame && n.getComponent<SpriteView>()) return true;
    return hasScript(n) || (n.parent() && hasScript(*n.parent()));
}

/// The shape's size on screen in pixels, as it will be when its node is shown.
Vec2 onScreen(CollisionShape& s, float pxPerUnit) {
    Vec2 local;
    switch (s.shape) {
        case ShapeKind::Box:
            if (s.size.x == 0 && s.size.y == 0) s.fitToSprite();  // what waking up does
            local = s.size;
            break;
        case ShapeKind::Circle:
            local = {2 * s.radius, 2 * s.radius};
            break;
        case ShapeKind::Polygon: {
            if (s.points.empty()) break;
            Vec2 lo = s.points.front(), hi = lo;
            for (Vec2 p : s.points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            local = {hi.x - lo.x, hi.y - lo.y};
            break;
        }
    }
    Vec3 sc = s.node().lossyScale();
    return {std::abs(local.x * sc.x) * pxPerUnit, std::abs(local.y * sc.y) * pxPerUnit};
}

void walk(SceneNode& n, const std::function<void(SceneNode&)>& f) {
    f(n);
    for (auto& k : n.children()) walk(*k, f);
}

TEST(Targets, EveryTappableShapeAndButtonIsAFingerWide) {
    RuntimeOptions o = defaultOptions();
    o.width = 1600;
    o.height = kScreenHeight;
    World w(o);
    int measured = 0;
    for (const std::string& name : allSceneNames()) {
        SCOPED_TRACE(name);
        std::string err;
        ASSERT_TRUE(w.engine.loadNow(name, &err)) << err;
        w.frames(2);
        Camera* cam = Camera::main();
        float pxPerUnit = cam ? kScreenHeight / (2 * cam->orthographicSize) : 0;
        bool inGame = w.engine.findObjectsOfType<MainScript>().empty();
        std::ostringstream small;
        for (auto& root : w.engine.activeScene().roots())
            walk(*root, [&](SceneNode& n) {
                auto shapes = n.getComponents<CollisionShape>();
                if (shapes.empty() && takesPresses(n) && cam && !armedLater(n)) {
                    // Pressed on its picture alone: that is its target.
                    ++measured;
                    Vec3 sz = roomtaps::spriteBounds(n).size();
                    if (std::min(sz.x, sz.y) * pxPerUnit < kLeastPx)
                        small << "\n  picture " << n.path() << ": " << sz.x * pxPerUnit << " x " << sz.y * pxPerUnit
                              << " px and no touch shape";
                }
                for (CollisionShape* s : shapes) {
                    if (!tappable(*s, inGame) || !cam) continue;
                    if (partOfAToy(n)) continue;
                    ++measured;
                    Vec2 px = onScreen(*s, pxPerUnit);
                    if (draggable(n)) {
                        Vec3 reach = ItemMover::reachOf(*s).size();
                        px = {std::max(px.x, reach.x * pxPerUnit), std::max(px.y, reach.y * pxPerUnit)};
                    }
                    if (std::min(px.x, px.y) < kLeastPx)
                        small << "\n  shape " << n.path() << ": " << px.x << " x " << px.y << " px (local " << s->size.x
                              << " x " << s->size.y << " at " << s->offset.x << ", " << s->offset.y << ")";
                }
                if (n.getComponent<UiButton>()) {
                    ++measured;
                    UiScreenRect r = layoutOf(n).rect;
                    if (std::min(r.w, r.h) < kLeastPx)
                        small << "\n  button " << n.path() << ": " << r.w << " x " << r.h << " px";
                }
            });
        if (!small.str().empty())
            ADD_FAILURE() << "smaller than " << kLeastPx << " px at " << kScreenHeight << " px tall:" << small.str();
    }
    EXPECT_GT(measured, 100);
}

}  // namespace
}  // namespace boo::test
