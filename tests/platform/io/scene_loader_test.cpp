/*
 * Loads scenes and prefabs from fixture files through a real engine and checks the node tree, the
 * script fields, the reported errors and the switching between scenes. A probe script writes its
 * awake, enable and start moments with the node path into one process-wide log, which the tests
 * compare with an expected list, so order is checked as well as outcome. Setup points the engine's
 * loader at the good scenes; tests that need faulty input redirect that same loader to the broken
 * folder.
 */
#include "platform/io/scene_loader.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/def.hpp"
#include "platform/core/layers.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

// The tests never construct a Probe themselves, so there is no moment to hand one a log. The
// static list fills that role and lives until the process ends, keeping old entries until a test
// clears it.
std::vector<std::string>& probeLog() {
    static std::vector<std::string> log;
    return log;
}

// Records its lifecycle moments and holds one field of every kind scene data sets.
struct ProbeDef {
    // The defaults differ from what Controller must hold (3, 1.5, "hi", true), so a field the
    // loader skipped fails its check instead of passing by luck.
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Ref<SceneNode> target;
    Ref<SceneNode> selfRef;
    std::vector<Ref<SceneNode>> points;
    Ref<SpriteView> face;
};

class Probe : public Script {
public:
    const ProbeDef& def() const { return def_; }

    void awake() override {
        // The suffix appears only when the reference is already set at this moment. That is how
        // "awake Controller target=Girl/Head" proves references are resolved before the first
        // awake.
        probeLog().push_back("awake " + node().path() + (def_.target ? " target=" + def_.target->path() : ""));
    }
    void onEnable() override { probeLog().push_back("enable " + node().path()); }
    void start() override { probeLog().push_back("start " + node().path()); }

private:
    friend struct DefAccess;
    ProbeDef def_;
};

// These keys also come back in errors behind the type name, as in Probe.target in the fault table,
// so renaming one affects both the fixtures and the expected errors.
BOO_SCRIPT(Probe, s) {
    s.field("count", &ProbeDef::count);
    s.field("speed", &ProbeDef::speed);
    s.field("label", &ProbeDef::label);
    s.field("flag", &ProbeDef::flag);
    s.field("target", &ProbeDef::target);
    s.field("selfRef", &ProbeDef::selfRef);
    s.field("points", &ProbeDef::points);
    s.field("face", &ProbeDef::face);
}

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

const std::filesystem::path kFixtures = std::filesystem::path(BOO_FIXTURES_DIR) / "io";

class SceneLoaderTest : public ::testing::Test {
protected:
    // Each test gets a new fixture object and so a new Engine, but the log is static and must be
    // emptied by hand.
    void SetUp() override {
        engine.system<SpriteLibrary>().setRoots({kFixtures / "assets"});
        loader().setSceneDir(kFixtures / "scenes");
        loader().install();
        probeLog().clear();
    }
    SceneLoader& loader() { return engine.system<SceneLoader>(); }
    // A missing path records a failure and yields a spare node, so chained calls go on without a
    // null dereference. EXPECT is used because ASSERT macros work only in functions returning
    // void. The spare is shared, so two missing paths have the same address.
    SceneNode& at(std::string_view path) {
        SceneNode* n = engine.activeScene().findPath(path);
        EXPECT_NE(n, nullptr) << path;
        static SceneNode missing("missing");
        return n ? *n : missing;
    }
    static void expectNear(Vec3 a, Vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    Engine engine;
};

TEST_F(SceneLoaderTest, BuildsNodesReferencesPrefabsAndOverrides) {
    std::string err;
    ASSERT_TRUE(engine.loadNow("HouseOutDoor", &err)) << err;
    EXPECT_EQ(SceneLoader::activeSceneName(), "HouseOutDoor");
    // Indices count from 0 in the build list MainMenu, LoadingMenu, Loading, HouseOutDoor.
    EXPECT_EQ(SceneLoader::activeBuildIndex(), 3);

    SceneNode& room = at("Room");
    EXPECT_EQ(room.tag(), "Ground");
    EXPECT_EQ(room.layer(), layers::byName("Ground"));
    expectNear(room.localScale(), {2, 2, 2});
    EXPECT_NEAR(room.localEulerAngles().z, 90, 1e-3f);
    // Positions are local: Room (1,2) turned 90° and doubled, Shelf turned back.
    expectNear(at("Room/Shelf").position(), {1, 3, 0});
    // Shelf's world offset from Room is (0,1), which is its local (0.5,0) doubled to (1,0) and
    // turned 90° to (0,1). Its own turn cancels Room's, so the point lies straight above it, at y
    // 3 + 2 = 5.
    expectNear(at("Room/Shelf/Point2").position(), {1, 5, 0});
    EXPECT_FALSE(at("Room/Hidden").activeSelf());
    EXPECT_EQ(at("Room/Hidden").layer(), 9);

    // Scene-level references, including one to a node later in the file inside an instance.
    auto* c = at("Controller").getComponent<Probe>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->def().count, 3);
    EXPECT_FLOAT_EQ(c->def().speed, 1.5f);
    EXPECT_EQ(c->def().label, "hi");
    EXPECT_TRUE(c->def().flag);
    // References are compared by address, so another node of the same name would not pass.
    EXPECT_EQ(c->def().target.get(), &at("Girl/Head"));
    EXPECT_EQ(c->def().selfRef.get(), &at("Controller"));
    ASSERT_EQ(c->def().points.size(), 2u);
    EXPECT_EQ(c->def().points[0].get(), &at("Room/Shelf/Point1"));
    EXPECT_EQ(c->def().points[1].get(), &at("Room/Shelf/Point2"));
    EXPECT_EQ(c->def().face.get(), at("Boy/Head/Face").getComponent<SpriteView>());
    EXPECT_FALSE(at("Controller").getComponent<SpriteView>()->enabled());

    // Each instance's "./" names its own nodes.
    for (const char* who : {"Boy", "Girl"}) {
        SCOPED_TRACE(who);
        SceneNode& n = at(who);
        auto* p = n.getComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(n.layer(), layers::byName("Character"));
        // findChild searches from this instance. References resolved once and shared would leave
        // Boy or Girl pointing into the other's tree.
        EXPECT_EQ(p->def().target.get(), n.findChild("Head"));
        EXPECT_EQ(p->def().selfRef.get(), &n);
        EXPECT_EQ(p->def().face.get(), n.findChild("Head/Face")->getComponent<SpriteView>());
        SceneNode* hat = n.findChild("Head/Hat");
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->getComponent<Probe>()->def().target.get(), hat);
        // An eight-bit alpha of 128 becomes about 0.502 on the 0 to 1 scale.
        EXPECT_NEAR(hat->getComponent<SpriteView>()->color.a, 128 / 255.0f, 1e-4f);
    }
    expectNear(at("Boy").position(), {-3, 0, 0});
    expectNear(at("Girl").position(), {3, 0, 0});
    EXPECT_EQ(at("Boy").tag(), "Character");
    EXPECT_EQ(at("Girl").tag(), "Dress");

    // Overrides touch one instance only.
    EXPECT_EQ(at("Boy").getComponent<Probe>()->def().count, 1);
    EXPECT_EQ(at("Girl").getComponent<Probe>()->def().count, 9);
    ASSERT_EQ(at("Girl").getComponent<Probe>()->def().points.size(), 1u);
    EXPECT_EQ(at("Girl").getComponent<Probe>()->def().points[0].get(), &at("Girl/Head/Hat"));
    auto* boyFace = at("Boy/Head/Face").getComponent<SpriteView>();
    auto* girlFace = at("Girl/Head/Face").getComponent<SpriteView>();
    ASSERT_TRUE(boyFace->sprite && girlFace->sprite);
    EXPECT_EQ(boyFace->sprite->path, "props/cup");
    EXPECT_EQ(boyFace->sortingOrder, 2);
    EXPECT_EQ(girlFace->sprite->path, "props/plate");
    EXPECT_EQ(girlFace->sortingOrder, 7);
    EXPECT_TRUE(at("Boy/Head/Hat").activeSelf());
    // This override is why the log below has an awake for Boy/Head/Hat and none for Girl/Head/Hat.
    EXPECT_FALSE(at("Girl/Head/Hat").activeSelf());

    // Extra children come after the prefab's own.
    ASSERT_EQ(at("Girl").childCount(), 2u);
    EXPECT_EQ(at("Girl").child(1)->name(), "Bag");
    EXPECT_EQ(at("Girl/Bag").getComponent<SpriteView>()->sortingLayer, "Drag_Layer");

    // Every field was in place before the first awake; waking follows the tree.
    EXPECT_THAT(probeLog(),
                ElementsAre("awake Controller target=Girl/Head", "enable Controller", "awake Boy target=Boy/Head",
                            "enable Boy", "awake Boy/Head/Hat target=Boy/Head/Hat", "enable Boy/Head/Hat",
                            "awake Girl target=Girl/Head", "enable Girl"));
}

// One faulty scene and the place its error must name. Node and field have to match exactly, while
// the message is only a part of the reported text.
struct Fault {
    const char* scene;
    const char* file;  // the end of the file name the error names
    const char* node;
    const char* field;
    const char* message;
};

TEST_F(SceneLoaderTest, EachFaultNamesFileNodeAndFieldAndTheSceneNeverStarts) {
    // An error names the file that holds the fault, not the scene that led there: PrefabCycle
    // fails in CycleB.json, which asks for CycleA again. The node path still starts at the scene's
    // root, as in Dolly/Arm.
    const Fault faults[] = {
        {"UnknownType", "broken/UnknownType.json", "Room/Lamp", "components[0].type", "unknown component type 'Lampp'"},
        {"UnknownField", "broken/UnknownField.json", "Room/Cup", "SpriteView.sortingOrdr", "unknown field"},
        {"WrongType", "broken/WrongType.json", "Room/Cup", "SpriteView.sortingOrder", "expected a whole number"},
        {"Dangling", "broken/Dangling.json", "Room", "Probe.target", "dangling reference to node 'Room/Nowhere'"},
        {"MissingPrefab", "broken/MissingPrefab.json", "Room/Spooky", "prefab", "missing prefab 'Ghost'"},
        {"Malformed", "broken/Malformed.json", "", "", "line 4, column"},
        {"PrefabCycle", "broken/prefabs/CycleB.json", "Loop/B/A", "prefab", "prefab cycle: CycleA -> CycleB -> CycleA"},
        {"BadOverride", "broken/BadOverride.json", "Dolly", "overrides.Head/Nose#SpriteView",
         "the prefab has no node 'Head/Nose'"},
        {"PrefabFieldError", "broken/prefabs/BrokenDoll.json", "Dolly/Arm", "SpriteView.flipX",
         "expected true or false"},
        {"NameMismatch", "broken/NameMismatch.json", "", "name", "not \"HallScene\""},
        {"NoSuchScene", "broken/NoSuchScene.json", "", "", "cannot read scene"},
        {"../scenes/MainMenu", "", "", "", "not a scene name"},
    };
    // Loaded while the loader still points at the good folder, to have a running scene that each
    // refused load must leave in place.
    ASSERT_TRUE(engine.loadNow("MainMenu"));
    loader().setSceneDir(kFixtures / "broken");
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.scene);
        probeLog().clear();
        std::string err;
        EXPECT_FALSE(engine.loadNow(f.scene, &err));
        EXPECT_THAT(err, HasSubstr(f.message));
        EXPECT_EQ(engine.activeScene().name(), "MainMenu");
        EXPECT_TRUE(probeLog().empty());

        // The same fault is built again without the engine's load, because loadNow gives only a
        // string while the build result keeps file, node and field apart.
        SceneBuild b = loader().buildScene(f.scene);
        EXPECT_EQ(b.scene, nullptr);
        // One fault must not trigger follow-on errors. The assertion also guards the access to the
        // first entry below.
        ASSERT_EQ(b.errors.total(), 1u) << b.errors.summary();
        const SceneError& e = b.errors.list()[0];
        EXPECT_TRUE(std::string_view(e.file).ends_with(f.file)) << e.file;
        EXPECT_EQ(e.node, f.node);
        EXPECT_EQ(e.field, f.field);
        EXPECT_THAT(e.message, HasSubstr(f.message));
        EXPECT_THAT(e.text(), HasSubstr(f.message));
    }
}

TEST_F(SceneLoaderTest, CollectsEveryFaultOfAFileInOneList) {
    loader().setSceneDir(kFixtures / "broken");
    SceneBuild b = loader().buildScene("ManyFaults");
    EXPECT_EQ(b.scene, nullptr);
    std::vector<std::string> where;
    // Joining node and field lets one matcher check the exact set of places in any order. Keys of
    // a node stand alone, as in "Room postion", while component fields carry their type.
    for (auto& e : b.errors.list()) where.push_back(e.node + " " + e.field);
    EXPECT_THAT(where,
                ::testing::UnorderedElementsAre("Room postion", "Room/Lamp layer", "Room/Lamp components[0].type",
                                                "Room/Cup SpriteView.sortingOrder", "Room/Cup SpriteView.colour"));

    // A hostile file with thousands of faults keeps the first ones and counts the rest.
    std::string text = R"({"name": "Flood", "nodes": [)";
    // The comma goes before every object but the first, which keeps the text valid JSON. Each
    // object has one unknown type, so 80 objects give 80 errors.
    for (int i = 0; i < 80; ++i) text += std::string(i ? "," : "") + R"({"components": [{"type": "Nope"}]})";
    text += "]}";
    SceneBuild flood = loader().buildSceneText("Flood", text, "Flood.json");
    EXPECT_EQ(flood.errors.total(), 80u);
    EXPECT_EQ(flood.errors.list().size(), SceneErrors::kKept);
    // The total counts on after the list is full: 80 faults less the 50 spelled out leaves 30, so
    // this number depends on the cap.
    EXPECT_THAT(flood.errors.summary(), HasSubstr("and 30 more"));
}

TEST_F(SceneLoaderTest, HostileNestingIsRefusedNotFollowed) {
    std::string deep;
    // The second loop closes what this one opens, so the JSON is well formed and only its depth is
    // left to object to.
    for (int i = 0; i < 5000; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    SceneBuild b = loader().buildSceneText("Deep", R"({"nodes": [)" + deep + "]}", "Deep.json");
    EXPECT_EQ(b.scene, nullptr);
    EXPECT_THAT(b.errors.summary(), HasSubstr("nest deeper"));
}

TEST_F(SceneLoaderTest, BuildListGivesIndicesAndLoadsByIndexAtTheFrameEnd) {
    EXPECT_THAT(loader().buildList(), ElementsAre("MainMenu", "LoadingMenu", "Loading", "HouseOutDoor"));
    EXPECT_EQ(loader().buildIndexOf("HouseOutDoor"), 3);
    EXPECT_EQ(loader().buildIndexOf("PuzzleGame"), -1);
    EXPECT_EQ(loader().nameAt(0), "MainMenu");
    // Four entries make 0 to 3 valid, so 4 is just past the end and -1 below the start. Both must
    // return normally.
    EXPECT_EQ(loader().nameAt(4), "");
    EXPECT_EQ(loader().nameAt(-1), "");

    ASSERT_TRUE(engine.loadNow("MainMenu"));
    EXPECT_EQ(SceneLoader::activeBuildIndex(), 0);
    EXPECT_TRUE(SceneLoader::load(1));
    EXPECT_EQ(SceneLoader::activeSceneName(), "MainMenu");  // not before the frame ends
    engine.frame(1 / 60.f);
    EXPECT_EQ(SceneLoader::activeSceneName(), "LoadingMenu");
    EXPECT_EQ(SceneLoader::activeBuildIndex(), 1);

    // An index outside the list is refused at the call and leaves no request behind for the next
    // frame.
    EXPECT_FALSE(SceneLoader::load(99));
    EXPECT_FALSE(engine.loadPending());

    SceneLoader::loadAsync("Loading");
    engine.frame(1 / 60.f);
    EXPECT_EQ(SceneLoader::activeSceneName(), "Loading");
    EXPECT_EQ(SceneLoader::activeBuildIndex(), 2);

    SceneLoader::load("../scenes/MainMenu");
    engine.frame(1 / 60.f);
    EXPECT_EQ(SceneLoader::activeSceneName(), "Loading");
    EXPECT_THAT(engine.lastLoadError(), HasSubstr("not a scene name"));
}

TEST_F(SceneLoaderTest, ValidateAllChecksEverySceneAndTheBuildList) {
    std::vector<std::string> texts;
    for (auto& e : loader().validateAll()) texts.push_back(e.text());
    EXPECT_THAT(texts, ::testing::IsEmpty());

    loader().setSceneDir(kFixtures / "broken");
    std::set<std::string> files;
    bool missingListed = false;
    for (auto& e : loader().validateAll()) {
        files.insert(std::filesystem::path(e.file).filename().string());
        // Accumulates over all errors, since just one of them has to report the build list entry
        // that has no scene.
        missingListed = missingListed || e.message.find("lists 'NotThere'") != std::string::npos;
    }
    EXPECT_TRUE(missingListed);
    // Prefab files such as CycleB.json count too. Only presence is checked, so more broken
    // fixtures can be added without touching this list.
    for (const char* f : {"UnknownType.json", "UnknownField.json", "WrongType.json", "Dangling.json",
                          "MissingPrefab.json", "Malformed.json", "CycleB.json", "BadOverride.json", "BrokenDoll.json",
                          "ManyFaults.json", "NameMismatch.json"})
        EXPECT_TRUE(files.count(f)) << f;
}

TEST_F(SceneLoaderTest, InstantiateBringsAPrefabToLifeInPreOrder) {
    ASSERT_TRUE(engine.loadNow("MainMenu"));
    SceneNode& holder = engine.activeScene().createNode("Holder");
    holder.setLocalPosition({10, 0, 0});
    probeLog().clear();

    SceneNode* n = SceneLoader::instantiate("prefabs/Spawned", &holder);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->parent(), &holder);
    EXPECT_EQ(n->path(), "Holder/Spawned");
    EXPECT_FLOAT_EQ(n->position().x, 10);  // the prefab's position is local to the parent
    // A parent comes before its children, and each node is enabled right after its own awake, not
    // after all awakes. The root's target is the deepest node, so the whole prefab is built before
    // anything wakes.
    EXPECT_THAT(probeLog(),
                ElementsAre("awake Holder/Spawned target=Holder/Spawned/Inner/Deep", "enable Holder/Spawned",
                            "awake Holder/Spawned/Inner", "enable Holder/Spawned/Inner",
                            "awake Holder/Spawned/Inner/Deep", "enable Holder/Spawned/Inner/Deep"));
    probeLog().clear();
    engine.frame(1 / 60.f);
    EXPECT_THAT(probeLog(),
                ElementsAre("start Holder/Spawned", "start Holder/Spawned/Inner", "start Holder/Spawned/Inner/Deep"));

    // Under a parent that is switched off nothing wakes until the parent does.
    SceneNode& off = engine.activeScene().createNode("Off");
    off.setActive(false);
    probeLog().clear();
    // Named without the prefabs/ prefix used above; both forms are accepted.
    ASSERT_NE(SceneLoader::instantiate("Spawned", &off), nullptr);
    EXPECT_TRUE(probeLog().empty());
    off.setActive(true);
    // Three nodes log an awake and an enable each. Their starts wait for a frame, which has not
    // run.
    EXPECT_EQ(probeLog().size(), 6u);

    SceneNode* root = SceneLoader::instantiate("Spawned");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root->scene(), &engine.activeScene());

    // Broken, missing or hostile prefabs add nothing to the tree.
    loader().setSceneDir(kFixtures / "broken");
    // Counted after the earlier instances were added, so a half-built prefab left behind by a
    // failure would show as a higher number.
    std::size_t nodes = engine.treeOrder().size();
    probeLog().clear();
    for (const char* bad : {"Ghost", "BrokenDoll", "CycleA", "../scenes/MainMenu", ""}) {
        SceneErrors errs;
        EXPECT_EQ(loader().instantiatePrefab(bad, &holder, &errs), nullptr) << bad;
        EXPECT_FALSE(errs.empty()) << bad;
    }
    EXPECT_EQ(engine.treeOrder().size(), nodes);
    EXPECT_TRUE(probeLog().empty());
}

}  // namespace
}  // namespace boo
