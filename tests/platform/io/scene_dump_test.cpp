/*
 * Builds a small tree, dumps it to JSON and checks node order, own against inherited state, and
 * component fields. The same dump is then written to disk and parsed back, which must give an
 * equal value.
 */
#include "platform/io/scene_dump.hpp"

#include <gtest/gtest.h>

#include "platform/render/sprite_view.hpp"
#include "temp_dir.hpp"

namespace boo {
namespace {

// Returns the first node with this path, or null. The pointer leads into the dump, so the dump
// must outlive it.
const Json* nodeAt(const Json& dump, std::string_view path) {
    for (auto& n : dump["nodes"])
        if (n["path"] == path) return &n;
    return nullptr;
}

TEST(SceneDump, WritesEveryNodeAndEveryRegisteredField) {
    Engine engine;
    Scene& s = engine.activeScene();
    SceneNode& room = s.createNode("Room");
    room.setLocalPosition({1, 2, 0});
    room.setTag("Ground");
    room.setLayer(layers::byName("Ground"));
    SceneNode& cup = room.createChild("Cup");
    cup.setLocalPosition({0.5f, 0, 0});
    cup.setLocalScale({2, 2, 1});
    auto& sv = cup.addComponent<SpriteView>();
    sv.sortingLayer = "Drag_Layer";
    sv.sortingOrder = 4;
    sv.setEnabled(false);
    room.setActive(false);
    SceneNode& music = s.createNode("BgSound");
    music.markSurvive();
    SceneNode& gone = s.createNode("Gone");
    // No frame runs between this and the dump, so a destroyed node must be left out at once.
    gone.destroy();

    Json d = dumpScene(engine);
    EXPECT_EQ(d["scene"], "Empty");
    std::vector<std::string> order;
    for (auto& n : d["nodes"]) order.push_back(n["path"]);
    // A parent comes before its children, and a whole subtree before the next root.
    EXPECT_EQ(order, (std::vector<std::string>{"Room", "Room/Cup", "BgSound"}));

    const Json* r = nodeAt(d, "Room");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ((*r)["parent"], nullptr);
    EXPECT_EQ((*r)["tag"], "Ground");
    EXPECT_EQ((*r)["layerName"], "Ground");
    EXPECT_EQ((*r)["activeSelf"], false);
    EXPECT_EQ((*r)["survives"], false);

    const Json* c = nodeAt(d, "Room/Cup");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ((*c)["parent"], "Room");
    EXPECT_EQ((*c)["activeSelf"], true);
    // The cup's own switch is on; the switched-off Room makes the effective state false.
    EXPECT_EQ((*c)["activeInHierarchy"], false);
    // World position: Room's (1, 2) plus the local (0.5, 0).
    EXPECT_EQ((*c)["position"], Json::array({1.5, 2.0, 0.0}));
    EXPECT_EQ((*c)["scale"], Json::array({2.0, 2.0, 1.0}));
    ASSERT_EQ((*c)["components"].size(), 1u);
    const Json& comp = (*c)["components"][0];
    EXPECT_EQ(comp["type"], "SpriteView");
    EXPECT_EQ(comp["enabled"], false);
    EXPECT_EQ(comp["fields"]["sortingLayer"], "Drag_Layer");
    EXPECT_EQ(comp["fields"]["sortingOrder"], 4);
    EXPECT_EQ(comp["fields"]["sprite"], nullptr);
    // Asking the registry instead of a fixed list means a field registered later is checked too.
    for (const FieldDesc* f : Registry::instance().find("SpriteView")->allFields())
        EXPECT_TRUE(comp["fields"].contains(f->name)) << f->name;

    EXPECT_EQ((*nodeAt(d, "BgSound"))["survives"], true);

    test::TempDir dir;
    std::string err;
    ASSERT_TRUE(writeSceneDump(engine, dir.path / "dump.json", &err)) << err;
    EXPECT_EQ(Json::parse(test::readAll(dir.path / "dump.json")), d);
    // The folder "no" does not exist, so the write must fail and fill in the error.
    EXPECT_FALSE(writeSceneDump(engine, dir.path / "no" / "dump.json", &err));
    EXPECT_FALSE(err.empty());
}

}  // namespace
}  // namespace boo
