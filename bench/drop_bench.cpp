// The drop: the floor rule over a row of touching toys, and a whole pick-up, drag
// and drop of a cup from a table to a shelf and back, frames included.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "objects/interactable.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/headless/install.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"

using namespace boo;

namespace {

constexpr float kFrame = 1.0f / 60;

struct Room {
    Engine engine;
    Scene* scene = nullptr;
    SceneNode* room = nullptr;

    Room() {
        RuntimeOptions o = defaultOptions();
        o.width = 1000;  // camera size 5: 50 px per unit
        o.height = 500;
        installSystems(engine, o);
        scene = &engine.activeScene();
        SceneNode& cam = scene->createNode("Main Camera");
        cam.setPosition({0, 0, -10});
        cam.addComponent<Camera>().orthographicSize = 5;
        room = &scene->createNode("Room");
        SceneNode& floor = room->createChild("Floor");
        floor.setTag("Ground");
        floor.setPosition({0, -3, 0});
        floor.addComponent<CollisionShape>().size = {1000, 0.2f};
        auto& hub = scene->createNode("MainScript").addComponent<MainScript>();
        DefAccess::of(hub).minimumSortingOrderForScene = 10;
        MainScript::maxHeightFromCenter() = 5;
        SceneNode& mover = scene->createNode("ItemMover");
        auto& im = mover.addComponent<ItemMover>();
        DefAccess::of(im).leftStop = &mover.createChild("LeftStop");
        im.def().leftStop->setPosition({-9.5f, 0, 0});
        DefAccess::of(im).rightStop = &mover.createChild("RightStop");
        im.def().rightStop->setPosition({9.5f, 0, 0});
    }

    /// A toy with a body and eyes two orders above it.
    Interactable& toy(const std::string& name, Vec3 pos, SceneNode* parent = nullptr) {
        SceneNode& n = (parent ? parent : room)->createChild(name);
        n.setPosition(pos);
        n.addComponent<SpriteView>();
        n.createChild("Eyes").addComponent<SpriteView>().sortingOrder = 2;
        n.addComponent<CollisionShape>().size = {1, 1};
        return n.addComponent<Interactable>();
    }

    PlacingObjectData& area(const std::string& name, Vec3 pos, int points) {
        SceneNode& n = room->createChild(name);
        n.setPosition(pos);
        auto& s = n.addComponent<CollisionShape>();
        s.size = {static_cast<float>(points), 0.6f};
        s.isTrigger = true;
        auto& a = n.addComponent<PlacingObjectData>();
        for (int i = 0; i < points; ++i) {
            std::string point = "P";  // not "P" + to_string(i): a false -Wrestrict in GCC 12
            point += std::to_string(i);
            SceneNode& p = n.createChild(point);
            p.setLocalPosition({static_cast<float>(i) - (points - 1) * 0.5f, 0, 0});
            a.arrayOfPoints.emplace_back(&p);
        }
        return a;
    }

    Vec2 px(Vec3 w) const { return {500 + 50 * w.x, 250 + 50 * w.y}; }
    void frame() { engine.frame(kFrame); }
};

/// `n` free-standing toys in a row, each touching the next, at slightly different heights.
void BM_FloorRule(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Room r;
    std::vector<Interactable*> row;
    for (int i = 0; i < n; ++i) {
        std::string name = "T";  // not "T" + to_string(i): a false -Wrestrict in GCC 12
        name += std::to_string(i);
        row.push_back(&r.toy(name, {i * 0.8f, -3 + 0.05f * static_cast<float>(i % 7), 0}));
    }
    r.frame();
    Interactable* middle = row[row.size() / 2];
    for (auto _ : state) {
        middle->ChangeMySortingOrderAccordingToWorld();
        benchmark::DoNotOptimize(middle->GetHighestSortingOrder());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FloorRule)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

/// A cup carried from a table to a shelf and back, in a room with 100 toys on the
/// floor: press, four moves, lift, and the frames until it has settled (about 20).
void BM_PickDragDropCycle(benchmark::State& state) {
    Room r;
    for (int i = 0; i < 100; ++i) {
        std::string name = "F";
        name += std::to_string(i);
        r.toy(name, {-9 + (i % 25) * 0.75f, -3.5f - 0.3f * static_cast<float>(i / 25), 0}).isAlreadyOnGround = true;
    }
    PlacingObjectData& table = r.area("Table", {-4, -0.6f, 0}, 3);
    PlacingObjectData& shelf = r.area("Shelf", {4, 1.2f, 0}, 3);
    Interactable& cup = r.toy("Cup", {}, table.arrayOfPoints[1].get());
    cup.node().setLocalPosition({0, 0, 0});
    cup.ChildOfPAO = true;
    for (PlacingObjectData* a : {&table, &shelf})
        cup.arrayOfAreasToCollideWith.emplace_back(a->node().getComponent<CollisionShape>());
    r.frame();
    Input& in = r.engine.system<Input>();
    Vec3 spots[2] = {{4, 1.2f, 0}, {-4, -0.6f, 0}};
    int leg = 0;
    long frames = 0;
    for (auto _ : state) {
        Vec3 from = cup.node().position(), to = spots[leg++ % 2];
        in.fingerDown(0, r.px(from));
        r.frame();
        for (int i = 1; i <= 4; ++i) {
            in.fingerMove(0, r.px(lerp(from, to, static_cast<float>(i) / 4)));
            r.frame();
        }
        in.fingerUp(0, r.px(to));
        r.frame();
        frames += 6;
        while (ItemMover::selectedItem() || ItemMover::pressLock().held()) {
            r.frame();
            ++frames;
        }
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PickDragDropCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
