// The game itself, run as a child runs it: a session played on a data folder, the
// game ended (by quitting, or killed at any moment), and started again on the same
// folder. The scene folder is the game's own with its rooms listed as remembered.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "house/house_world.hpp"
#include "platform/io/house_save.hpp"

extern char** environ;

namespace boo::test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kBookshelf = "Room/ToyRoom/Bookshelf/Shelf2/Point1/Glass1";

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A copy of the game's scenes whose build list names the rooms.
fs::path scenesWithRooms(const fs::path& where) {
    fs::path dir = where / "scenes";
    fs::remove_all(dir);
    fs::copy(gameScenes(), dir, fs::copy_options::recursive);
    Json build = Json::parse(readText(dir / "build.json"));
    build["remembered"] = {{"rooms", houseRooms()}, {"types", {"CharacterManager"}}};
    std::ofstream(dir / "build.json") << build.dump(2);
    return dir;
}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string app = BOO_APP;
    argv.push_back(app.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

int run(const std::vector<std::string>& args) {
    pid_t pid = spawn(args);
    if (pid < 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> game(const fs::path& scenes, const fs::path& data, std::vector<std::string> more) {
    std::vector<std::string> a = {"--headless",    "--seed",     "1",          "--scenes",
                                  scenes.string(), "--data-dir", data.string()};
    a.insert(a.end(), more.begin(), more.end());
    return a;
}

// The path of a node of a dump, by name.
std::string dumpedPath(const fs::path& dump, const std::string& name) {
    Json d = Json::parse(readText(dump), nullptr, false);
    if (d.is_discarded()) return "(no dump)";
    for (auto& n : d["nodes"])
        if (n["name"] == name) return n["path"].get<std::string>();
    return "(none)";
}

fs::path session(const char* name) { return fs::path(BOO_FIXTURES_DIR) / "sessions" / name; }

TEST(HouseProcess, AGlassLeftOnTheBookshelfIsThereWhenTheGameStartsAgain) {
    fs::path dir = testDataDir();
    fs::path scenes = scenesWithRooms(dir);
    fs::path data = dir / "data";
    ASSERT_EQ(run(game(scenes, data,
                       {"--scene", "ToyandKitchenScene", "--frames", "1", "--dump", (dir / "fresh.json").string()})),
              0);
    std::string start = dumpedPath(dir / "fresh.json", "Glass1");
    ASSERT_NE(start, kBookshelf);
    fs::remove_all(data);
    ASSERT_EQ(run(game(scenes, data,
                       {"--scene", "ToyandKitchenScene", "--replay", session("glass_to_bookshelf.txt").string(),
                        "--dump", (dir / "played.json").string()})),
              0);
    ASSERT_EQ(dumpedPath(dir / "played.json", "Glass1"), kBookshelf);
    ASSERT_EQ(run(game(scenes, data,
                       {"--scene", "ToyandKitchenScene", "--frames", "1", "--dump", (dir / "again.json").string()})),
              0);
    EXPECT_EQ(dumpedPath(dir / "again.json", "Glass1"), kBookshelf);
    // The same place to the last digit: what the child saw is what comes back.
    auto worldOf = [](const fs::path& dump) {
        Json d = Json::parse(readText(dump));
        for (auto& n : d["nodes"])
            if (n["name"] == "Glass1") return n["position"];
        return Json();
    };
    EXPECT_EQ(worldOf(dir / "again.json"), worldOf(dir / "played.json"));
}

// The glass to the bookshelf, then through the toy room's door into the washroom:
// a session that changes rooms while things are still coming to rest.
fs::path roomChangingSession(const fs::path& dir) {
    std::string text = readText(session("glass_to_bookshelf.txt"));
    std::string door = readText(session("toy_room_door_to_washroom.txt"));
    // The second one's frames follow the first's (its header lines dropped).
    std::istringstream lines(door);
    std::string line;
    for (bool header = true; std::getline(lines, line);) {
        if (header && !line.starts_with("frame")) continue;
        header = false;
        text += line + "\n";
    }
    fs::path file = dir / "session.txt";
    std::ofstream(file) << text;
    return file;
}

TEST(HouseProcess, KilledAtAnyMomentTheHouseStillReadsAndEachRoomIsASavedState) {
    fs::path dir = testDataDir();
    fs::path scenes = scenesWithRooms(dir);
    fs::path data = dir / "data";
    fs::path played = roomChangingSession(dir);
    ASSERT_EQ(run(game(scenes, dir / "fresh",
                       {"--scene", "ToyandKitchenScene", "--frames", "1", "--dump", (dir / "fresh.json").string()})),
              0);
    std::string start = dumpedPath(dir / "fresh.json", "Glass1");
    // How long a whole session takes here, so the kills fall across all of it.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(run(game(scenes, dir / "timing", {"--scene", "ToyandKitchenScene", "--replay", played.string()})), 0);
    auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    std::mt19937 pick(2027);
    int runs = std::getenv("BOO_HOUSE_KILLS") ? std::atoi(std::getenv("BOO_HOUSE_KILLS")) : 24;
    for (int i = 0; i < runs; ++i) {
        pid_t pid = spawn(game(scenes, data, {"--scene", "ToyandKitchenScene", "--replay", played.string()}));
        ASSERT_GT(pid, 0);
        std::uniform_int_distribution<long> when(0, whole.count());
        ::usleep(static_cast<useconds_t>(when(pick)));
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        // The house reads whole: nothing set aside, every room sound.
        if (fs::exists(data / HouseSave::kFileName)) {
            HouseSave::Parsed p = HouseSave::parse(readText(data / HouseSave::kFileName));
            ASSERT_FALSE(p.unreadable) << "run " << i << ": " << p.error;
            ASSERT_EQ(p.error, "") << "run " << i;
        }
        fs::path dump = dir / ("after-" + std::to_string(i) + ".json");
        ASSERT_EQ(run(game(scenes, data, {"--scene", "ToyandKitchenScene", "--frames", "1", "--dump", dump.string()})),
                  0)
            << "run " << i;
        std::string glass = dumpedPath(dump, "Glass1");
        // Where the kitchen had it, or where the child put it: never in between.
        EXPECT_TRUE(glass == kBookshelf || glass == start) << "run " << i << ": " << glass;
        for (auto& e : fs::directory_iterator(data))
            EXPECT_EQ(e.path().filename().string().find(".unread-"), std::string::npos) << e.path();
        fs::remove(dump);
    }
}

}  // namespace
}  // namespace boo::test
