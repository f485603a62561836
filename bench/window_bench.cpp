// The frame in a real window: opens the game's window, loads a scene and times what a
// player waits for. Prints one line of JSON per run:
//   firstPresentMs   from the window being ready to the first frame shown
//   firstCompleteMs  … to the first frame with every picture in place
//   frame/present    per-frame times (median, p95) of the whole frame and of drawing it
//   logic            Engine::frame alone (median)
//   drawCalls        of the last frame, and the most of any measured frame
//   peakRssMiB       the process's high-water mark
//   ownedMiB         memory the game owns: heap, anonymous mappings (textures drawn
//                    in software among them), not the mapped libraries of the driver
// With --paced the frames run as the game's own loop runs them (its pacing, its rest
// when nothing moves, the old loop's 16 ms sleep and 50 ms wait in builds before it):
//   interval         time between frames shown (median, p95), and the share of
//                    frames shown more than 16.7 ms after the one before
//   busy             the share of the wall-clock time the loop was not asleep
//   cpuCores         CPU time of every thread of the process over the measured frames,
//                    over the wall-clock time: how many cores the game kept busy
// With --drag a finger picks up the first prop that goes onto the drag layer and
// circles with it through the measured frames. With --switch A,B the scenes are
// loaded in turn (--switches times) and the longest frame and the memory at each
// switch are reported.
//
// Run it under Xvfb with Mesa's llvmpipe (bench/window_bench.sh does, beside another
// build, interleaved). The same source builds against older trees of the engine.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_window.hpp"
#if __has_include("app/frame_pacer.hpp")
#include "app/frame_pacer.hpp"
#include "platform/anim/tween.hpp"
#define BOO_HAS_PACER 1
#endif
#include <thread>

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

// Resident memory of the mappings the game owns (heap, stack, anonymous), in MiB;
// mapped files (the driver's libraries among them) are left out.
double ownedMiB() {
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool owned = false;
    double kib = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            // "start-end perms offset dev inode [path]"
            std::istringstream f(line);
            std::string range, perms, offset, dev, inode, path;
            f >> range >> perms >> offset >> dev >> inode;
            std::getline(f, path);
            path.erase(0, path.find_first_not_of(' '));
            owned = path.empty() || (path[0] == '[' && path != "[vdso]" && path != "[vvar]" && path != "[vsyscall]");
        } else if (owned && line.rfind("Rss:", 0) == 0) {
            kib += std::stod(line.substr(4));
        }
    }
    return kib / 1024.0;
}

// CPU time of the whole process (every thread: the driver's drawing threads too), in ms.
double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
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

// How the game's own loop goes from one frame to the next (--paced). step() draws the
// frame if it is to be shown, sleeps or rests as the loop would, adds the time asleep
// to `slept` and says whether the frame was shown.
struct LoopPacing {
    std::uint64_t shown = 0;
    Clock::time_point lastShown{};
    Clock::time_point presentedAt{};  // when the last frame shown went up
#ifdef BOO_HAS_PACER
    FramePacer pacer;
    RestRule rests;
    void startFrame(double&) {}
    bool step(Engine& e, Renderer& r, SdlWindow& w, bool switched, bool fingerDown, Clock::time_point frameStart,
              double& slept) {
        r.prepare();
        bool changed = r.lastFingerprint() != shown;
        RestRule::Frame look;
        look.now = std::chrono::duration<double>(frameStart.time_since_epoch()).count();
        look.changed = changed || switched;
        look.busy = fingerDown || e.system<Tweens>().activeCount() > 0;
        look.nextChange = e.secondsToNextTask();
        int rest = rests.restMs(look);
        if (!switched && (changed || frameStart - lastShown > std::chrono::seconds(1))) {
            // As the game's loop: drawn, then the wait for the deadline, then shown.
            w.draw(r);
            auto a = Clock::now();
            pacer.waitUntilDue();
            slept += ms(Clock::now() - a);
            w.show();
            presentedAt = Clock::now();
            pacer.frameDone();
            shown = r.lastFingerprint();
            lastShown = frameStart;
            return true;
        }
        auto a = Clock::now();
        if (rest > 0) {
            w.waitForEvent(rest);
            pacer.restart();
        } else {
            pacer.waitUntilDue();
            pacer.frameDone();
        }
        slept += ms(Clock::now() - a);
        return false;
    }
#else
    // The loop before: draw when the picture changed, else wait up to 50 ms for
    // input; then sleep to a 16 ms budget.
    void startFrame(double&) {}
    bool step(Engine&, Renderer& r, SdlWindow& w, bool, bool fingerDown, Clock::time_point frameStart, double& slept) {
        r.prepare();
        bool changed = r.lastFingerprint() != shown;
        bool shownNow = false;
        if (changed || frameStart - lastShown > std::chrono::seconds(1)) {
            w.present(r);
            presentedAt = Clock::now();
            shown = r.lastFingerprint();
            lastShown = frameStart;
            shownNow = true;
        } else if (!fingerDown) {
            auto a = Clock::now();
            w.waitForEvent(50);
            slept += ms(Clock::now() - a);
        }
        auto spent = Clock::now() - frameStart;
        auto budget = std::chrono::microseconds(16000);
        if (spent < budget) {
            auto a = Clock::now();
            std::this_thread::sleep_for(budget - spent);
            slept += ms(Clock::now() - a);
        }
        return shownNow;
    }
#endif
};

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
    bool drag = false, checkFill = false, tellCalls = false, paced = false, sound = true;
    CLI::App cli{"Times frames of a scene in a window"};
    cli.add_option("--scene", scene);
    cli.add_option("--scenes", scenesDir, "folder of scene files");
    cli.add_option("--assets", assetsDir, "folder of assets searched first");
    cli.add_option("--frames", frames);
    cli.add_option("--warmup", warmup);
    cli.add_option("--size", size);
    cli.add_flag("--drag", drag, "drag a prop through the measured frames");
    cli.add_flag("--paced", paced, "run the frames as the game's loop does (pacing, rest) and time what is shown");
    cli.add_flag("!--no-sound", sound, "leave the sound device closed");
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
    if (sound) {
        std::string audioErr;
        if (auto dev = openSdlAudio(audioErr)) engine.system<Audio>().setDevice(std::move(dev));
    }
    Renderer& renderer = engine.system<Renderer>();
    chooseFill(window.backend(), fill);
#ifdef BOO_HAS_PACER
    LoopPacing pacing;
    pacing.pacer.setPeriod(FramePacer::periodFor(window.refreshRate()));
#else
    LoopPacing pacing;
#endif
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
    std::vector<double> frameMs, presentMs, logicMs, switchFrameMs, rssAtSwitch, ownedAtSwitch;
    std::vector<double> intervalMs, switchCompleteMs;  // between frames shown; switch to every picture in place
    double firstPresent = -1, firstComplete = -1;      // the first frame shown; the first with every picture
    int maxCalls = 0, lastCalls = 0;
    float dt = 1.0f / 60;
    double busyMs = 0, wallMs = 0, cpuUsedMs = 0;
    Clock::time_point lastShownAt{}, lastStart{}, switchAt{};
    int afterSwitch = -1;  // frames since the last switch while it may still hold a frame
    bool switchLoading = false;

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
        double slept = 0;
        double cpu0 = cpuMs();
        auto tWait = Clock::now();
        if (paced) pacing.startFrame(slept);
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
        // The paced loop steps the engine by the time that passed, as the game does.
        if (paced && i > 0) dt = std::min(std::chrono::duration<float>(t0 - lastStart).count(), Engine::kMaxDelta);
        lastStart = t0;
        const Scene* before = &engine.activeScene();
        auto t1 = Clock::now();
        engine.frame(dt);
        auto t2 = Clock::now();
        bool shownNow = true;
        if (paced)
            shownNow = pacing.step(engine, renderer, window, &engine.activeScene() != before, input.touchCount() > 0,
                                   t0, slept);
        else
            drawFrame(renderer, window);
        auto t3 = Clock::now();
        // What the frame cost, the sleeps and waits left out.
        double cost = ms(t3 - tWait) - slept;
        // The old loop sleeps after showing: what is seen is timed at the present itself.
        Clock::time_point at = paced && shownNow ? pacing.presentedAt : t3;
        if (shownNow && firstPresent < 0) firstPresent = ms(at - ready);
        bool complete = shownNow && !stillLoading(window.backend());
        if (firstComplete < 0 && complete) firstComplete = ms(at - ready);
        lastCalls = window.backend() ? window.backend()->drawCalls() : 0;
        if (lastCalls > 8 && tellCalls)
            std::cerr << "frame " << i << " in " << engine.activeScene().name() << ": " << lastCalls << " draw calls\n";
        if (switching) {
            switchAt = t0;
            afterSwitch = 0;
            switchLoading = true;
            switchFrameMs.push_back(cost);
            rssAtSwitch.push_back(statusMiB("VmRSS:"));
            ownedAtSwitch.push_back(ownedMiB());
        } else if (afterSwitch >= 0 && ++afterSwitch <= 2) {
            // The frame that builds the new room and the ones that first draw it.
            switchFrameMs.back() = std::max(switchFrameMs.back(), cost);
        }
        if (switchLoading && complete && afterSwitch >= 1) {
            switchCompleteMs.push_back(ms(at - switchAt));
            switchLoading = false;
        }
        bool measured = !(switchPair.empty() && i < warmup) && !(drag && !dragging);
        if (shownNow) {
            if (measured && lastShownAt != Clock::time_point{}) intervalMs.push_back(ms(at - lastShownAt));
            if (std::getenv("BOO_TRACE") && lastShownAt != Clock::time_point{})
                std::cerr << ms(at - lastShownAt) << " slept " << slept << " cost " << ms(t3 - t0) << " wait "
                          << ms(t0 - tWait)
#ifdef BOO_HAS_PACER
                          << " slack " << ms(pacing.pacer.slack())
#endif
                          << "\n";
            lastShownAt = at;
        }
        if (!measured) continue;
        busyMs += cost;
        wallMs += ms(t3 - tWait);
        cpuUsedMs += cpuMs() - cpu0;
        maxCalls = std::max(maxCalls, lastCalls);
        frameMs.push_back(cost);
        presentMs.push_back(paced ? std::max(0.0, ms(t3 - t2) - (slept - ms(t0 - tWait))) : ms(t3 - t2));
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
    if (paced) {
        std::size_t late = static_cast<std::size_t>(
            std::count_if(intervalMs.begin(), intervalMs.end(), [](double v) { return v > 1000.0 / 60; }));
        o << ", \"intervalMedianMs\": " << quantile(intervalMs, 0.5)
          << ", \"intervalP95Ms\": " << quantile(intervalMs, 0.95);
        o << ", \"lateShare\": " << (intervalMs.empty() ? 0 : static_cast<double>(late) / intervalMs.size());
        o << ", \"shownPerSecond\": " << (wallMs > 0 ? 1000.0 * static_cast<double>(intervalMs.size()) / wallMs : 0);
        o << ", \"busyShare\": " << (wallMs > 0 ? busyMs / wallMs : 0);
    }
    o << ", \"cpuCores\": " << (wallMs > 0 ? cpuUsedMs / wallMs : 0);
    if (!switchFrameMs.empty()) {
        o << ", \"switchFrameMaxMs\": " << *std::max_element(switchFrameMs.begin(), switchFrameMs.end());
        o << ", \"switchFrameMedianMs\": " << quantile(switchFrameMs, 0.5);
        o << ", \"rssFirstSwitchMiB\": " << rssAtSwitch.front() << ", \"rssLastSwitchMiB\": " << rssAtSwitch.back();
        o << ", \"rssEveryTenthSwitchMiB\": [";
        for (std::size_t k = 0; k < rssAtSwitch.size(); k += 10) o << (k ? ", " : "") << rssAtSwitch[k];
        o << "]";
        o << ", \"ownedFirstSwitchMiB\": " << ownedAtSwitch.front()
          << ", \"ownedLastSwitchMiB\": " << ownedAtSwitch.back();
        o << ", \"ownedMaxSwitchMiB\": " << *std::max_element(ownedAtSwitch.begin(), ownedAtSwitch.end());
        o << ", \"ownedEveryTenthSwitchMiB\": [";
        for (std::size_t k = 0; k < ownedAtSwitch.size(); k += 10) o << (k ? ", " : "") << ownedAtSwitch[k];
        o << "]";
        if (!switchCompleteMs.empty()) {
            o << ", \"switchCompleteMedianMs\": " << quantile(switchCompleteMs, 0.5);
            o << ", \"switchCompleteMaxMs\": " << *std::max_element(switchCompleteMs.begin(), switchCompleteMs.end());
        }
    }
    o << ", \"peakRssMiB\": " << statusMiB("VmHWM:");
    o << ", \"rssMiB\": " << statusMiB("VmRSS:");
    o << ", \"ownedMiB\": " << ownedMiB();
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
