// How often does a child mashing the screen get past the grown-up gate? Seeded
// sessions of random taps on the real gate (its prefab, as every scene carries it),
// one engine per session, each tap a press and a lift with the game's own frames
// between. While the gate is closed the tap asks for it again, as if a link button
// were always under the finger (the worst case); while it is open the tap lands
// anywhere on the screen. Prints the passes per session and per question asked.
//
//   bench_gate [--sessions 20000] [--taps 200] [--seconds-per-tap 0.3] [--seed 1] [--size 1600x720]

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/headless/install.hpp"
#include "platform/input/input.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/ui/ui.hpp"
#include "shell/grown_up_gate.hpp"

using namespace boo;

namespace {

struct Outcome {
    bool passed = false;
    int questions = 0;
};

constexpr float kStep = 0.1f;  // the engine's longest frame

void tapAt(Engine& engine, Vec2 at) {
    Input& in = engine.system<Input>();
    in.fingerDown(0, at);
    engine.frame(kStep);
    in.fingerUp(0, at);
    engine.frame(kStep);
}

SceneNode* node(const std::string& path) { return Engine::current().activeScene().findPath(path); }

/// The question on screen (not the wait).
bool asking() {
    SceneNode* key = node("GrownUpGate/Panel/Card/Key0");
    return key && key->activeInHierarchy();
}

Vec2 middleOf(const std::string& path) {
    UiScreenRect r = layoutOf(*node(path)).rect;
    return {r.x + r.w / 2, r.y + r.h / 2};
}

void startEngine(Engine& engine, std::uint64_t seed, int width, int height) {
    RuntimeOptions o = defaultOptions();
    o.seed = seed;
    o.width = width;
    o.height = height;
    installSystems(engine, o);
    if (!SceneLoader::instantiate("prefabs/ui/GrownUpGate")) {
        std::fprintf(stderr, "the gate prefab did not load\n");
        std::exit(1);
    }
    engine.frame(kStep);
}

/// A grown-up's taps on the keys, so that a rate of nothing means the mashing failed.
bool grownUpPasses(int width, int height) {
    Engine engine;
    startEngine(engine, 7, width, height);
    bool passed = false;
    GrownUpGate::Ask([&passed] { passed = true; });
    engine.frame(kStep);
    for (char d : std::to_string(GrownUpGate::instance()->answer()))
        tapAt(engine, middleOf("GrownUpGate/Panel/Card/Key" + std::string(1, d)));
    tapAt(engine, middleOf("GrownUpGate/Panel/Card/Enter"));
    return passed;
}

Outcome session(std::uint64_t seed, int taps, float secondsPerTap, int width, int height) {
    Engine engine;
    startEngine(engine, seed, width, height);
    std::mt19937_64 rng(seed * 0x9E3779B97F4A7C15ull + 1);
    std::uniform_real_distribution<float> x(0, static_cast<float>(width)), y(0, static_cast<float>(height));
    Outcome out;
    bool wasAsking = false;
    for (int t = 0; t < taps && !out.passed; ++t) {
        if (!GrownUpGate::instance()->isOpen()) {
            GrownUpGate::Ask([&out] { out.passed = true; });
            engine.frame(kStep);
            engine.frame(kStep);
        } else {
            tapAt(engine, {x(rng), y(rng)});
        }
        for (float left = secondsPerTap - 2 * kStep; left > 1e-4f; left -= kStep) engine.frame(std::min(kStep, left));
        // A question came up (asked, or the wait ran out while it was on screen).
        bool now = asking();
        if (now && !wasAsking) ++out.questions;
        wasAsking = now;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Random mashing against the grown-up gate"};
    int sessions = 20000, taps = 200;
    float secondsPerTap = 0.3f;
    std::uint64_t seed = 1;
    std::string size = "1600x720";
    cli.add_option("--sessions", sessions)->check(CLI::PositiveNumber);
    cli.add_option("--taps", taps)->check(CLI::PositiveNumber);
    cli.add_option("--seconds-per-tap", secondsPerTap)->check(CLI::Range(0.2f, 10.0f));
    cli.add_option("--seed", seed);
    cli.add_option("--size", size);
    CLI11_PARSE(cli, argc, argv);
    int width = 0, height = 0;
    if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "--size wants WxH\n");
        return 2;
    }
    spdlog::set_level(spdlog::level::off);

    if (!grownUpPasses(width, height)) {
        std::fprintf(stderr, "a grown-up's right answer did not pass: the taps miss the keys\n");
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    long passes = 0, questions = 0;
    for (int s = 0; s < sessions; ++s) {
        Outcome o = session(seed + static_cast<std::uint64_t>(s), taps, secondsPerTap, width, height);
        passes += o.passed;
        questions += o.questions;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("sessions %d of %d taps (%.2f s apart) at %dx%d, seed %llu\n", sessions, taps, secondsPerTap, width,
                height, static_cast<unsigned long long>(seed));
    std::printf("passed: %ld sessions (%.6f %%), %ld of %ld questions (%.6f %%)\n", passes,
                100.0 * static_cast<double>(passes) / sessions, passes, questions,
                questions ? 100.0 * static_cast<double>(passes) / static_cast<double>(questions) : 0.0);
    std::printf("questions per session %.2f; %.1f s\n", static_cast<double>(questions) / sessions, secs);
    return 0;
}
