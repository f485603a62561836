// One headless frame of a room of N nodes: sprites, shapes (some of them triggers),
// scripts that move every frame, the touch hub and the camera, and a finger panning
// the room. "frame" is the logic alone; "frame_and_draw" adds building the draw list
// into a backend that throws it away.

#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/headless/install.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/camera_controller.hpp"
#include "room/main_script.hpp"

using namespace boo;

namespace {

// Adds sin(phase) * 0.001 to y rather than setting y from it, so the steps build up: at 60 frames
// a second the toy swings between its start and about 0.12 above it, and never wanders off.
struct Bob : Script {
    Bob() { wantsUpdate(); }
    float phase = 0;
    void update() override {
        phase += deltaTime();
        Vec3 p = node().localPosition();
        node().setLocalPosition({p.x, p.y + std::sin(phase) * 0.001f, p.z});
    }
};

struct NullBackend : RenderBackend {
    std::size_t tris = 0;
    void begin(int, int, Color) override {}
    void drawTriangles(const Sprite*, const Vertex*, int, const int*, int n) override {
        tris += static_cast<std::size_t>(n);
    }
    void drawText(const std::string&, const ScreenRect&, float, Color, TextAlign) override {}
    void end() override {}
};

// Fills a scene the engine does not hold yet and hands it over whole at the end, so no frame runs
// on a half-built room.
void buildRoom(Engine& engine, int n) {
    auto scene = std::make_unique<Scene>("Bench");
    auto& lib = engine.system<SpriteLibrary>();
    const Sprite* bgSprite = lib.fromPixels("bg", 4000, 1000, {});
    const Sprite* prop = lib.fromPixels("prop", 100, 100, {});
    SceneNode& bg = scene->createNode("Background");
    bg.addComponent<SpriteView>().sprite = bgSprite;
    DefAccess::of(scene->createNode("MainScript").addComponent<MainScript>()).bgTransform = &bg;
    SceneNode& cam = scene->createNode("Main Camera");
    cam.setPosition({0, 0, -10});
    cam.addComponent<Camera>().orthographicSize = 5;
    cam.addComponent<CameraController>();
    SceneNode& room = scene->createNode("Room");
    // Props in small groups, as shelves hold their things.
    SceneNode* group = nullptr;
    for (int i = 0; i < n; ++i) {
        // Index 0 opens the first group, so group is set before its first use; props 10 to 19 go
        // under Group1.
        if (i % 10 == 0) group = &room.createChild("Group" + std::to_string(i / 10));
        SceneNode& p = group->createChild("Prop" + std::to_string(i));
        // x runs from -20 to 19.9 and y from -4.5 to 4.4. Prop 401 gets x = -19.9 and y = 17 * 0.1
        // - 4.5 = -2.8. The pair repeats only after 3600 props.
        p.setLocalPosition(
            {static_cast<float>(i % 400) * 0.1f - 20, static_cast<float>((i * 7) % 90) * 0.1f - 4.5f, 0});
        auto& sv = p.addComponent<SpriteView>();
        sv.sprite = prop;
        sv.sortingOrder = i % 50;
        if (i % 2 == 0) {
            auto& shape = p.addComponent<CollisionShape>();
            // Shapes sit on even props, so one shape in ten is a trigger: 100 props give 50
            // shapes, 5 of them triggers.
            shape.isTrigger = i % 20 == 0;
        }
        // Multiples of ten are even, so every moving prop carries a shape, and every trigger
        // moves.
        if (i % 10 == 0) p.addComponent<Bob>();
    }
    engine.replaceScene(std::move(scene));
}

void run(benchmark::State& state, bool draw) {
    Engine engine;
    RuntimeOptions opts = defaultOptions();
    installSystems(engine, opts);
    buildRoom(engine, static_cast<int>(state.range(0)));
    Input& in = engine.system<Input>();
    NullBackend backend;
    // One frame outside the timed loop keeps first-frame work out of the figures.
    engine.frame(1.0f / 60);
    in.fingerDown(0, {800, 360});
    float x = 800;
    for (auto _ : state) {
        // The finger stays down throughout. It slides 3 pixels a frame from 800 to 200, then jumps
        // back, so the drag never runs out however many iterations are run.
        x = x > 200 ? x - 3 : 800;
        in.fingerMove(0, {x, 360});
        engine.frame(1.0f / 60);
        if (draw) engine.system<Renderer>().render(backend);
    }
    // Larger than N, because buildRoom adds a group per ten props and four fixed nodes: 1000 props
    // take 1104.
    state.counters["nodes"] = static_cast<double>(engine.treeOrder().size());
}

void BM_Frame(benchmark::State& s) { run(s, false); }
void BM_FrameAndDraw(benchmark::State& s) { run(s, true); }

}  // namespace

BENCHMARK(BM_Frame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameAndDraw)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
