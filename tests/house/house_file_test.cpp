// The house file: what reads, what is set aside, and that a bad save never costs
// more than it must.

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <sstream>

#include "platform/io/house_save.hpp"
#include "platform/io/temp_dir.hpp"

namespace boo {
namespace {

using test::readAll;
using test::TempDir;
using test::writeAll;

// What the log said while it lives.
struct LogLines {
    // The sink below keeps a reference to this stream, so it must outlive the sink's use; the
    // destructor puts the old logger back before the members go.
    std::ostringstream said;
    // Initialised before the constructor body swaps the default logger, so it holds the one to
    // restore.
    std::shared_ptr<spdlog::logger> previous = spdlog::default_logger();
    LogLines() {
        spdlog::set_default_logger(
            std::make_shared<spdlog::logger>("said", std::make_shared<spdlog::sinks::ostream_sink_st>(said)));
    }
    ~LogLines() { spdlog::set_default_logger(previous); }
    // Counts line ends, as spdlog closes each message with one. A message with a line break inside
    // would count as two.
    long count() const {
        std::string t = said.str();
        return std::count(t.begin(), t.end(), '\n');
    }
};

// Builds a room holding one valid node, with every field the parser is tested on except a script
// state. The tests spoil or combine such rooms.
Json aRoom(const std::string& id, float x) {
    Json n = {{"parent", "Room/Shelf"},
              {"position", {x, 2.0, 0.0}},
              {"rotation", {0, 0, 0, 1}},
              {"scale", {1, 1, 1}},
              {"order", {3}},
              {"active", true}};
    // The JSON library reads a list of pairs that start with a string as an object, so this gives
    // nodes as {id: n}.
    return Json{{"nodes", {{id, n}}}};
}

// A file whose checksum is right, around rooms of any shape.
std::string signedFile(const Json& rooms) { return HouseSave::serialize(rooms); }

TEST(HouseFile, WhatItWritesItReadsBack) {
    Json rooms = {{"HallScene", aRoom("Room/Cup", 1.25f)}, {"ToyandKitchenScene", aRoom("Room/Glass[1]", -3.5f)}};
    HouseSave::Parsed p = HouseSave::parse(HouseSave::serialize(rooms));
    EXPECT_FALSE(p.unreadable);
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.rooms, rooms);
}

// A node may leave out its place entirely when it has a state. Half a place is another matter: the
// case with a state and only a scale is dropped further down.
TEST(HouseFile, AFixedNodeKeepsItsScriptsStateWithoutAPlace) {
    Json rooms = {
        {"ToyandKitchenScene", Json{{"nodes", {{"Room/Lamp", {{"state", {{"SwitcherObject", {{"on", true}}}}}}}}}}}};
    HouseSave::Parsed p = HouseSave::parse(HouseSave::serialize(rooms));
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.rooms, rooms);
}

TEST(HouseFile, ASaveThatDoesNotReadIsRefusedWhole) {
    Json good = {{"HallScene", aRoom("Room/Cup", 1)}};
    std::string text = HouseSave::serialize(good);
    Json many = Json::object();
    // The rooms are valid and the file is signed afterwards, so only their number can be the
    // reason for the refusal.
    for (int i = 0; i < 300; ++i) many["Room" + std::to_string(i)] = aRoom("Cup", 1);
    Json older = Json::parse(text);
    older["format"] = 0;
    Json edited = Json::parse(text);
    // Moves the cup from x = 1 to x = 9 but keeps the checksum of the old rooms, as an edit by
    // hand would.
    edited["rooms"]["HallScene"]["nodes"]["Room/Cup"]["position"][0] = 9;
    struct Case {
        const char* what;
        std::string text;
        // A fragment the error must contain, which shows that the file was refused for the
        // intended reason and not an earlier one.
        const char* says;
    } cases[] = {
        {"empty", "", "empty"},
        {"torn", text.substr(0, text.size() / 2), "not valid JSON"},
        {"random bytes", std::string("\x93\x01\xff{\x00\x7f[", 8), "not valid JSON"},
        {"a list", "[1, 2, 3]", "not a JSON object"},
        {"no format", R"({"rooms": {}, "checksum": "0"})", "no format"},
        {"an older format", older.dump(), "format 0"},
        {"no rooms", R"({"format": 1, "checksum": "0"})", "no rooms"},
        {"no checksum", R"({"format": 1, "rooms": {}})", "no checksum"},
        {"edited by hand", edited.dump(), "checksum does not match"},
        {"an absurd count of rooms", signedFile(many), "300 rooms"},
    };
    for (const Case& c : cases) {
        HouseSave::Parsed p = HouseSave::parse(c.text);
        EXPECT_TRUE(p.unreadable) << c.what;
        // Refused whole means that no room is handed out, not even one that would read by itself.
        EXPECT_TRUE(p.rooms.empty()) << c.what;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.what << ": " << p.error;
    }
}

// Here the file counts as readable although error is filled in: unreadable speaks for the whole
// file, error also for single dropped rooms.
TEST(HouseFile, ARoomOfTheWrongShapeIsDroppedAndTheOthersKept) {
    Json absurd = Json::object();
    // Takes only the node out of a helper room, giving 5000 valid nodes, so the count alone is at
    // fault.
    for (int i = 0; i < 5000; ++i) absurd["Cup" + std::to_string(i)] = aRoom("x", 0)["nodes"]["x"];
    struct Case {
        const char* what;
        Json room;
        const char* says;
    } cases[] = {
        {"not an object", Json::array({1}), "not an object"},
        {"no nodes", Json::object(), "no nodes"},
        {"a node with no position", Json{{"nodes", {{"Cup", {{"scale", {1, 1, 1}}}}}}}, "no position"},
        {"a position of two numbers", Json{{"nodes", {{"Cup", {{"position", {1, 2}}, {"scale", {1, 1, 1}}}}}}},
         "position"},
        {"a position far outside any room",
         Json{{"nodes", {{"Cup", {{"position", {1e9, 0, 0}}, {"scale", {1, 1, 1}}}}}}}, "position"},
        {"a parent that is a number",
         Json{{"nodes", {{"Cup", {{"parent", 4}, {"position", {0, 0, 0}}, {"scale", {1, 1, 1}}}}}}}, "parent"},
        {"an order of words",
         Json{{"nodes", {{"Cup", {{"order", {"a"}}, {"position", {0, 0, 0}}, {"scale", {1, 1, 1}}}}}}}, "order"},
        {"active as a number",
         Json{{"nodes", {{"Cup", {{"active", 1}, {"position", {0, 0, 0}}, {"scale", {1, 1, 1}}}}}}}, "active"},
        {"an absurd count of nodes", Json{{"nodes", absurd}}, "5000 nodes"},
        {"a node with nothing at all", Json{{"nodes", {{"Lamp", Json::object()}}}}, "no position"},
        {"a state with half a place",
         Json{{"nodes", {{"Lamp", {{"state", {{"SwitcherObject", {{"on", true}}}}}, {"scale", {1, 1, 1}}}}}}},
         "no position"},
    };
    for (const Case& c : cases) {
        // The bad room sits beside a good one and both are signed together, so the checksum passes
        // and the check of the shape is reached.
        Json rooms = {{"HallScene", aRoom("Room/Cup", 1)}, {"Broken", c.room}};
        HouseSave::Parsed p = HouseSave::parse(signedFile(rooms));
        EXPECT_FALSE(p.unreadable) << c.what;
        EXPECT_TRUE(p.rooms.contains("HallScene")) << c.what;
        EXPECT_FALSE(p.rooms.contains("Broken")) << c.what;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.what << ": " << p.error;
    }
}

TEST(HouseFile, AnUnreadableSaveIsSetAsideWithOneLineAndTheHouseStartsFresh) {
    // An empty file, one torn off in the middle and one of plain binary bytes.
    for (std::string bad : {std::string(""), std::string("{\"format\": 1, \"rooms\""), std::string("\x01\x02\x03")}) {
        TempDir dir;
        auto file = dir.path / "house.json";
        writeAll(file, bad);
        Engine engine;
        HouseSave& house = engine.system<HouseSave>();
        // Made after the engine and the house, so only what open says is counted.
        LogLines log;
        // Setting the file aside counts as success: open returns true and the house stays enabled.
        EXPECT_TRUE(house.open(file));
        EXPECT_EQ(log.count(), 1) << log.said.str();
        EXPECT_NE(log.said.str().find("house.json.unread-1"), std::string::npos) << log.said.str();
        // The copy takes the file's name plus a number, which is 1 in this new folder.
        EXPECT_EQ(house.movedAside(), dir.path / "house.json.unread-1");
        EXPECT_EQ(readAll(house.movedAside()), bad) << "nothing is lost";
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(house.savedRoom("HallScene"), nullptr);
        EXPECT_TRUE(house.enabled());
    }
}

// Unlike an unreadable file, which is moved away, this one stays in place and only a copy is set
// aside, so the dropped room can still be found there.
TEST(HouseFile, AFileWithOneBadRoomKeepsTheOthersAndACopyOfTheWhole) {
    TempDir dir;
    auto file = dir.path / "house.json";
    std::string text = signedFile({{"HallScene", aRoom("Room/Cup", 1)}, {"Broken", Json::array()}});
    writeAll(file, text);
    Engine engine;
    HouseSave& house = engine.system<HouseSave>();
    LogLines log;
    EXPECT_TRUE(house.open(file));
    EXPECT_EQ(log.count(), 1);
    ASSERT_NE(house.savedRoom("HallScene"), nullptr);
    EXPECT_EQ(house.savedRoom("Broken"), nullptr);
    EXPECT_EQ(readAll(house.movedAside()), text);
    EXPECT_EQ(readAll(file), text) << "the good rooms stay in place until the next save";
}

TEST(HouseFile, ALeftOverTemporaryFileGoesAndAMissingFileIsAFreshHouse) {
    TempDir dir;
    auto file = dir.path / "house.json";
    // Looks like a write that was cut short: open removes it and does not take it for a save.
    writeAll(dir.path / "house.json.tmp-123", "half");
    Engine engine;
    HouseSave& house = engine.system<HouseSave>();
    LogLines log;
    EXPECT_TRUE(house.open(file));
    // A missing file is the normal first start, so neither it nor the clearing up is worth a line
    // in the log.
    EXPECT_EQ(log.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "house.json.tmp-123"));
    EXPECT_TRUE(house.movedAside().empty());
}

TEST(HouseFile, NewHouseForgetsEveryRoomAndTheFile) {
    TempDir dir;
    auto file = dir.path / "house.json";
    writeAll(file, signedFile({{"HallScene", aRoom("Room/Cup", 1)}}));
    Engine engine;
    HouseSave& house = engine.system<HouseSave>();
    ASSERT_TRUE(house.open(file));
    ASSERT_NE(house.savedRoom("HallScene"), nullptr);
    house.newHouse();
    EXPECT_EQ(house.savedRoom("HallScene"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Opening the same path again shows that the rooms are gone from disk too, not just from
    // memory.
    ASSERT_TRUE(house.open(file));
    EXPECT_EQ(house.savedRoom("HallScene"), nullptr);
}

}  // namespace
}  // namespace boo
