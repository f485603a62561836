// Restoring a remembered room: the goal is at most 5 ms added to its load. The
// kitchen (the biggest room) is built as the loader builds it, then restored from a
// save in which every remembered node sits somewhere else.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/headless/install.hpp"
#include "platform/io/house_save.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"

using namespace boo;

namespace {

constexpr const char* kRoom = "ToyandKitchenScene";

// Goes after the engine (declared before it), whose end still saves the house.
struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("boohouse-house-bench-" + std::to_string(::getpid()));
    Folder() {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct House {
    Folder folder;
    Engine engine;
    const std::filesystem::path& dir = folder.path;
    House() {
        RuntimeOptions o = defaultOptions();
        o.dataDir = dir;
        installSystems(engine, o);
        HouseSave& h = house();
        h.setRooms({kRoom});
        std::vector<const TypeDesc*> types;
        for (const char* t : {"Interactable", "CharacterManager"})
            if (const TypeDesc* d = Registry::instance().find(t)) types.push_back(d);
        h.setRememberedTypes(types);
        // A save in which every remembered node is somewhere else and turned about.
        std::string err;
        engine.loadNow(kRoom, &err);
        float k = 0;
        for (SceneNode* n : engine.treeOrder()) {
            bool kept = false;
            for (auto& c : n->components())
                for (const TypeDesc* t : types) kept = kept || t->isInstance(*c);
            if (!kept) continue;
            n->setLocalPosition(n->localPosition() + Vec3{0.1f, 0.05f * (k += 1), 0});
            n->rotateZ(5);
        }
        h.saveNow();
        engine.loadNow("MainMenu", &err);
    }
    HouseSave& house() { return engine.system<HouseSave>(); }
    SceneLoader& loader() { return engine.system<SceneLoader>(); }
};

void BM_BuildFresh(benchmark::State& state) {
    House h;
    for (auto _ : state) {
        SceneBuild b = h.loader().buildScene(kRoom);
        benchmark::DoNotOptimize(b.scene.get());
    }
}
BENCHMARK(BM_BuildFresh)->Unit(benchmark::kMillisecond);

// The restore alone, on a freshly built kitchen each time.
void BM_Restore(benchmark::State& state) {
    House h;
    if (!h.house().savedRoom(kRoom)) state.SkipWithError("no saved kitchen");
    for (auto _ : state) {
        state.PauseTiming();
        SceneBuild b = h.loader().buildScene(kRoom);
        state.ResumeTiming();
        h.house().restore(*b.scene);
        benchmark::DoNotOptimize(b.scene.get());
    }
    state.counters["nodes"] = static_cast<double>(h.house().savedRoom(kRoom)->at("nodes").size());
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

// Taking the room's state and writing the house, as on leaving it.
void BM_SaveOnLeaving(benchmark::State& state) {
    House h;
    std::string err;
    h.engine.loadNow(kRoom, &err);
    h.engine.frame(1.0f / 60);
    int i = 0;
    for (auto _ : state) {
        // A change each time, so the write is never skipped as the same.
        h.engine.find("Glass1")->setLocalPosition({0.001f * static_cast<float>(++i), 0, 0});
        h.house().saveNow();
    }
}
BENCHMARK(BM_SaveOnLeaving)->Unit(benchmark::kMillisecond);

// A frame of the kitchen at rest, the house watching for a quiet moment (1) or
// remembering switched off (0): what the watching costs every frame.
void BM_KitchenFrame(benchmark::State& state) {
    House h;
    h.engine.system<SettingsStore>().setInt(HouseSave::kSettingKey, static_cast<int>(state.range(0)));
    std::string err;
    h.engine.loadNow(kRoom, &err);
    for (int i = 0; i < 10; ++i) h.engine.frame(1.0f / 60);
    for (auto _ : state) h.engine.frame(1.0f / 60);
}
BENCHMARK(BM_KitchenFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
