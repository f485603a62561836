// Arbitrary bytes as a scene file: the loader must answer with a scene or with
// errors, never crash, hang or leak. Prefab references resolve in the fixtures.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_engine.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite.hpp"

namespace {

boo::SceneLoader& loader() {
    static boo::SceneLoader& l = []() -> boo::SceneLoader& {
        boo::Engine& engine = boo::fuzz::engine();
        engine.system<boo::SpriteLibrary>().setRoots({BOO_FIXTURES_DIR "/io/assets"});
        auto& sl = engine.system<boo::SceneLoader>();
        sl.setSceneDir(BOO_FIXTURES_DIR "/io/scenes");
        return sl;
    }();
    return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    boo::SceneBuild b = loader().buildSceneText("Fuzz", text, "fuzz.json");
    // A scene that builds also comes to life, as the game would run it.
    if (b.scene) boo::fuzz::engine().replaceScene(std::move(b.scene));
    return 0;
}
