// The frame in a real window: opens the game's window, loads a scene and times what a
// player waits for. Prints one line of JSON per run:
//   firstPresentMs   from the window being ready to the first frame shown
//   firstCompleteMs  … to the first frame with every picture in place
//   frame/present    per-frame times (median, p95) of the whole frame and of drawing it
//   logic            Engine::frame alone (median)
//   drawCalls        of the last frame, and the most of any measured frame
//   peakRssMiB       the process's high-water mark
// With --drag a finger picks up the first prop that goes onto the drag layer and
// circles with it through the measured frames. With --switch A,B the scenes are
// loaded in turn (--switches times) and the longest frame and the memory at each
// switch are reported.
//
// Run it under Xvfb with Mesa's llvmpipe (bench/window_bench.sh does, beside another
// build, interleaved). The same source builds against older trees of the engine.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/headless/install.hpp"
#include "platform/input/input.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/sdl/sdl_window.hpp"

using namespace boo;
using Clock = std::chrono::steady_clock;

namespace {

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double statusMiB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size())) / 1024.0;
    return 0;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t i = static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)));
    return v[std::min(i, v.size() - 1)];
}

struct NullBackend : RenderBackend {
    void begin(int, int, Color) override {}
    void drawTriangles(const Sprite*, const Vertex*, int, const int*, int) override {}
    void drawText(const std::string&, const ScreenRect&, float, Color, TextAlign) override {}
    void end() override {}
};

// The game's loop draws a frame only when it changed; newer renderers build the draw
// list once (prepare) and present it, older ones build it into a probe first.
template <class R>
void drawFrame(R& renderer, SdlWindow& window) {
    if constexpr (requires(R & r) { r.prepare(); }) {
        renderer.prepare();
    } else {
        NullBackend probe;
        renderer.render(probe);
    }
    window.present(renderer);
}

// Draws the frame with whole pictures and with trimmed ones and counts the pixels that
// differ (and by how much at most); builds without the choice report nothing.
template <class B, class O = SdlRenderOptions>
void compareFill(Renderer& renderer, B* backend, std::ostringstream& o) {
    if constexpr (requires(B & b, std::vector<std::uint8_t> & px, int& w) {
                      b.setFill(O::Fill::Whole);
                      b.readPixels(px, w, w);
                  }) {
        if (!backend) return;
        std::vector<std::uint8_t> whole, trimmed;
        int w = 0, h = 0;
        backend->setFill(O::Fill::Whole);
        renderer.render(*backend);
        backend->readPixels(whole, w, h);
        backend->setFill(O::Fill::Trimmed);
        renderer.render(*backend);
        backend->readPixels(trimmed, w, h);
        std::size_t differ = 0;
        int most = 0;
        for (std::size_t i = 0; i + 3 < whole.size() && i + 3 < trimmed.size(); i += 4) {
            int d = 0;
            for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(whole[i + c]) - int(trimmed[i + c])));
            if (d) ++differ;
            most = std::max(most, d);
        }
        o << ", \"fillPixelsDiffer\": " << differ << ", \"fillMostDiff\": " << most;
    }
}

// Writes the last frame as drawn in the window to a binary PPM file (--picture).
template <class B>
void savePicture(Renderer& renderer, B* backend, const std::string& path) {
    if constexpr (requires(B & b, std::vector<std::uint8_t> & px, int& w) { b.readPixels(px, w, w); }) {
        if (!backend) return;
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        renderer.render(*backend);
        if (!backend->readPixels(rgba, w, h)) return;
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) out.write(reinterpret_cast<const char*>(&rgba[i]), 3);
    }
}

// Chooses how pictures fill, where the build can (--fill whole|trimmed).
template <class B, class O = SdlRenderOptions>
void chooseFill(B* backend, const std::string& fill) {
    if constexpr (requires(B & b) { b.setFill(O::Fill::Whole); }) {
        if (backend && !fill.empty()) backend->setFill(fill == "whole" ? O::Fill::Whole : O::Fill::Trimmed);
    }
}

// Whether the backend still makes pictures of the frame ready (older builds: never).
template <class B>
bool stillLoading(B* backend) {
    if constexpr (requires(const B& b) { b.loading(); })
        return backend && backend->loading();
    else
        return false;
}

bool onDragLayer(Engine& e) {
    for (SceneNode* n : e.treeOrder())
        if (n->activeInHierarchy())
            for (auto* v : n->getComponents<SpriteView>())
                if (v->sortingLayer == "Drag_Layer") return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fill;
    std::string scene = "MainMenu", scenesDir, assetsDir, switchPair, size = "1280x720";
    int frames = 300, warmup = 60, switches = 50, switchEvery = 4;
    bool drag = false, checkFill = false, tellCalls = false;
    CLI::App cli{"Times frames of a scene in a window"};
    cli.add_option("--scene", scene);
    cli.add_option("--scenes", scenesDir, "folder of scene files");
    cli.add_option("--assets", assetsDir, "folder of assets searched first");
    cli.add_option("--frames", frames);
    cli.add_option("--warmup", warmup);
    cli.add_option("--size", size);
    cli.add_flag("--drag", drag, "drag a prop through the measured frames");
    cli.add_option("--fill", fill, "whole or trimmed pictures (builds that can choose)");
    std::string picture;
    cli.add_option("--picture", picture, "write the last frame to this PPM file");
    std::string smaps;
    bool fullPictures = false;
    cli.add_flag("--full-pictures", fullPictures, "hold pictures at their files' size whatever the screen");
    cli.add_option("--smaps", smaps, "copy the process's memory map (/proc/self/smaps) here at the end");
    cli.add_flag("--tell-calls", tellCalls, "name every frame of more than 8 draw calls (on stderr)");
    cli.add_flag("--check-fill", checkFill, "compare the last frame drawn with whole and trimmed pictures");
    cli.add_option("--switch", switchPair, "A,B: switch between two scenes");
    cli.add_option("--switches", switches);
    cli.add_option("--switch-every", switchEvery, "frames between switches");
    CLI11_PARSE(cli, argc, argv);
    int width = 1280, height = 720;
    std::sscanf(size.c_str(), "%dx%d", &width, &height);

    log::setQuiet(true);
    RuntimeOptions opts = defaultOptions();
    if (!assetsDir.empty()) opts.assetRoots.insert(opts.assetRoots.begin(), assetsDir);
    if (!scenesDir.empty()) opts.sceneDir = scenesDir;
    opts.width = width;
    opts.height = height;
    opts.seed = 1;
    Engine engine;
    installSystems(engine, opts);
    SdlWindow window(engine);
    std::string err;
    if (!window.open("bench", width, height, false, err)) {
        std::cerr << "window_bench: " << err << "\n";
        return 2;
    }
    Renderer& renderer = engine.system<Renderer>();
    chooseFill(window.backend(), fill);
    if constexpr (requires(SpriteLibrary & l) { l.setScreenHeight(1080); })
        if (fullPictures) engine.system<SpriteLibrary>().setScreenHeight(1080);
    Input& input = engine.system<Input>();
    std::string sceneA = scene, sceneB;
    if (!switchPair.empty()) {
        auto comma = switchPair.find(',');
        sceneA = switchPair.substr(0, comma);
        sceneB = comma == std::string::npos ? sceneA : switchPair.substr(comma + 1);
    }

    auto ready = Clock::now();
    if (!engine.loadNow(sceneA, &err)) {
        std::cerr << "window_bench: " << err << "\n";
        return 1;
    }
    std::vector<double> frameMs, presentMs, logicMs, switchFrameMs, rssAtSwitch;
    double firstPresent = -1, firstComplete = -1;  // the first frame shown; the first with every picture
    int maxCalls = 0, lastCalls = 0;
    const float dt = 1.0f / 60;

    // The drag: candidates are shapes with a sprite, tried one by one until a prop
    // lands on the drag layer.
    std::vector<Vec2> candidates;
    std::size_t candidate = 0;
    int pressFrames = 0;
    bool dragging = false;
    Vec2 dragCentre;

    int total = switchPair.empty() ? warmup + frames : switches * switchEvery + switchEvery;
    int switchesDone = 0;
    for (int i = 0; i < total; ++i) {
        auto t0 = Clock::now();
        window.pumpEvents(input);
        bool switching = false;
        if (!switchPair.empty() && i > 0 && i % switchEvery == 0 && switchesDone < switches) {
            engine.requestLoad(switchesDone % 2 == 0 ? sceneB : sceneA);
            ++switchesDone;
            switching = true;
        }
        if (drag && i >= warmup / 2) {
            if (candidates.empty() && candidate == 0) {
                Camera* cam = Camera::main();
                for (SceneNode* n : engine.treeOrder())
                    if (n->activeInHierarchy() && n->getComponent<SpriteView>() && cam)
                        if (auto* s = n->getComponent<CollisionShape>())
                            if (auto b = s->tapBounds()) {
                                Vec3 p = cam->worldToScreen(b->center);
                                if (p.x > 20 && p.y > 20 && p.x < width - 20 && p.y < height - 20)
                                    candidates.push_back({p.x, p.y});
                            }
                candidate = candidates.empty() ? 1 : 0;
            }
            if (!dragging && candidate < candidates.size()) {
                if (pressFrames == 0) input.fingerDown(0, candidates[candidate]);
                Vec2 p = candidates[candidate];
                input.fingerMove(
                    0, {p.x + static_cast<float>(pressFrames) * 6, p.y + static_cast<float>(pressFrames) * 3});
                if (++pressFrames > 6) {
                    if (onDragLayer(engine)) {
                        dragging = true;
                        dragCentre = {p.x + 36, p.y + 18};
                    } else {
                        input.fingerUp(0, p);
                        pressFrames = 0;
                        ++candidate;
                    }
                }
            } else if (dragging) {
                float a = static_cast<float>(i) * 0.05f;
                input.fingerMove(0, {dragCentre.x + std::cos(a) * 120, dragCentre.y + std::sin(a) * 80});
            }
        }
        auto t1 = Clock::now();
        engine.frame(dt);
        auto t2 = Clock::now();
        drawFrame(renderer, window);
        auto t3 = Clock::now();
        if (firstPresent < 0) firstPresent = ms(t3 - ready);
        if (firstComplete < 0 && !stillLoading(window.backend())) firstComplete = ms(t3 - ready);
        lastCalls = window.backend() ? window.backend()->drawCalls() : 0;
        if (lastCalls > 8 && tellCalls)
            std::cerr << "frame " << i << " in " << engine.activeScene().name() << ": " << lastCalls << " draw calls\n";
        if (switching) {
            switchFrameMs.push_back(ms(t3 - t0));
            rssAtSwitch.push_back(statusMiB("VmRSS:"));
        }
        if (switchPair.empty() && i < warmup) continue;
        if (drag && !dragging) continue;
        maxCalls = std::max(maxCalls, lastCalls);
        frameMs.push_back(ms(t3 - t0));
        presentMs.push_back(ms(t3 - t2));
        logicMs.push_back(ms(t2 - t1));
    }

    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(3);
    o << "{\"scene\": \"" << (switchPair.empty() ? scene : switchPair) << "\"";
    o << ", \"firstPresentMs\": " << firstPresent << ", \"firstCompleteMs\": " << firstComplete;
    o << ", \"frameMedianMs\": " << quantile(frameMs, 0.5) << ", \"frameP95Ms\": " << quantile(frameMs, 0.95);
    o << ", \"presentMedianMs\": " << quantile(presentMs, 0.5) << ", \"presentP95Ms\": " << quantile(presentMs, 0.95);
    o << ", \"logicMedianMs\": " << quantile(logicMs, 0.5);
    o << ", \"frameMaxMs\": " << (frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end()));
    o << ", \"drawCalls\": " << lastCalls << ", \"maxDrawCalls\": " << maxCalls;
    if (drag) o << ", \"dragging\": " << (dragging ? "true" : "false");
    if (!switchFrameMs.empty()) {
        o << ", \"switchFrameMaxMs\": " << *std::max_element(switchFrameMs.begin(), switchFrameMs.end());
        o << ", \"switchFrameMedianMs\": " << quantile(switchFrameMs, 0.5);
        o << ", \"rssFirstSwitchMiB\": " << rssAtSwitch.front() << ", \"rssLastSwitchMiB\": " << rssAtSwitch.back();
        o << ", \"rssEveryTenthSwitchMiB\": [";
        for (std::size_t k = 0; k < rssAtSwitch.size(); k += 10) o << (k ? ", " : "") << rssAtSwitch[k];
        o << "]";
    }
    o << ", \"peakRssMiB\": " << statusMiB("VmHWM:");
    o << ", \"rssMiB\": " << statusMiB("VmRSS:");
    if constexpr (requires(SdlRenderBackend & b) { b.atlasPages(); })
        if (window.backend()) o << ", \"atlasPages\": " << window.backend()->atlasPages();
    if constexpr (requires(SdlRenderBackend & b) { b.atlasBytes(); })
        if (window.backend())
            o << ", \"atlasMiB\": " << static_cast<double>(window.backend()->atlasBytes()) / (1 << 20);
    if (checkFill) compareFill(renderer, window.backend(), o);
    if (!picture.empty()) savePicture(renderer, window.backend(), picture);
    if (!smaps.empty()) std::ofstream(smaps) << std::ifstream("/proc/self/smaps").rdbuf();
    o << "}";
    std::cout << o.str() << std::endl;
    return 0;
}
