#pragma once
// The real game on a data folder of the test's own, with the rooms remembered as the
// game's build list will name them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/registry.hpp"
#include "platform/headless/session.hpp"
#include "platform/io/house_save.hpp"
#include "shell/shell_world.hpp"

namespace boo::test {

inline const std::vector<std::string>& houseRooms() {
    static const std::vector<std::string> rooms = {"HouseOutDoor", "HallScene", "ToyandKitchenScene", "WashroomScene",
                                                   "PlayGroundScene"};
    return rooms;
}

struct HouseWorld : ShellWorld {
    explicit HouseWorld(const std::filesystem::path& dataDir) : ShellWorld(gameScenes(), dataDir) {
        HouseSave& h = house();
        h.setRooms(houseRooms());
        std::vector<const TypeDesc*> types;
        for (const char* t : {"Interactable", "CharacterManager"})
            if (const TypeDesc* d = Registry::instance().find(t)) types.push_back(d);
        h.setRememberedTypes(types);
    }
    HouseSave& house() { return engine.system<HouseSave>(); }

    void load(const std::string& scene) {
        std::string err;
        ASSERT_TRUE(engine.loadNow(scene, &err)) << err;
    }
    /// Plays a recorded session's frames [from, to) in the running scene.
    void play(const char* session, std::size_t from = 0, std::size_t to = ~std::size_t{0}) {
        std::string err;
        auto rec = loadRecording((std::filesystem::path(BOO_FIXTURES_DIR) / "sessions" / session).string(), err);
        ASSERT_TRUE(rec) << err;
        engine.setScreenSize(rec->width, rec->height);
        for (std::size_t i = from; i < rec->frames.size() && i < to; ++i) {
            for (const InputEvent& ev : rec->frames[i].events) input().push(ev);
            engine.frame(rec->frames[i].dt);
        }
    }
    /// The first node of the running scene with the name, anywhere in the tree.
    SceneNode* named(std::string_view name) {
        for (SceneNode* n : engine.treeOrder())
            if (n->name() == name && n->scene() == &engine.activeScene()) return n;
        return nullptr;
    }
    std::string pathOf(std::string_view name) {
        SceneNode* n = named(name);
        return n ? n->path() : "(none)";
    }
};

}  // namespace boo::test
