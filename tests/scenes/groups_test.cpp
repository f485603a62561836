// Groups in scene files: a list field naming "@group" gets the group's members (the
// scene's own listing first, then the nodes that joined, in tree order); a bad group
// is an error naming file and field; a node never carries two holdable scripts; and a
// new shelf in the real kitchen is one node that joins the room's surfaces (one that
// joins nothing is a warning).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/interactable.hpp"
#include "platform/io/scene_builder.hpp"
#include "platform/io/scene_loader.hpp"
#include "support/real_room.hpp"
#include "support/world.hpp"

namespace boo::test {
namespace {

namespace fs = std::filesystem;

// Areas A (joins g), B/C (joins g and h), two siblings both named Twin (join t) and a
// toy whose areas field is the case's.
std::string groupScene(const std::string& table, const std::string& areas, const std::string& aGroups = R"(["g"])") {
    const std::string trigger = R"({"type": "CollisionShape", "shape": "box", "isTrigger": true})";
    return R"({"name": "G", "groups": )" + table + R"(, "nodes": [
        {"name": "A", "groups": )" +
           aGroups + R"(, "components": [)" + trigger + R"(]},
        {"name": "B", "children": [{"name": "C", "groups": ["g", "h"], "components": [)" +
           trigger + R"(]}]},
        {"name": "Twin", "groups": ["t"], "components": [)" +
           trigger + R"(]},
        {"name": "Twin", "groups": ["t"], "components": [)" +
           trigger + R"(]},
        {"name": "Toy", "components": [{"type": "CollisionShape", "shape": "box"},
                                       {"type": "Interactable", "arrayOfAreasToCollideWith": )" +
           areas + R"(}]}]})";
}

// The members as "path" (with "#2" for the second of two nodes of one path).
std::vector<std::string> areasOf(Scene& s) {
    std::vector<std::string> out;
    SceneNode* firstTwin = s.findPath("Twin");
    for (auto& a : s.findPath("Toy")->getComponent<Interactable>()->arrayOfAreasToCollideWith) {
        SceneNode& n = a->node();
        out.push_back(n.path() + (n.name() == "Twin" && &n != firstTwin ? "#2" : ""));
    }
    return out;
}

TEST(SceneGroups, AFieldNamingGroupsGetsTheirMembersInTheirOrder) {
    struct Case {
        const char* what;
        std::string table, areas;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"the field is one group: its nodes in tree order", "{}", R"("@g")", {"A", "B/C"}},
        {"groups and plain references stay as written",
         "{}",
         R"(["@h", "A#CollisionShape", "@g"])",
         {"B/C", "A", "A", "B/C"}},
        {"the scene's own listing comes before the nodes that joined",
         R"({"g": ["B/C"]})",
         R"("@g")",
         {"B/C", "A", "B/C"}},
        {"a listed group may name other groups",
         R"({"all": ["@h", "A", "@t"]})",
         R"(["@all"])",
         {"B/C", "A", "Twin", "Twin#2"}},
        {"siblings of one name are each their own member", "{}", R"("@t")", {"Twin", "Twin#2"}},
        {"an explicit list needs no group", "{}", R"(["B/C", "A"])", {"B/C", "A"}},
        {"a listed group nobody joins may be empty", R"({"none": []})", R"(["A", "@none"])", {"A"}},
        {"a listed \"Node/*\" is the node's children", R"({"kids": ["B/*", "A"]})", R"("@kids")", {"B/C", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        SceneBuild b = w.engine.system<SceneLoader>().buildSceneText("G", groupScene(c.table, c.areas), "G.json");
        ASSERT_TRUE(b.errors.empty()) << b.errors.summary();
        EXPECT_EQ(areasOf(*b.scene), c.want);
    }
}

// g1 = [@g0, @g0], g2 = [@g1, @g1], …: hostile text must not make the loader build billions.
std::string doubling(int n) {
    std::string t = R"({"g0": ["A"])";
    for (int i = 1; i <= n; ++i)
        t += ", \"g" + std::to_string(i) + "\": [\"@g" + std::to_string(i - 1) + "\", \"@g" + std::to_string(i - 1) +
             "\"]";
    return t + "}";
}

// g1 = [@g0], g2 = [@g1], …
std::string chained(int n) {
    std::string t = R"({"g0": ["A"])";
    for (int i = 1; i < n; ++i) t += ", \"g" + std::to_string(i) + "\": [\"@g" + std::to_string(i - 1) + "\"]";
    return t + "}";
}

TEST(SceneGroups, APrefabsNodesJoinInTheirFileOrThroughTheInstance) {
    // The children's prefabs put their hands in @hands; a chair's seat joins through the
    // instance's overrides.
    World w;
    SceneBuild b = w.engine.system<SceneLoader>().buildSceneText("G", R"({"name": "G", "nodes": [
        {"name": "Chair", "prefab": "prefabs/roomsB/Chair", "overrides": {"Seat": {"groups": ["seats"]}}},
        {"name": "Boo", "prefab": "prefabs/characters/Boo"},
        {"name": "Toy", "components": [{"type": "CollisionShape", "shape": "box"},
            {"type": "Interactable", "arrayOfAreasToCollideWith": ["@seats", "@hands"]}]}]})",
                                                                 "G.json");
    ASSERT_TRUE(b.errors.empty()) << b.errors.summary();
    EXPECT_EQ(areasOf(*b.scene), (std::vector<std::string>{"Chair/Seat", "Boo/HandLeft", "Boo/HandRight"}));
}

TEST(SceneGroups, ABadGroupIsAnErrorNamingFileAndField) {
    struct Case {
        const char* what;
        std::string table, areas, aGroups;
        std::string node, field, says;
    };
    const Case cases[] = {
        {"an unknown group", "{}", R"(["A", "@shelves"])", R"(["g"])", "Toy", "Interactable.arrayOfAreasToCollideWith",
         "unknown group '@shelves'"},
        {"an unknown group as the whole field", "{}", R"("@shelf")", R"(["g"])", "Toy",
         "Interactable.arrayOfAreasToCollideWith", "unknown group '@shelf'"},
        {"groups naming each other", R"({"x": ["@y"], "y": ["@x"]})", R"("@x")", R"(["g"])", "", "groups.x",
         "in a circle: @x -> @y -> @x"},
        {"a listed reference to no node", R"({"x": ["A", "Room/Gone"]})", R"("@x")", R"(["g"])", "", "groups.x[1]",
         "dangling reference to node 'Room/Gone'"},
        {"a listing that names an unknown group", R"({"x": ["@nope"]})", R"("@x")", R"(["g"])", "", "groups.x[0]",
         "unknown group '@nope'"},
        {"a group name that is not a word", "{}", R"("@g")", R"(["g", "two words"])", "A", "groups",
         "a group name is letters"},
        {"groups that are not a list", "{}", R"("@g")", R"("g")", "A", "groups", "expected a list of group names"},
        {"groups that double at every step", doubling(40), R"("@g40")", R"(["g"])", "", "groups.g17[1]",
         "more than 100000 members"},
        // (which link of the chain reports it depends on the order groups are resolved in)
        {"groups nested past any use", chained(200), R"("@g199")", R"(["g"])", "", "", "deeper than 64"},
        {"a member without what the field needs", "{}", R"(["@g", "Toy"])", R"(["g"])", "Toy",
         "Interactable.arrayOfAreasToCollideWith", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        std::string text = groupScene(c.table, c.areas, c.aGroups);
        if (std::string(c.what) == "a member without what the field needs") {
            // B has no shape; joining g makes "@g" name a node the field cannot take.
            text.replace(text.find(R"({"name": "B", )"), 14, R"({"name": "B", "groups": ["g"], )");
        }
        SceneBuild b = w.engine.system<SceneLoader>().buildSceneText("G", text, "G.json");
        ASSERT_FALSE(b.errors.empty());
        EXPECT_FALSE(b.scene);
        const SceneError& e = b.errors.list().front();
        EXPECT_EQ(e.file, "G.json");
        EXPECT_EQ(e.node, c.node);
        if (c.field.empty()) {
            EXPECT_TRUE(e.field.starts_with("groups.")) << e.text();
        } else {
            EXPECT_EQ(e.field, c.field);
        }
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.text();
        // A member is shown by its path, never by the builder's inner name for it.
        EXPECT_EQ(e.message.find('\x01'), std::string::npos) << e.text();
        if (c.says[0] == '\0') {
            EXPECT_NE(e.message.find("'B'"), std::string::npos) << e.text();
        }
    }
}

// ---- one holdable script on a node -----------------------------------------------

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

Json* childNamed(Json& list, const std::string& name) {
    for (Json& n : list)
        if (n.value("name", "") == name) return &n;
    return nullptr;
}

// The node at `path` of a scene document (scene-file nodes only, not prefab parts).
Json& nodeAt(Json& doc, const std::string& path) {
    Json* n = nullptr;
    std::stringstream parts(path);
    for (std::string part; std::getline(parts, part, '/');) {
        Json& list = n ? n->at("children") : doc.at("nodes");
        n = childNamed(list, part);
        if (!n) throw std::runtime_error("no node " + path);
    }
    return *n;
}

Json realScene(const std::string& name) {
    return Json::parse(readFile(defaultOptions().sceneDir / (name + ".json")), nullptr, true, true);
}

TEST(SceneGroups, ANodeCarriesOneHoldableScript) {
    struct Case {
        const char* what;
        const char* node;
        Json added;  // components added to the node
        const char* says;
    };
    const Case cases[] = {
        {"a balloon as it is", "Room/Balloons/BalloonA", Json::array(), ""},
        {"a balloon given an Interactable besides its AttacherObjects", "Room/Balloons/BalloonA",
         Json::array({{{"type", "Interactable"}}}), "(AttacherObjects and Interactable)"},
        {"a toy given a second Interactable", "Room/BasketBall", Json::array({{{"type", "Interactable"}}}),
         "(Interactable and Interactable)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Json doc = realScene("PlayGroundScene");
        Json& node = nodeAt(doc, c.node);
        for (const Json& comp : c.added) node["components"].push_back(comp);
        SceneBuild b = w.engine.system<SceneLoader>().buildSceneText("PlayGroundScene", doc.dump(), "Play.json");
        if (c.says[0] == '\0') {
            EXPECT_TRUE(b.errors.empty()) << b.errors.summary();
            continue;
        }
        ASSERT_EQ(b.errors.total(), 1u) << b.errors.summary();
        const SceneError& e = b.errors.list().front();
        EXPECT_EQ(e.file, "Play.json");
        EXPECT_EQ(e.node, c.node);
        EXPECT_NE(e.message.find("one holdable script"), std::string::npos) << e.text();
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.text();
    }
}

TEST(SceneGroups, TheGameTellsTheLoaderWhatIsHoldable) {
    World w;
    auto rules = w.engine.system<SceneLoader>().onePerNode();
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].kind, "holdable");
    // Clothes, threads' toys and children are held too: they are built on Interactable.
    Json doc = realScene("HallScene");
    nodeAt(doc, "Room/Characters").at("children")[0]["components"] = Json::array({{{"type", "Interactable"}}});
    SceneBuild b = w.engine.system<SceneLoader>().buildSceneText("HallScene", doc.dump(), "Hall.json");
    ASSERT_FALSE(b.errors.empty());
    EXPECT_NE(b.errors.summary().find("(CharacterManager and Interactable)"), std::string::npos) << b.errors.summary();
}

// ---- a new shelf in the kitchen --------------------------------------------------

// A copy of the game's scene folder whose kitchen has one more node: a shelf on the
// wall above the bubble machine, joining the room's surfaces when asked to.
fs::path kitchenWithShelf(bool joins) {
    fs::path real = defaultOptions().sceneDir;
    fs::path dir = fs::temp_directory_path() / ("boo_shelf_" + std::to_string(joins) + "_" +
                                                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(dir);
    fs::copy(real, dir, fs::copy_options::recursive);
    Json doc = realScene("ToyandKitchenScene");
    Json shelf = Json::parse(R"({
        "name": "NewShelf", "position": [24.3, 0.8],
        "components": [
          {"type": "CollisionShape", "shape": "box", "size": [2, 0.6], "offset": [0, 0.2], "isTrigger": true},
          {"type": "PlacingObjectData", "isAutoGet": true, "sortingOrderOfPlacingObject": 12}
        ],
        "children": [{"name": "Point0"}]})");
    if (joins) shelf["groups"] = {"surfaces"};
    nodeAt(doc, "Room/Kitchen")["children"].push_back(shelf);
    std::ofstream(dir / "ToyandKitchenScene.json") << doc.dump(1);
    return dir;
}

TEST(SceneGroups, ANewKitchenShelfIsOneNodeThatJoinsTheSurfaces) {
    for (bool joins : {true, false}) {
        SCOPED_TRACE(joins ? "the shelf joins the surfaces" : "the shelf joins no group");
        fs::path dir = kitchenWithShelf(joins);
        RealRoom r("Loading");
        r.engine.system<SceneLoader>().setSceneDir(dir);
        // --check says so of a shelf that nothing can reach.
        SceneBuild check = r.engine.system<SceneLoader>().buildScene("ToyandKitchenScene");
        ASSERT_TRUE(check.errors.empty()) << check.errors.summary();
        if (joins) {
            EXPECT_TRUE(check.warnings.empty()) << check.warnings.summary();
        } else {
            ASSERT_EQ(check.warnings.total(), 1u) << check.warnings.summary();
            EXPECT_EQ(check.warnings.list()[0].node, "Room/Kitchen/NewShelf");
            EXPECT_NE(check.warnings.list()[0].message.find("nothing can use its PlacingObjectData"),
                      std::string::npos);
        }
        std::string err;
        ASSERT_TRUE(r.engine.loadNow("ToyandKitchenScene", &err)) << err;
        r.frames(2);
        SceneNode& shelf = r.at("Room/Kitchen/NewShelf");
        SceneNode& glass = r.at("Room/Kitchen/KitchenTable/TableTop/Point1/Glass1");
        SceneNode* held = r.carry(glass.position(), shelf.position() + Vec3{0, 0.2f, 0});
        ASSERT_EQ(held, &glass);
        if (joins) {
            EXPECT_EQ(glass.parent(), shelf.child(0)) << "the glass is under " << glass.parent()->path();
            EXPECT_NEAR(glass.position().x, shelf.position().x, 0.01f);
        } else {
            EXPECT_FALSE(glass.isDescendantOf(shelf)) << "a shelf outside the group took the glass";
        }
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace boo::test
