/*
 * Checks a settings store that writes every change to a JSON file at once and goes on working when
 * the file or its folder is unusable. Several tests change keys in one store and then open the
 * same file with a second one, which can see only what reached the disk. Content that cannot be
 * used is moved aside under a numbered name, reported by movedAside(), before the store continues.
 * When writing fails, values stay readable in memory.
 */
#include "platform/io/settings_store.hpp"

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <sstream>

#include "temp_dir.hpp"

namespace boo {
namespace {

using test::readAll;
using test::TempDir;
using test::writeAll;

TEST(SettingsStore, EveryChangeReachesTheFileAtOnce) {
    TempDir dir;
    auto file = dir.path / "settings.json";
    SettingsStore s;
    ASSERT_TRUE(s.open(file));
    EXPECT_EQ(s.getInt("IsFirstTime"), 0);
    EXPECT_EQ(s.getString("StoreId"), "");
    EXPECT_EQ(s.getInt("Missing", 7), 7);
    EXPECT_FALSE(s.hasKey("IsFirstTime"));

    s.setInt("IsFirstTime", 1);
    // Zero is also what a missing key reads as, so only hasKey can tell that this was stored.
    s.setInt("Volume", 0);
    s.setInt("Lowest", INT_MIN);
    // The quotes and the line break must be escaped in JSON and come back unchanged.
    s.setString("StoreId", "com.example \"boo\"\n");
    s.setInt("Gone", 5);
    s.deleteKey("Gone");

    // A second reader sees every change without the first one closing.
    SettingsStore other;
    ASSERT_TRUE(other.open(file));
    EXPECT_EQ(other.getInt("IsFirstTime"), 1);
    EXPECT_TRUE(other.hasKey("Volume"));
    EXPECT_EQ(other.getInt("Volume"), 0);
    EXPECT_EQ(other.getInt("Lowest"), INT_MIN);
    EXPECT_EQ(other.getString("StoreId"), "com.example \"boo\"\n");
    EXPECT_FALSE(other.hasKey("Gone"));
    // A key of the other kind reads as missing.
    EXPECT_EQ(other.getInt("StoreId"), 0);
    EXPECT_EQ(other.getString("Volume"), "");

    s.deleteAll();
    // Opening again replaces what this store had read before; otherwise IsFirstTime would still be
    // there from the first open.
    ASSERT_TRUE(other.open(file));
    EXPECT_FALSE(other.hasKey("IsFirstTime"));
}

// Values set before opening are not merged into the file's, so a caller must open the file before
// setting anything it wants to keep.
TEST(SettingsStore, NeverOpenedKeepsValuesInMemoryUntilAFileIsOpened) {
    Engine engine;
    SettingsStore& s = engine.system<SettingsStore>();
    EXPECT_FALSE(s.isOpen());
    s.setInt("Music", 1);
    s.setString("Name", "Boo");
    EXPECT_EQ(s.getInt("Music"), 1);
    EXPECT_EQ(s.getString("Name"), "Boo");

    TempDir dir;
    writeAll(dir.path / "settings.json", R"({"Vibration": 1})");
    ASSERT_TRUE(s.open(dir.path / "settings.json"));
    EXPECT_EQ(s.getInt("Vibration"), 1);
    EXPECT_FALSE(s.hasKey("Music"));  // the file's values replace the ones in memory
}

std::string truncatedFixture() {
    return readAll(std::filesystem::path(BOO_FIXTURES_DIR) / "io/settings/truncated.json");
}

TEST(SettingsStore, BrokenFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::pair<const char*, std::string> cases[] = {
        {"half-written", truncatedFixture()},
        {"empty", ""},
        {"not JSON", "Volume=1"},
        {"not an object", "[1, 2]"},
    };
    // A fixture that came back empty would quietly repeat the second case and leave half-written
    // files untested.
    ASSERT_FALSE(cases[0].second.empty());
    for (auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        auto file = dir.path / "settings.json";
        writeAll(file, text);
        SettingsStore s;
        // Broken content does not count as a failure to open, since the store is usable
        // afterwards.
        EXPECT_TRUE(s.open(file));
        EXPECT_FALSE(s.hasKey("Volume"));
        EXPECT_FALSE(s.hasKey("Music"));
        EXPECT_EQ(s.movedAside(), dir.path / "settings.json.corrupt-1");
        EXPECT_EQ(readAll(s.movedAside()), text);  // nothing is lost

        s.setInt("Privacy", 1);
        SettingsStore again;
        ASSERT_TRUE(again.open(file));
        EXPECT_TRUE(again.movedAside().empty());
        EXPECT_EQ(again.getInt("Privacy"), 1);
        EXPECT_FALSE(again.hasKey("Music"));
    }
}

TEST(SettingsStore, AValueOfAnUnexpectedKindResetsOnlyItsOwnKey) {
    // A plain conversion to a 32-bit int would hide the first two: 0.5 is cut to 0, and 4294967296
    // is 2 to the power 32, which wraps to 0.
    const std::pair<const char*, std::string> cases[] = {
        {"a fraction", R"({"Volume": 0.5, "Music": 0, "StoreId": "com.x"})"},
        {"too big for an int", R"({"Volume": 4294967296, "Music": 0, "StoreId": "com.x"})"},
        {"a list value", R"({"Volume": [1], "Music": 0, "StoreId": "com.x"})"},
        {"null", R"({"Music": 0, "Volume": null, "StoreId": "com.x"})"},
    };
    for (auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        TempDir dir;
        auto file = dir.path / "settings.json";
        writeAll(file, text);
        SettingsStore s;
        ASSERT_TRUE(s.open(file));
        EXPECT_FALSE(s.hasKey("Volume")) << "the odd key reads as never written";
        // The fallback of 7 separates a stored 0 from a lost key.
        EXPECT_EQ(s.getInt("Music", 7), 0) << "the good keys are kept";
        EXPECT_EQ(s.getString("StoreId"), "com.x");
        EXPECT_EQ(s.movedAside(), dir.path / "settings.json.corrupt-1");
        EXPECT_EQ(readAll(s.movedAside()), text) << "the old file is kept aside";
        // No value was set since the first open, so a clean second open shows that opening itself
        // rewrote the file.
        SettingsStore again;
        ASSERT_TRUE(again.open(file));
        EXPECT_TRUE(again.movedAside().empty()) << "the good keys were written back at once";
        EXPECT_EQ(again.getInt("Music", 7), 0);
        EXPECT_EQ(again.getString("StoreId"), "com.x");
    }
}

TEST(SettingsStore, MovingAsideNeverOverwritesAnEarlierCopy) {
    TempDir dir;
    auto file = dir.path / "settings.json";
    writeAll(file, "first {");
    SettingsStore s;
    s.open(file);
    writeAll(file, "second {");
    // The first copy already holds number 1, so this one must take 2.
    s.open(file);
    EXPECT_EQ(s.movedAside(), dir.path / "settings.json.corrupt-2");
    EXPECT_EQ(readAll(dir.path / "settings.json.corrupt-1"), "first {");
    EXPECT_EQ(readAll(dir.path / "settings.json.corrupt-2"), "second {");
}

TEST(SettingsStore, ReplacingLeavesNoTemporaryFiles) {
    TempDir dir;
    auto file = dir.path / "settings.json";
    // A process that died between writing and renaming left one behind.
    writeAll(dir.path / "settings.json.tmp-Ab12Cd", R"({"Music": 0})");
    writeAll(file, R"({"Music": 1})");
    SettingsStore s;
    ASSERT_TRUE(s.open(file));
    // The leftover says 0, so reading 1 shows it was not taken for the settings.
    EXPECT_EQ(s.getInt("Music"), 1);
    // Each pass replaces the file, so a temporary file left by any of the twenty writes would show
    // in the listing below.
    for (int i = 0; i < 20; ++i) s.setInt("Volume", i);
    EXPECT_TRUE(s.lastWriteOk());
    EXPECT_EQ(dir.entries(), std::set<std::string>{"settings.json"});
}

TEST(SettingsStore, KeysNeverBecomeFileNames) {
    TempDir dir;
    // The file sits one level down so that "../escape", if used as a path, would land in the
    // folder that is listed below.
    std::filesystem::create_directory(dir.path / "data");
    auto file = dir.path / "data" / "settings.json";
    SettingsStore s;
    ASSERT_TRUE(s.open(file));
    const std::string keys[] = {"../escape", "sub/dir", "", "/etc/passwd", "settings.json"};
    for (auto& k : keys) s.setInt(k, 3);
    EXPECT_EQ(dir.entries(), std::set<std::string>{"data"});
    SettingsStore again;
    ASSERT_TRUE(again.open(file));
    for (auto& k : keys) EXPECT_EQ(again.getInt(k), 3) << k;
}

TEST(SettingsStore, UnusableFolderKeepsTheGameGoing) {
    TempDir dir;
    // A regular file in the folder's place makes opening fail whatever the permissions are.
    writeAll(dir.path / "blocker", "a file where the folder should be");
    SettingsStore s;
    EXPECT_FALSE(s.open(dir.path / "blocker" / "settings.json"));
    s.setInt("Music", 1);
    EXPECT_EQ(s.getInt("Music"), 1);

    // The folder vanishes after opening: writes fail, values stay in memory.
    std::filesystem::create_directory(dir.path / "gone");
    ASSERT_TRUE(s.open(dir.path / "gone" / "settings.json"));
    std::filesystem::remove_all(dir.path / "gone");
    s.setInt("Volume", 1);
    EXPECT_FALSE(s.lastWriteOk());
    EXPECT_EQ(s.getInt("Volume"), 1);
}

TEST(SettingsStore, AFolderThatCannotBeWrittenIsSaidOnceNotAtEveryChange) {
    std::ostringstream said;
    auto previous = spdlog::default_logger();
    // The default logger is shared by the whole process, so the old one is kept and put back at
    // the end. The sink writes into the stream by reference, so the stream has to outlive it.
    spdlog::set_default_logger(
        std::make_shared<spdlog::logger>("said", std::make_shared<spdlog::sinks::ostream_sink_st>(said)));
    // A message ends with a line break, so counting breaks counts messages.
    auto lines = [&] {
        std::string t = said.str();
        return std::count(t.begin(), t.end(), '\n');
    };
    {
        // A folder that exists but takes no files, even from root.
        TempDir dir;
        SettingsStore s;
        EXPECT_FALSE(s.open("/proc/settings.json"));
        EXPECT_EQ(lines(), 1) << said.str();
        // The last pass has i = 19 and stores 19 % 2 = 1, the value read back below although no
        // write succeeded.
        for (int i = 0; i < 20; ++i) s.setInt("Volume", i % 2);
        EXPECT_EQ(lines(), 1) << "nothing more at each change";
        EXPECT_EQ(s.getInt("Volume"), 1);

        // Writes that start failing after a good start: one line, then quiet until they work.
        said.str("");
        std::filesystem::create_directory(dir.path / "gone");
        ASSERT_TRUE(s.open(dir.path / "gone" / "settings.json"));
        std::filesystem::remove_all(dir.path / "gone");
        for (int i = 0; i < 20; ++i) s.setInt("Volume", i);
        EXPECT_EQ(lines(), 1) << said.str();
        std::filesystem::create_directory(dir.path / "gone");
        // Earlier failures do not switch writing off: this change tries the file again and
        // succeeds now that the folder is back.
        s.setInt("Volume", 99);
        EXPECT_TRUE(s.lastWriteOk());
    }
    spdlog::set_default_logger(previous);
}

}  // namespace
}  // namespace boo
