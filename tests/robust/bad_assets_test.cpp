// One missing or damaged picture or sound never stops the game: it plays on with a
// placeholder or in silence, and the check of the scene files still names it.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/sound_clip.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/render/sprite.hpp"
#include "shell/setting_popup.hpp"
#include "shell/shell_world.hpp"
#include "support/tune.hpp"

using namespace boo;
using boo::test::ShellWorld;
namespace fs = std::filesystem;

namespace {

// Writes broken asset files into temporary folders and checks how the libraries and the scene
// check respond. One test puts its folder ahead of the usual roots, so its files win while the
// rest still come from the game; the other makes its folder the only root. An existing file with
// no bytes counts as damaged, an absent one as missing. Faults are read from the texts of
// validateAll or from a sink set on the sprite library.
void write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// An asset folder searched before the game's own, holding the broken files.
struct BrokenAssets : ShellWorld {
    // The base builds the engine first, so its library can be reached here. The new root goes to
    // the front before a scene is loaded, since the roots are searched in order.
    explicit BrokenAssets(const fs::path& front) : ShellWorld(test::gameScenes(), test::testDataDir()) {
        auto& lib = engine.system<SpriteLibrary>();
        std::vector<fs::path> roots = lib.roots();
        roots.insert(roots.begin(), front);
        lib.setRoots(roots);
    }
};

fs::path brokenFolder() {
    fs::path dir = fs::temp_directory_path() / "boohouse-broken-assets";
    // Clears what an earlier run left behind; copy_file below throws if its target already exists.
    fs::remove_all(dir);
    write(dir / "sounds/button_click.ogg", "");               // empty: damaged, not missing
    write(dir / "sprites/ui/settings.png", "not a picture");  // the gear's picture
    fs::path good = fs::path(BOO_COOKED_DIR) / "sprites/ui/switch_on.png";
    fs::create_directories(dir / "sprites/ui");
    // The picture is a sound copy, so a fault reported for switch_on comes from its side file,
    // where pivot is a word.
    fs::copy_file(good, dir / "sprites/ui/switch_on.png");
    write(dir / "sprites/ui/switch_on.sprite.json", R"({"pivot": "middle"})");
    return dir;
}

TEST(BadAssets, TheGameStartsWithAPlaceholderAndSilenceAndTheCheckNamesEachFault) {
    fs::path front = brokenFolder();
    BrokenAssets w(front);
    ASSERT_TRUE(w.engine.loadNow("HallScene")) << "one broken file does not stop a scene";
    w.frames(3);

    const Sprite* gear = w.engine.system<SpriteLibrary>().getOrPlaceholder("sprites/ui/settings");
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->pixels) << "a visible placeholder stands in";
    // The placeholder keeps the path that was asked for. Sounds have no such substitute: the
    // lookup below gives null.
    EXPECT_EQ(gear->path, "sprites/ui/settings");
    EXPECT_EQ(w.engine.system<SoundLibrary>().get("sounds/button_click"), nullptr) << "silence";

    SettingPopup* popup = nullptr;
    for (SceneNode* n : w.engine.treeOrder())
        if (auto* p = n->getComponent<SettingPopup>()) popup = p;
    ASSERT_TRUE(popup && test::tune(*popup).SettingOpenButton);
    w.tap(test::tune(*popup).SettingOpenButton->node());
    EXPECT_TRUE(GameManager::Instance().ForUI) << "the gear still opens the panel, silently";
    popup->settingPanelClose();

    std::vector<std::string> texts;
    for (auto& e : w.loader().validateAll()) texts.push_back(e.text());
    // Looks for a fragment in any of the texts, so one message may satisfy several expectations
    // and their order does not matter.
    auto listed = [&](const std::string& what) {
        return std::any_of(texts.begin(), texts.end(), [&](auto& t) { return t.find(what) != std::string::npos; });
    };
    EXPECT_TRUE(listed("damaged sound 'sounds/button_click'")) << "an empty file is damaged";
    EXPECT_TRUE(listed("is empty"));
    EXPECT_TRUE(listed("damaged picture 'sprites/ui/settings'"));
    EXPECT_TRUE(listed("UiImage.sprite")) << "with the field that names it";
    EXPECT_TRUE(listed((front / "sprites/ui/switch_on.sprite.json").string())) << "the side file by name";
}

TEST(BadAssets, AMissingPictureIsMissingAndAnEmptyOneDamaged) {
    fs::path dir = test::testDataDir() / "assets";
    write(dir / "sprites/empty.png", "");
    test::World w;
    auto& lib = w.engine.system<SpriteLibrary>();
    lib.setRoots({dir});
    std::vector<std::string> faults;
    lib.setFaultSink(&faults);
    EXPECT_EQ(lib.get("sprites/empty"), nullptr);
    EXPECT_EQ(lib.get("sprites/gone"), nullptr);
    // The sink points to a local vector that is destroyed before the world, so it is detached
    // here. The lookups below then add nothing to the two faults.
    lib.setFaultSink(nullptr);
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("damaged picture 'sprites/empty'"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("missing picture 'sprites/gone'"), std::string::npos) << faults[1];
    EXPECT_NE(lib.getOrPlaceholder("sprites/gone"), nullptr);
    // The same pointer must come back with and without the extension, so both spellings share one
    // placeholder.
    EXPECT_EQ(lib.getOrPlaceholder("sprites/gone"), lib.getOrPlaceholder("sprites/gone.png")) << "made once";
}

}  // namespace
