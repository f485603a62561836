// Arbitrary bytes as a scene file: the loader must answer with a scene or with
// errors, never crash, hang or leak. Prefab references resolve in the fixtures.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/log.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite.hpp"

namespace {

boo::SceneLoader& loader(boo::Engine& engine) {
    static boo::SceneLoader& l = [&]() -> boo::SceneLoader& {
        spdlog::set_level(spdlog::level::off);
        engine.system<boo::SpriteLibrary>().setRoots({BOO_FIXTURES_DIR "/io/assets"});
        auto& sl = engine.system<boo::SceneLoader>();
        sl.setSceneDir(BOO_FIXTURES_DIR "/io/scenes");
        return sl;
    }();
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static boo::Engine engine;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    boo::SceneBuild b = loader(engine).buildSceneText("Fuzz", text, "fuzz.json");
    // A scene that builds also comes to life, as the game would run it.
    if (b.scene) engine.replaceScene(std::move(b.scene));
    return 0;
}
