#include "platform/headless/install.hpp"

#include "platform/audio/audio_device.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/input/input.hpp"
#include "platform/render/draw_context.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/device.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

RuntimeOptions defaultOptions() {
    RuntimeOptions o;
    o.assetRoots = {BOO_COOKED_DIR, std::filesystem::path(BOO_SOURCE_DIR) / "assets"};
    o.sceneDir = std::filesystem::path(BOO_SOURCE_DIR) / "scenes";
    return o;
}

void installSystems(Engine& engine, const RuntimeOptions& opts) {
    engine.setScreenSize(opts.width, opts.height);
    engine.random().seed(opts.seed);
    engine.system<SpriteLibrary>().setRoots(opts.assetRoots);
    engine.system<SoundLibrary>();
    // Stage order inside a stage is creation order: input before anything reads it.
    engine.system<Input>();
    engine.system<Renderer>();
    engine.system<Ui>();
    engine.system<Audio>();
    auto& services = engine.system<Services>();
    if (auto* rec = services.recorder()) rec->reach = opts.offline ? Reachability::NotReachable : Reachability::ViaLocalNetwork;
}

}  // namespace boo
