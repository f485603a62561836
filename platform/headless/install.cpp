/*
 * Prepares a game run in two steps: the option makers pick the asset and scene folders, and
 * installSystems turns those options into systems on an engine. A launcher asks installedDataDir
 * for the folder of an installed game and passes it to installedOptions; an empty answer leaves
 * defaultOptions, whose paths are fixed when the code is built. The order of calls in
 * installSystems is part of the behaviour, since it settles who runs first within a stage.
 */
#include "platform/headless/install.hpp"

#include "platform/anim/animators.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/log.hpp"
#include "platform/input/input.hpp"
#include "platform/input/presses.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/device.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

RuntimeOptions defaultOptions() {
    RuntimeOptions o;
    o.assetRoots = {BOO_COOKED_DIR, std::filesystem::path(BOO_SOURCE_DIR) / "assets"};
    o.sceneDir = std::filesystem::path(BOO_SOURCE_DIR) / "scenes";
    return o;
}

std::filesystem::path installedDataDir(const std::filesystem::path& executable) {
    // Drops the file name, then its folder: /opt/boo/bin/game gives /opt/boo/share/boohouse.
    std::filesystem::path dir = executable.parent_path().parent_path() / "share" / "boohouse";
    // The scene list serves as the marker of a real install, so a bare share folder does not
    // count.
    if (isReadableFile(dir / "scenes" / "build.json")) return dir;
    return {};
}

RuntimeOptions installedOptions(const std::filesystem::path& dataDir) {
    RuntimeOptions o;
    o.assetRoots = {dataDir / "assets"};
    o.sceneDir = dataDir / "scenes";
    return o;
}

void installSystems(Engine& engine, const RuntimeOptions& opts) {
    engine.setScreenSize(opts.width, opts.height);
    engine.random().seed(opts.seed);
    engine.system<SpriteLibrary>().setRoots(opts.assetRoots);
    engine.system<SoundLibrary>();
    // Within a stage, systems run in the order they are made here.
    engine.system<Input>();
    // Right after the input: an advert in front takes the back key before any script.
    auto& adverts = engine.system<Ads>();
    if (opts.demoAds) adverts.setNetwork(std::make_unique<StandInAdNetwork>());
    engine.system<Renderer>();
    engine.system<Ui>();
    engine.system<Physics>();
    engine.system<Presses>();
    engine.system<Tweens>();
    engine.system<Animators>();
    engine.system<Audio>();
    auto& services = engine.system<Services>();
    // A service set without a recorder skips the network setting.
    if (auto* rec = services.recorder())
        rec->reach = opts.offline ? Reachability::NotReachable : Reachability::ViaLocalNetwork;
    auto& settings = engine.system<SettingsStore>();
    // The store says itself, once, when the folder cannot be used.
    if (!opts.dataDir.empty()) settings.open(opts.dataDir / "settings.json");
    auto& loader = engine.system<SceneLoader>();
    // The folder is set before install() so that the loader already knows where scenes are.
    loader.setSceneDir(opts.sceneDir);
    loader.install();
}

}  // namespace boo
