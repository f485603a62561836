/*
 * Checks how a script type is registered and how its scene data reaches it. Two small door types
 * declare their keys, working state, operations and data check; the tests then build scenes from
 * JSON text and look at the filled Def, the values written back, the errors and the calls by name.
 * Registered names, misspellings included, are the only ones the registry answers to, and the C++
 * member names are not. One door derives from the other, to show that both Defs are filled and
 * that operations are inherited.
 */
#include "platform/core/def.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/io/scene_loader.hpp"

namespace boo {

// A door whose scene keys are spelled the way old scene files spell them.
struct TestDoorDef {
    float redLight = 0;
    // The default is what the dump writes when a scene leaves the key out.
    int knocks = 1;
    std::string label;
    Ref<SceneNode> frame;
    std::vector<Vec2> hinges;
};

class TestDoor : public Component {
public:
    const TestDoorDef& def() const { return def_; }
    int opened() const { return opened_; }
    float lastPush() const { return lastPush_; }

    void open() { ++opened_; }
    void push(float by) { lastPush_ = by; }
    // An empty string means the data is in order; any other text is the complaint.
    std::string fault() const { return def_.knocks < 0 ? "knocks cannot be fewer than none" : ""; }

private:
    // Both def_ and opened_ are private, and registration names opened_ directly and has to reach
    // def_ to fill it.
    friend struct DefAccess;
    TestDoorDef def_;
    int opened_ = 0;
    float lastPush_ = 0;
};

// The quoted names serve as scene keys, dump keys and operation names alike. Correcting a spelling
// here would stop existing scenes from loading their values.
BOO_SCRIPT(TestDoor, s) {
    s.field("Redight", &TestDoorDef::redLight);
    s.field("knocks", &TestDoorDef::knocks);
    s.field("Lable", &TestDoorDef::label);
    s.field("frame", &TestDoorDef::frame);
    s.field("hinges", &TestDoorDef::hinges);
    // Lives in the component and not in the Def, because it changes while the game runs; a scene
    // may still give its starting value.
    s.state("Opened", &TestDoor::opened_);
    s.op("OnTocuhStart", &TestDoor::open);
    s.op("Push", &TestDoor::push);
    s.check(&TestDoor::fault);
}

// A door of a kind: its own Def, and the plain door's fields and operations too.
struct TestCellDoorDef {
    bool locked = false;
};

class TestCellDoor : public TestDoor {
public:
    // Hides the base's def(), so doorDef() has to name TestDoor to reach the other one. The two
    // def_ members are separate objects.
    const TestCellDoorDef& def() const { return def_; }
    const TestDoorDef& doorDef() const { return TestDoor::def(); }

private:
    // Friendship is not inherited, so the derived class has to grant it again for its own def_.
    friend struct DefAccess;
    TestCellDoorDef def_;
};

BOO_SCRIPT_DERIVED(TestCellDoor, TestDoor, s) { s.field("locked", &TestCellDoorDef::locked); }

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class DefTest : public ::testing::Test {
protected:
    // Takes the JSON of the Door's components and wraps it in a scene with a Frame node beside the
    // Door, so that a reference to "Frame" has something to find.
    SceneBuild build(const std::string& components) {
        std::string text =
            R"({"name": "Doors", "nodes": [{"name": "Frame"}, {"name": "Door", "components": [)" + components + "]}]}";
        return engine.system<SceneLoader>().buildSceneText("Doors", text, "Doors.json");
    }
    // Gives null when the scene was refused, has no Door, or the Door lacks a T; tests that
    // dereference the result assert the scene first.
    template <class T>
    T* door(SceneBuild& b) {
        SceneNode* n = b.scene ? b.scene->findPath("Door") : nullptr;
        return n ? n->getComponent<T>() : nullptr;
    }
    Engine engine;
};

TEST_F(DefTest, SceneKeysKeepTheirSpellingAndFillTheDef) {
    SceneBuild b = build(R"({"type": "TestDoor", "Redight": 0.5, "knocks": 3, "Lable": "cell",
                            "frame": "Frame", "hinges": [[0, 1], [0, 2]]})");
    ASSERT_TRUE(b.scene) << b.errors.summary();
    TestDoor* d = door<TestDoor>(b);
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->def().redLight, 0.5f);
    EXPECT_EQ(d->def().knocks, 3);
    EXPECT_EQ(d->def().label, "cell");
    ASSERT_TRUE(d->def().frame);
    EXPECT_EQ(d->def().frame->path(), "Frame");
    ASSERT_EQ(d->def().hinges.size(), 2u);
    // The second pair is [0, 2], so y is 2: list order and the order within a pair are both kept.
    EXPECT_EQ(d->def().hinges[1].y, 2.0f);
}

TEST_F(DefTest, TheDumpWritesTheSceneKeys) {
    SceneBuild b = build(R"({"type": "TestDoor", "Redight": 0.25, "Lable": "x"})");
    ASSERT_TRUE(b.scene) << b.errors.summary();
    const TestDoor& d = *door<TestDoor>(b);
    const TypeDesc* type = Registry::instance().typeOf(d);
    ASSERT_NE(type, nullptr);
    std::vector<std::string> keys;
    for (const FieldDesc* f : type->allFields()) keys.push_back(f->name);
    // Def fields come in the order they were registered, followed by the working state.
    EXPECT_THAT(keys, ElementsAre("Redight", "knocks", "Lable", "frame", "hinges", "Opened"));
    EXPECT_EQ(type->field("Redight")->write(d), Json(0.25f));
    EXPECT_EQ(type->field("knocks")->write(d), Json(1)) << "an unset field dumps its default";
    // A reference that was never set is written as null, not left out.
    EXPECT_EQ(type->field("frame")->write(d), Json(nullptr));
    EXPECT_EQ(type->field("redLight"), nullptr) << "the C++ name is no scene key";
}

TEST_F(DefTest, BadFieldsAreSceneErrorsNamingTheKey) {
    struct Case {
        const char* fields;
        const char* field;
        const char* says;
    };
    const Case cases[] = {
        {R"("Redight": "red")", "TestDoor.Redight", "expected a number"},
        {R"("knocks": 1.5)", "TestDoor.knocks", "expected a whole number"},
        {R"("frame": "Nowhere")", "TestDoor.frame", "dangling reference"},
        {R"("hinges": [[0, 1], [2]])", "TestDoor.hinges", "item 1"},
    };
    // One bad field is enough to refuse the whole scene. The error names it as type and key, and
    // list items count from 0, so the short pair [2] is item 1.
    for (const Case& c : cases) {
        SceneBuild b = build(std::string(R"({"type": "TestDoor", )") + c.fields + "}");
        EXPECT_EQ(b.scene, nullptr) << c.fields;
        ASSERT_FALSE(b.errors.list().empty()) << c.fields;
        EXPECT_EQ(b.errors.list().front().field, c.field) << c.fields;
        EXPECT_THAT(b.errors.list().front().text(), HasSubstr(c.says)) << c.fields;
    }
}

TEST_F(DefTest, OperationsAnswerToTheirRegisteredNames) {
    SceneBuild b = build(R"({"type": "TestDoor"})");
    ASSERT_TRUE(b.scene) << b.errors.summary();
    TestDoor& d = *door<TestDoor>(b);
    const Registry& r = Registry::instance();
    EXPECT_TRUE(r.call(d, "OnTocuhStart"));
    EXPECT_TRUE(r.call(d, "Push", 2));
    // A name that is not registered makes call() return false and changes nothing, which is why
    // the count below is 1.
    EXPECT_FALSE(r.call(d, "open")) << "the C++ name is no operation name";
    EXPECT_EQ(d.opened(), 1);
    EXPECT_FLOAT_EQ(d.lastPush(), 2.0f) << "a whole-number argument reaches a float operation";
}

TEST_F(DefTest, WorkingStateStartsFromTheSceneAndTheDumpShowsItNow) {
    SceneBuild b = build(R"({"type": "TestDoor", "Opened": 4})");
    ASSERT_TRUE(b.scene) << b.errors.summary();
    TestDoor& d = *door<TestDoor>(b);
    EXPECT_EQ(d.opened(), 4);
    Registry::instance().call(d, "OnTocuhStart");
    // The dump reads the live member: 4 from the scene plus one call gives 5, while a copy kept
    // from loading would still say 4.
    EXPECT_EQ(Registry::instance().typeOf(d)->field("Opened")->write(d), Json(5));
}

TEST_F(DefTest, ADerivedScriptKeepsBothDefsApart) {
    SceneBuild b = build(R"({"type": "TestCellDoor", "Redight": 1, "locked": true})");
    ASSERT_TRUE(b.scene) << b.errors.summary();
    TestCellDoor* d = door<TestCellDoor>(b);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->def().locked);
    // Both keys stand side by side in the same JSON object, yet Redight lands in the base's Def
    // and locked in the derived one.
    EXPECT_FLOAT_EQ(d->doorDef().redLight, 1.0f);
    EXPECT_TRUE(Registry::instance().call(*d, "OnTocuhStart")) << "the base's operations are inherited";
    EXPECT_EQ(d->opened(), 1);
}

TEST_F(DefTest, TheDataCheckSeesTheFilledDef) {
    const TypeDesc* type = Registry::instance().find("TestDoor");
    ASSERT_TRUE(type && type->check);
    // Zero is the boundary: only values below it are at fault.
    SceneBuild good = build(R"({"type": "TestDoor", "knocks": 0})");
    ASSERT_TRUE(good.scene);
    EXPECT_EQ(type->check(*door<TestDoor>(good)), "");
    SceneBuild bad = build(R"({"type": "TestDoor", "knocks": -1})");
    ASSERT_TRUE(bad.scene) << "a data check warns, it does not refuse the scene";
    EXPECT_EQ(type->check(*door<TestDoor>(bad)), "knocks cannot be fewer than none");
}

}  // namespace
}  // namespace boo
