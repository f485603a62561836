// Random child sessions with the house remembering: the random-session tool's
// invariants hold in every room as it comes back, after the visit and after a
// restart (props within their rooms, nothing on the drag layer, the press lock free).

#include <gtest/gtest.h>

#include "house/house_world.hpp"
#include "monkey.hpp"
#include "platform/io/scene_dump.hpp"

namespace boo::test {
namespace {

TEST(HouseMonkey, RoomsComeBackSoundAfterRandomSessionsAndARestart) {
    auto data = testDataDir();
    const std::vector<std::string> rooms = {"ToyandKitchenScene", "HallScene", "PlayGroundScene", "WashroomScene"};
    std::map<std::string, Json> fresh;
    {
        HouseWorld w(data / "fresh");
        for (auto& room : rooms) {
            w.load(room);
            fresh[room] = dumpScene(w.engine);
        }
    }
    auto checkRooms = [&](HouseWorld& w, const std::string& when) {
        for (auto& room : rooms) {
            w.load(room);
            w.frames(90);
            for (auto& b : monkey::checkDump(fresh[room], dumpScene(w.engine))) ADD_FAILURE() << when << ": " << b;
            EXPECT_EQ(monkey::checkPressLock(w.engine), "") << when << ", " << room;
        }
    };
    {
        HouseWorld w(data);
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            monkey::Result r = monkey::run(w.engine, rooms[i], {static_cast<std::uint64_t>(11 + i), 300});
            for (auto& b : r.breaks) ADD_FAILURE() << rooms[i] << " session: " << b;
        }
        checkRooms(w, "after the sessions");
    }
    HouseWorld again(data);
    checkRooms(again, "after a restart");
    EXPECT_NE(again.house().savedRoom("ToyandKitchenScene"), nullptr);
}

}  // namespace
}  // namespace boo::test
