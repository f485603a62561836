// Physics queries on a busy room: 1,000 shapes over 40×10 units.

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"

using namespace boo;

namespace {

// Times overlap tests, raycasts and a fixed step against a randomly filled but repeatable room.
// Each benchmark builds its own Room, whose constructor scatters the shapes, keeps pointers to
// them, draws the probes and runs one frame, all before timing starts. The query loops then cycle
// through the stored probes or shapes, and those that sum their hits report the average per
// iteration as "found".
constexpr int kShapes = 1000;
constexpr int kProbes = 256;

struct Room {
    Engine engine;
    // Has to stay below engine: members are initialised in the order they are declared, and this
    // reference is taken from it.
    Physics& physics = engine.system<Physics>();
    std::vector<CollisionShape*> shapes;
    std::vector<Vec2> points, directions;

    Room() {
        // The fixed seed gives every benchmark the same room. One generator feeds all the draws in
        // turn, so an added or removed draw changes everything after it, and results from before
        // and after no longer compare.
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> x(-20, 20), y(-5, 5), extent(0.3f, 1.2f), turn(-180, 180);
        for (int i = 0; i < kShapes; ++i) {
            std::string name = "S";  // not "S" + to_string(i): a false -Wrestrict in GCC 12
            name += std::to_string(i);
            SceneNode& n = engine.activeScene().createNode(name);
            n.setPosition({x(rng), y(rng), 0});
            n.setEulerAngles({0, 0, turn(rng)});
            auto& s = n.addComponent<CollisionShape>();
            if (i % 4 == 3) {
                s.shape = ShapeKind::Circle;
                // The extent is a full width, so it is halved: radii run from 0.15 to 0.6 and
                // circles are as wide as the boxes' sides.
                s.radius = extent(rng) * 0.5f;
            } else {
                s.size = {extent(rng), extent(rng)};
            }
            // Circles sit at odd indexes (3, 7, 11) and multiples of ten are even, so no circle is
            // a trigger.
            s.isTrigger = i % 10 == 0;
            shapes.push_back(&s);
        }
        std::uniform_real_distribution<float> unit(-1, 1);
        for (int i = 0; i < kProbes; ++i) {
            points.push_back({x(rng), y(rng)});
            // Directions are passed on as drawn, not normalised; their lengths vary up to about
            // 1.4.
            directions.push_back({unit(rng), unit(rng)});
        }
        engine.frame(1.0f / 60);  // settles the shapes' first frame
    }
};

void BM_OverlapCircle(benchmark::State& state) {
    Room room;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto r = room.physics.overlapCircle(room.points[i++ % kProbes], 0.5f);
        found += r.size();
        // Keeps the compiler from dropping a query whose result is otherwise barely used.
        benchmark::DoNotOptimize(r);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_OverlapShape(benchmark::State& state) {
    Room room;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // 7 and 1,000 share no factor, so the walk 0, 7, 14 and so on meets each shape once in
        // 1,000 iterations.
        auto r = room.physics.overlapShape(*room.shapes[(i++ * 7) % kShapes]);
        found += r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_OverlapPoint(benchmark::State& state) {
    Room room;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        auto r = room.physics.overlapPoint(room.points[i++ % kProbes]);
        found += r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_RaycastAll(benchmark::State& state) {
    Room room;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        // One index for both arrays keeps each point with its own direction and moves i on only
        // once.
        std::size_t k = i++ % kProbes;
        auto r = room.physics.raycastAll(room.points[k], room.directions[k]);
        found += r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// The drop rule's question: everything straight below a released object.
void BM_RaycastDown(benchmark::State& state) {
    Room room;
    std::size_t i = 0, found = 0;
    for (auto _ : state) {
        std::size_t k = i++ % kProbes;
        // Uses the same points as BM_RaycastAll, so the two differ only in direction.
        auto r = room.physics.raycastAll(room.points[k], {0, -1});
        found += r.size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// A held item moves every frame and is asked about at once: the lazy rebuild plus a query.
void BM_MoveThenOverlapShape(benchmark::State& state) {
    Room room;
    // Index 1 is neither a circle nor a trigger. Moving it disturbs no other benchmark, since the
    // room is this one's own.
    CollisionShape& held = *room.shapes[1];
    std::size_t i = 0;
    for (auto _ : state) {
        Vec2 p = room.points[i++ % kProbes];
        held.node().setPosition({p.x, p.y, 0});
        benchmark::DoNotOptimize(room.physics.overlapShape(held));
    }
}

// One frame with one fixed step: 100 of the 1,000 shapes are triggers.
void BM_TriggerStep(benchmark::State& state) {
    Room room;
    for (auto _ : state) room.engine.frame(Engine::kFixedStep);
    // Read once after the last step, so unlike "found" it is a plain count and not an average.
    state.counters["contacts"] = static_cast<double>(room.physics.contactCount());
}

}  // namespace

// With no unit given, these times are reported in nanoseconds, the library's default.
BENCHMARK(BM_OverlapCircle);
BENCHMARK(BM_OverlapShape);
BENCHMARK(BM_OverlapPoint);
BENCHMARK(BM_RaycastAll);
BENCHMARK(BM_RaycastDown);
BENCHMARK(BM_MoveThenOverlapShape);
BENCHMARK(BM_TriggerStep);
BENCHMARK_MAIN();
