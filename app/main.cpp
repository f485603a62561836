// boohouse: the game's executable. Picks a binding (a window, or headless with a
// fixed time step), starts the first scene of the build list and runs frames.

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/frame_pacer.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/headless/install.hpp"
#include "platform/headless/session.hpp"
#include "platform/input/input.hpp"
#include "platform/io/scene_dump.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/sdl/offscreen.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/sdl_paths.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/services/device.hpp"

namespace fs = std::filesystem;
using namespace boo;

namespace {

struct Flags {
    std::string scene;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    bool headless = false;
    int frames = 0;
    std::string screenshot, record, replay, dump, dataDir, assets, scenes;
    std::string size = "1600x720";
    bool offline = false, fullscreen = false, check = false, verbose = false, demoAds = false;
};

bool parseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w >= 160 && h >= 120 && w <= 8192 && h <= 8192;
}

int fail(const std::string& msg, int code = 1) {
    std::cerr << "boohouse: " << msg << "\n";
    return code;
}

// Where start-up time goes, said once in the log when the first frame is up.
class StartupTimes {
public:
    void mark(const char* what) {
        auto now = std::chrono::steady_clock::now();
        if (marks_.empty()) start_ = last_ = now;
        marks_.emplace_back(what, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    std::string text() const {
        std::string out;
        for (auto& [what, ms] : marks_)
            if (what != std::string_view("launch")) out += fmt::format("{} {:.1f} ms, ", what, ms);
        return out + fmt::format("in all {:.1f} ms", std::chrono::duration<double, std::milli>(last_ - start_).count());
    }

private:
    std::chrono::steady_clock::time_point start_, last_;
    std::vector<std::pair<const char*, double>> marks_;
};

// What a run keeps between frames. On the web the browser calls each frame after
// main has returned, so all of it lives on the heap for the page's whole life.
struct Game {
    using Clock = std::chrono::steady_clock;

    Flags f;
    Engine engine;
    std::optional<Recording> replay;
    std::unique_ptr<SdlWindow> window;
    SessionRecorder recorder;
    int frames = 0;
    int frame = 0;
    Clock::time_point last = Clock::now();
    Clock::time_point lastPresent{};
    std::uint64_t presented = 0;
    FramePacer pacer;
    RestRule rests;
    StartupTimes startup;
    std::uint64_t presentedFrames = 0;

    // Pushes a recorded frame's input and takes its time step; false past the end.
    bool replayFrame(std::size_t i, float& dt) {
        if (!replay || i >= replay->frames.size()) return false;
        const RecordedFrame& rf = replay->frames[i];
        if (rf.size) engine.setScreenSize(rf.size->first, rf.size->second);
        for (const InputEvent& ev : rf.events) engine.system<Input>().push(ev);
        dt = rf.dt;
        return true;
    }

    void headlessFrames() {
        for (int i = 0; i < frames; ++i) {
            float dt = 1.0f / 60;
            replayFrame(static_cast<std::size_t>(i), dt);
            recorder.frame(dt);
            engine.frame(dt);
        }
    }

    // One frame in the window; false once the game is to end.
    bool windowFrame() {
        if (frames != 0 && frame >= frames) return false;
        Input& input = engine.system<Input>();
        Renderer& renderer = engine.system<Renderer>();
        auto frameStart = Clock::now();
        int w0 = engine.screenWidth(), h0 = engine.screenHeight();
        if (!window->pumpEvents(input)) return false;
        bool resized = engine.screenWidth() != w0 || engine.screenHeight() != h0;
        if (resized) recorder.resize(engine.screenWidth(), engine.screenHeight());
        float dt = std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        replayFrame(static_cast<std::size_t>(frame++), dt);
        recorder.frame(dt);
        const Scene* before = &engine.activeScene();
        engine.frame(dt);
        if (auto* rec = engine.system<Services>().recorder(); rec && rec->quitRequested) return false;
        // A frame that built a new scene shows it on the next one, so the build and
        // the new room's first drawing never add up in one frame.
        bool switched = &engine.activeScene() != before;
        // One draw list a frame: built here with its fingerprint, replayed by the present.
        renderer.prepare();
        bool changed = renderer.lastFingerprint() != presented || resized;
        RestRule::Frame look;
        look.now = std::chrono::duration<double>(frameStart.time_since_epoch()).count();
        look.changed = changed || switched;
        look.busy = input.touchCount() > 0 || replay || engine.system<Tweens>().activeCount() > 0;
        look.nextChange = engine.secondsToNextTask();
        int rest = rests.restMs(look);
        bool due = changed || frameStart - lastPresent > std::chrono::seconds(1);
        if (kBrowser) {
            // The browser paces its animation frames itself and builds a scene in one go.
            if (due) window->present(renderer);
        } else if (!switched && due) {
            // Drawing only when the picture changed (or now and then, for the window
            // system's sake). The sleep comes between drawing and showing, so the GPU
            // draws while the loop waits and the frame goes up on its deadline.
            window->draw(renderer);
            pacer.waitUntilDue();
            window->show();
            pacer.frameDone();
            if (presentedFrames++ == 0) {
                startup.mark("first frame");
                logInfo("start-up: {}", startup.text());
            }
        } else if (rest > 0) {
            // Nothing moves: sleep until a touch or the next scheduled change.
            window->waitForEvent(rest);
            pacer.restart();
            return true;
        } else {
            pacer.waitUntilDue();
            pacer.frameDone();
            return true;
        }
        if (due && (kBrowser || !switched)) {
            presented = renderer.lastFingerprint();
            lastPresent = frameStart;
        }
        return true;
    }

    // The screenshot and the dump of the last frame; the exit code.
    int finish() {
        engine.appLeaving();  // the house as it is now (the window path ends in exit())
        recorder.close();
        int code = 0;
        if (!f.screenshot.empty()) {
            std::string err;
            if (!renderToPng(engine.system<Renderer>(), engine.screenWidth(), engine.screenHeight(), f.screenshot, err))
                code = fail("screenshot failed: " + err);
        }
        if (!f.dump.empty()) {
            std::string err;
            if (!writeSceneDump(engine, f.dump, &err)) code = fail("dump failed: " + err);
        }
        return code;
    }

#ifdef __EMSCRIPTEN__
    static constexpr bool kBrowser = true;
#else
    static constexpr bool kBrowser = false;
#endif
};

}  // namespace

int main(int argc, char** argv) {
    auto game = std::make_unique<Game>();
    game->startup.mark("launch");
    Flags& f = game->f;
    CLI::App cli{
        "Boohouse: a spooky toy house to play in.\n"
        "Drag toys with the mouse or a finger; Escape is the back key."};
    cli.add_option("--scene", f.scene, "start in this scene instead of the first of the build list");
    cli.add_option("--seed", f.seed, "seed of the random source (a session replays exactly with its seed)")
        ->each([&](const std::string&) { f.seedGiven = true; });
    cli.add_flag("--headless", f.headless, "run without a window, at a fixed 60 frames a second");
    cli.add_option("--frames", f.frames, "stop after this many frames (headless default: 1, or the replay's length)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", f.screenshot, "write the last frame to this PNG file (drawn offscreen)");
    cli.add_option("--record", f.record, "write this session's input to a file");
    cli.add_option("--replay", f.replay, "play a recorded session's input back");
    cli.add_option("--dump", f.dump, "write the final state of the scene to this JSON file");
    cli.add_option("--data-dir", f.dataDir,
                   "folder for settings and the log (default: $BOOHOUSE_DATA_DIR, else ~/.local/share/boohouse)");
    cli.add_option("--assets", f.assets, "folder of cooked assets to use before the built-in ones");
    cli.add_option("--scenes", f.scenes, "folder of scene files (default: the game's own)");
    cli.add_option("--size", f.size, "window or headless screen size, WIDTHxHEIGHT")->capture_default_str();
    cli.add_flag("--fullscreen", f.fullscreen, "open the window full screen");
    cli.add_flag("--offline", f.offline, "act as if there were no network");
    cli.add_flag("--demo-ads", f.demoAds, "draw stand-in adverts where an advert network's would appear");
    cli.add_flag("--check", f.check, "check every scene file and exit (non-zero on errors)");
    cli.add_flag("--verbose", f.verbose, "echo the debug log to the terminal");
    CLI11_PARSE(cli, argc, argv);

    int width = 0, height = 0;
    if (!parseSize(f.size, width, height)) return fail("--size wants WIDTHxHEIGHT, e.g. 1600x720", 2);
    // The game is landscape: a screen stood on its end gets the band across its
    // middle that a window of that shape shows (the window does this itself).
    if (f.headless && width * 3 < height * 4) height = width * 3 / 4;

    // The command line, then $BOOHOUSE_DATA_DIR, then the platform's own folder
    // ($XDG_DATA_HOME/boohouse on a desktop, the app's files on a phone, the
    // browser's storage on the web).
    fs::path dataDir = sdl::dataDir(f.dataDir, "boohouse", fs::current_path() / "boohouse-data");
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Without a usable data folder the game still plays: the log goes to the
    // terminal and the settings stay in memory (the store says so once).
    bool dataDirOk = !ec && fs::is_directory(dataDir, ec);
    log::init(dataDirOk ? (dataDir / "boohouse.log").string() : std::string(), f.verbose || !dataDirOk);
    log::setQuiet(!f.verbose);

    std::optional<Recording>& replay = game->replay;
    if (!f.replay.empty()) {
        std::string err;
        replay = loadRecording(f.replay, err);
        if (!replay) return fail(err);
        if (replay->width > 0) {
            width = replay->width;
            height = replay->height;
        }
    }

    // An installed game finds its data beside its own folder; a build runs from the tree.
    std::error_code exeErr;
    fs::path exe = fs::read_symlink("/proc/self/exe", exeErr);
    if (exeErr) exe = fs::absolute(argv[0], exeErr);
#ifdef __EMSCRIPTEN__
    // The page's packs lay the files out as an installed game's.
    exe = "/usr/bin/boohouse";
#endif
    fs::path installed = installedDataDir(exe);
    RuntimeOptions opts = installed.empty() ? defaultOptions() : installedOptions(installed);
    logInfo("game data from {}", installed.empty() ? std::string("the build tree") : installed.string());
    if (!f.assets.empty()) opts.assetRoots.insert(opts.assetRoots.begin(), f.assets);
    if (!f.scenes.empty()) opts.sceneDir = f.scenes;
    opts.dataDir = dataDir;
    opts.offline = f.offline;
    opts.demoAds = f.demoAds;
    opts.width = width;
    opts.height = height;
    opts.seed =
        f.seedGiven ? f.seed : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    logInfo("starting; seed {}", opts.seed);

    Engine& engine = game->engine;
    installSystems(engine, opts);
    game->startup.mark("systems");
    SceneLoader& loader = engine.system<SceneLoader>();
#ifdef BOO_WEB_FIRST_SCENES
    // The first scenes come in the page's first pack; the others wait on their loading
    // screen until the house pack (fetched while the menu plays) is in.
    engine.setSceneGate([dir = opts.assetRoots.front()](const std::string& name) {
        std::string first = "," BOO_WEB_FIRST_SCENES ",";
        std::error_code ec;
        return first.find("," + name + ",") != std::string::npos || fs::exists(dir / ".house-pack", ec);
    });
#endif

    if (f.check) {
        std::vector<SceneError> warnings;
        auto errors = loader.validateAll(&warnings);
        for (auto& e : errors) std::cerr << e.text() << "\n";
        for (auto& w : warnings) std::cerr << "warning: " << w.text() << "\n";
        std::cout << (errors.empty() ? "every scene is sound\n" : "");
        return errors.empty() ? 0 : 1;
    }

    std::string startScene = f.scene;
    if (startScene.empty()) {
        if (loader.buildList().empty()) return fail("the build list (scenes/build.json) names no scene");
        startScene = loader.buildList().front();
    }

    // The window comes first: without a display there is nothing to start.
    std::unique_ptr<SdlWindow>& window = game->window;
    if (!f.headless) {
        window = std::make_unique<SdlWindow>(engine);
        std::string err;
        if (!window->open("Boohouse", width, height, f.fullscreen, err))
            return fail("no display (" + err + "); run with --headless", 2);
        game->pacer.setPeriod(FramePacer::periodFor(window->refreshRate()));
        game->startup.mark("window");
        std::string audioErr;
        if (auto dev = openSdlAudio(audioErr))
            engine.system<Audio>().setDevice(std::move(dev));
        else
            logWarn("no sound: {}", audioErr);
        engine.system<Services>().setDevice(std::make_unique<SdlDevice>(
            engine.system<SettingsStore>().getString("StoreIdentifier", "com.boohouse.toyhouse"), f.offline));
        engine.system<Services>().device().keepScreenAwake(true);
        game->startup.mark("sound");
    }

    std::string loadErr;
    if (!engine.loadNow(startScene, &loadErr)) return fail("cannot start scene '" + startScene + "':\n" + loadErr);
    game->startup.mark("scene");

    SessionRecorder& recorder = game->recorder;
    Input& input = engine.system<Input>();
    if (!f.record.empty()) {
        std::string err;
        if (!recorder.open(f.record, engine.screenWidth(), engine.screenHeight(), err)) return fail(err);
        input.onPushed = [&recorder](const InputEvent& ev) { recorder.event(ev); };
    }

    game->frames = f.frames;
    if (f.headless && game->frames == 0) game->frames = replay ? static_cast<int>(replay->frames.size()) : 1;
    if (f.headless) {
        game->headlessFrames();
        return game->finish();
    }
#ifdef __EMSCRIPTEN__
    // The browser runs each frame from its animation frames; main returns at once and
    // nothing may block. The game is never taken down: the page's end is its end.
    emscripten_set_main_loop_arg(
        [](void* p) {
            auto* g = static_cast<Game*>(p);
            if (!g->windowFrame()) {
                emscripten_cancel_main_loop();
                g->finish();
            }
        },
        game.release(), 0, 0);
    return 0;
#else
    while (game->windowFrame()) {
    }
    int code = game->finish();
    // The window is already gone: leave now rather than wait for the sound card,
    // the window system and every scene object to be taken down. Settings are on
    // disk at every change and finish() wrote the house, so there is nothing left to save. exit() skips this
    // function's objects but still runs what libraries registered for the end (a
    // profiler's or a frame timer's report among them).
    spdlog::shutdown();
    std::fflush(nullptr);
    std::exit(code);
#endif
}
