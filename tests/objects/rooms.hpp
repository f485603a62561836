#pragma once
// Rooms for drag-and-drop tests, driven as a child would: a finger pressed, moved
// and lifted at world points, and frames passing.
//
//  - ToyRoom: the fixture scene tests/fixtures/rooms/ToyRoom.json, through the
//    scene loader.
//  - Sandbox: a bare room built in code (camera, hub, item mover, sound manager,
//    a floor line at y = -3) that a test fills with areas and toys before begin().
//
// Both use a 1000 × 500 screen and a camera of size 5: 50 px per unit, a view of
// 20 × 10 units around the origin.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objects/interactable.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"
#include "room/sound_manager.hpp"
#include "support/tune.hpp"
#include "support/world.hpp"

namespace boo::test {

inline RuntimeOptions roomOptions() {
    RuntimeOptions o = defaultOptions();
    std::filesystem::path rooms = std::filesystem::path(BOO_FIXTURES_DIR) / "rooms";
    o.sceneDir = rooms;
    o.assetRoots.insert(o.assetRoots.begin(), rooms / "assets");
    o.width = 1000;
    o.height = 500;
    return o;
}

/// What every room test drives: the finger, frames and looks at layering.
struct Play : World {
    static constexpr float kFrame = 1.0f / 60;

    Play() : World(roomOptions()) {}

    Vec2 px(Vec3 world) {
        Vec3 s = Camera::main()->worldToScreen(world);
        return {s.x, s.y};
    }
    void pressAt(Vec3 w) { press(px(w)); }
    void dragTo(Vec3 w) { drag(px(w)); }
    void liftAt(Vec3 w) { release(px(w)); }
    void seconds(float s) { frames(static_cast<int>(s / kFrame) + 1); }
    /// Frames until the release step has handed the held object to its drop.
    void untilReleased() {
        for (int i = 0; i < 30 && ItemMover::selectedItem(); ++i) frames();
    }

    /// Picks the object up where it stands, carries it in steps to `to` and lets go
    /// there; returns once the drop has started (slides still under way).
    void carry(SceneNode& n, Vec3 to) {
        Vec3 from = n.position();
        pressAt(from);
        EXPECT_EQ(ItemMover::selectedItem().get(), &n) << n.name() << " was not picked up";
        for (int i = 1; i <= 4; ++i) dragTo(lerp(from, to, static_cast<float>(i) / 4));
        liftAt(to);
        untilReleased();
    }
    /// carry() and then long enough for every slide to end.
    void drop(SceneNode& n, Vec3 to) {
        carry(n, to);
        seconds(0.6f);
    }

    static Interactable& toyOf(SceneNode& n) { return *n.getComponent<Interactable>(); }
    /// Sorting layer and order of every SpriteView of the node, in tree order.
    static std::vector<std::pair<std::string, int>> layering(SceneNode& n) {
        std::vector<std::pair<std::string, int>> out;
        for (SpriteView* v : n.getComponentsInChildren<SpriteView>(true))
            out.emplace_back(v->sortingLayer, v->sortingOrder);
        return out;
    }
    static std::vector<std::pair<std::string, int>> onDefault(std::initializer_list<int> orders) {
        std::vector<std::pair<std::string, int>> out;
        for (int o : orders) out.emplace_back("Default", o);
        return out;
    }
    std::vector<std::string> sounds() { return audio().started(); }
};

struct ToyRoom : Play {
    explicit ToyRoom(const std::string& scene = "ToyRoom") {
        std::string error;
        EXPECT_TRUE(engine.loadNow(scene, &error)) << error;
        frames();  // every start() runs
    }
    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        EXPECT_NE(n, nullptr) << path;
        return *n;
    }
    Interactable& toy(std::string_view path) { return toyOf(at(path)); }
    PlacingObjectData& area(std::string_view path) { return *at(path).getComponent<PlacingObjectData>(); }
};

/// A room built in code. Build with the helpers, then begin().
struct Sandbox : Play {
    std::unique_ptr<Scene> pending = std::make_unique<Scene>("Sandbox");
    SceneNode* room = nullptr;
    SceneNode* floor = nullptr;
    SceneNode* hub = nullptr;
    SoundManager* soundManager = nullptr;

    explicit Sandbox(int minimumOrder = 0) {
        SceneNode& cam = pending->createNode("Main Camera");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>().orthographicSize = 5;
        cam.addComponent<CameraController>();
        SceneNode& sm = pending->createNode("SoundManager");
        soundManager = &sm.addComponent<SoundManager>();
        soundManager->effectSource = &sm.createChild("Effect").addComponent<SoundChannel>();
        auto& loop = sm.createChild("Loop").addComponent<SoundChannel>();
        loop.loop = true;
        soundManager->loopSource = &loop;
        room = &pending->createNode("Room");
        SceneNode& bg = room->createChild("Background");
        bg.addComponent<SpriteView>().sprite = engine.system<SpriteLibrary>().get("room/background");
        floor = &ground(-3);
        hub = &pending->createNode("MainScript");
        auto& ms = hub->addComponent<MainScript>();
        test::tune(ms).bgTransform = &bg;
        test::tune(ms).minimumSortingOrderForScene = minimumOrder;
        SceneNode& mover = pending->createNode("ItemMover");
        auto& im = mover.addComponent<ItemMover>();
        test::tune(im).leftStop = &mover.createChild("LeftStop");
        im.def().leftStop->setPosition({-9.5f, 0, 0});
        test::tune(im).rightStop = &mover.createChild("RightStop");
        im.def().rightStop->setPosition({9.5f, 0, 0});
    }

    void begin() {
        engine.replaceScene(std::move(pending));
        frames();
    }

    SceneNode& ground(float y, float width = 40, SceneNode* parent = nullptr) {
        SceneNode& g = (parent ? parent : room)->createChild("Ground");
        g.setTag("Ground");
        g.setPosition({0, y, 0});
        g.addComponent<CollisionShape>().size = {width, 0.2f};
        return g;
    }

    /// An area whose trigger box is `size` around `pos`, with points at the given
    /// offsets from it (none: an area without points).
    PlacingObjectData& area(const std::string& name, Vec3 pos, Vec2 size, std::vector<Vec3> points = {},
                            SceneNode* parent = nullptr) {
        SceneNode& n = (parent ? parent : room)->createChild(name);
        n.setPosition(pos);
        auto& shape = n.addComponent<CollisionShape>();
        shape.size = size;
        shape.isTrigger = true;
        auto& a = n.addComponent<PlacingObjectData>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::string point = name;  // built in steps: a false -Wrestrict in GCC 12 otherwise
            point += 'P';
            point += std::to_string(i);
            SceneNode& p = n.createChild(point);
            p.setLocalPosition(points[i]);
            a.arrayOfPoints.emplace_back(&p);
        }
        return a;
    }

    /// A toy with a box `size` and SpriteViews of the given orders: the first on its
    /// own node, the others on children named D1, D2…
    Interactable& toy(const std::string& name, Vec3 pos, Vec2 size = {1, 1}, std::vector<int> orders = {0},
                      SceneNode* parent = nullptr) {
        SceneNode& n = (parent ? parent : room)->createChild(name);
        n.setPosition(pos);
        for (std::size_t i = 0; i < orders.size(); ++i) {
            std::string part = "D";
            part += std::to_string(i);
            SceneNode& holder = i == 0 ? n : n.createChild(part);
            holder.addComponent<SpriteView>().sortingOrder = orders[i];
        }
        n.addComponent<CollisionShape>().size = size;
        return n.addComponent<Interactable>();
    }
    /// A toy that starts on a point of an area.
    Interactable& toyOn(const std::string& name, PlacingObjectData& a, std::size_t point, Vec2 size = {0.6f, 0.6f},
                        std::vector<int> orders = {0}) {
        Interactable& t = toy(name, {}, size, orders, a.arrayOfPoints[point].get());
        t.node().setLocalPosition({0, 0, 0});
        t.ChildOfPAO = true;
        return t;
    }
    static void accepts(Interactable& t, std::initializer_list<PlacingObjectData*> areas) {
        for (PlacingObjectData* a : areas)
            t.arrayOfAreasToCollideWith.emplace_back(a->node().getComponent<CollisionShape>());
    }
    const SoundClip* clip(std::string_view path) { return World::clip(path); }
};

}  // namespace boo::test
