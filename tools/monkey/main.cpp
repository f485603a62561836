// boomonkey: seeded random child sessions over the game's scenes, headless, with the
// invariants checked on each session's final scene. Exit status 1 when any broke; a
// crash ends the run with the signal, so a finished run had none.
//
//   boomonkey --actions 3000                       every scene of the build list
//   boomonkey --actions 100000 --seed 7 --scene HallScene

#include <CLI/CLI.hpp>
#include <chrono>
#include <iostream>

#include "monkey.hpp"
#include "platform/core/log.hpp"
#include "platform/headless/install.hpp"
#include "platform/io/scene_loader.hpp"
#include "shell/bg_sound_controller.hpp"

using namespace boo;

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    int actions = 3000;
    int sessions = 1;
    std::vector<std::string> scenes;
    CLI::App cli{"Random child sessions over the game's scenes, with invariant checks."};
    cli.add_option("--seed", seed, "seed of the first session (each later session adds one)");
    cli.add_option("--actions", actions, "input actions per session")->check(CLI::PositiveNumber);
    cli.add_option("--sessions", sessions, "sessions per scene")->check(CLI::PositiveNumber);
    cli.add_option("--scene", scenes, "scenes to start in (default: every scene of the build list)");
    CLI11_PARSE(cli, argc, argv);
    spdlog::set_level(spdlog::level::off);  // the sessions' own log lines are noise here

    if (scenes.empty()) {
        Engine probe;
        installSystems(probe, defaultOptions());
        scenes = probe.system<SceneLoader>().buildList();
    }
    auto t0 = std::chrono::steady_clock::now();
    long totalActions = 0, totalFrames = 0, broken = 0, count = 0;
    for (const std::string& scene : scenes)
        for (int n = 0; n < sessions; ++n) {
            std::uint64_t s = seed + static_cast<std::uint64_t>(count++);
            Engine engine;
            RuntimeOptions o = defaultOptions();
            o.seed = s;
            installSystems(engine, o);
            monkey::Result r = monkey::run(engine, scene, {s, actions});
            totalActions += r.actions;
            totalFrames += r.frames;
            broken += static_cast<long>(r.breaks.size());
            std::cout << scene << " seed " << s << ": " << r.actions << " actions, " << r.frames << " frames, "
                      << r.sceneChanges << " scene changes, ended in " << r.finalScene << ", " << r.breaks.size()
                      << " invariant breaks\n";
            for (auto& b : r.breaks) std::cout << "  BROKEN " << b << "\n";
        }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::cout << count << " sessions, " << totalActions << " actions, " << totalFrames << " frames, " << broken
              << " invariant breaks in " << static_cast<long>(secs) << " s\n";
    return broken == 0 ? 0 : 1;
}
