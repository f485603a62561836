// The grown-ups' corner of the settings panel: remembering the house on or off, and a
// new house, both only past the grown-up gate.

#include <gtest/gtest.h>

#include <filesystem>

#include "house/house_world.hpp"
#include "platform/ui/ui.hpp"
#include "room/settings_keys.hpp"
#include "shell/grown_up_gate.hpp"

namespace boo::test {
namespace {

// Drives the settings panel by taps and checks what the grown-ups' corner shows and what it
// changes. Menu wraps a HouseWorld with steps that build on each other: load the menu scene, open
// the panel, tap GrownUps, answer the gate, and then the rows under kSection can be tapped.
// Results are read from the scene's nodes and also from the settings, the house and the save file
// behind them.
constexpr const char* kCard = "SettingsPopup/Panel/Card/";
constexpr const char* kSection = "SettingsPopup/Panel/Card/GrownUpSection/";

struct Menu : HouseWorld {
    explicit Menu(const std::filesystem::path& data) : HouseWorld(data) {
        // Stored in the constructor, so both settings are in place before a test loads its first
        // scene.
        settings().setInt(keys::Privacy, 1);
        settings().setInt(keys::IsFirstTime, 1);
    }
    void openMenu() {
        load("MainMenu");
        frames();
    }
    void openPanel() { tap("SettingsPopup/SettingButton"); }
    GrownUpGate& gate() { return *GrownUpGate::instance().get(); }
    void passGate() {
        // The digits go in from the left and Enter follows: an answer of 42 taps Key4, Key2,
        // Enter. A failed ASSERT here leaves this helper, not the test that called it.
        ASSERT_TRUE(gate().isOpen());
        for (char d : std::to_string(gate().answer())) tap("GrownUpGate/Panel/Card/Key" + std::string(1, d));
        tap("GrownUpGate/Panel/Card/Enter");
    }
    // A path that finds no node counts as not shown, as does a node under a parent that is
    // switched off.
    bool shown(const std::string& path) {
        SceneNode* n = node(path);
        return n && n->activeInHierarchy();
    }
    bool sectionShown() { return shown(std::string(kCard) + "GrownUpSection"); }
    bool childRowsShown() {
        return shown(std::string(kCard) + "SoundRow") && shown(std::string(kCard) + "MusicRow") &&
               shown(std::string(kCard) + "VibrationRow");
    }
    float rememberKnobX() { return node(std::string(kSection) + "RememberRow/Switch/Knob")->localPosition().x; }
};

// Where the kitchen glass of the recorded session starts.
constexpr const char* kOnTheBookshelf = "Room/ToyRoom/Bookshelf/Shelf2/Point1/Glass1";

TEST(HouseSettings, TheGrownUpsCornerOpensOnlyPastTheGate) {
    Menu m(testDataDir());
    m.openMenu();
    m.openPanel();
    ASSERT_TRUE(m.shown("SettingsPopup/Panel"));
    EXPECT_TRUE(m.childRowsShown());
    EXPECT_FALSE(m.sectionShown());
    m.tap(std::string(kCard) + "GrownUps");
    ASSERT_TRUE(m.gate().isOpen());
    EXPECT_FALSE(m.sectionShown()) << "nothing of the corner before the answer";
    // A wrong answer keeps it shut.
    m.tap("GrownUpGate/Panel/Card/Key" + std::to_string((m.gate().answer() / 10 + 1) % 10));
    // One digit has been typed, the tens digit of the answer plus one, wrapped to stay on the keys
    // 0 to 9: for 42 that is 5, for 95 it is 0. One digit cannot match a two-digit answer.
    m.tap("GrownUpGate/Panel/Card/Enter");
    EXPECT_FALSE(m.gate().isOpen());
    EXPECT_FALSE(m.sectionShown());
}

TEST(HouseSettings, RememberTheHouseSwitchesOffAndOnAndTheKnobFollows) {
    auto data = testDataDir();
    Menu m(data);
    m.openMenu();
    m.openPanel();
    m.tap(std::string(kCard) + "GrownUps");
    m.passGate();
    ASSERT_TRUE(m.sectionShown());
    EXPECT_FALSE(m.childRowsShown()) << "the corner takes the child rows' place";
    EXPECT_TRUE(m.house().enabled()) << "on by default";
    float onX = m.rememberKnobX();
    m.tap(std::string(kSection) + "RememberRow/Switch");
    // The fallback is the opposite of the expected value, here and after the second tap, so a
    // setting that was never written fails the check.
    EXPECT_EQ(m.settings().getInt(HouseSave::kSettingKey, 1), 0);
    EXPECT_FALSE(m.house().enabled());
    EXPECT_NE(m.rememberKnobX(), onX);
    m.tap(std::string(kSection) + "RememberRow/Switch");
    EXPECT_EQ(m.settings().getInt(HouseSave::kSettingKey, 0), 1);
    EXPECT_TRUE(m.house().enabled());
    EXPECT_EQ(m.rememberKnobX(), onX);
    // Closed and opened again, the panel is the children's once more.
    m.tap(std::string(kCard) + "Close");
    m.openPanel();
    EXPECT_TRUE(m.childRowsShown());
    EXPECT_FALSE(m.sectionShown());
}

TEST(HouseSettings, StoredOffTheSwitchOpensOffInANewScene) {
    Menu m(testDataDir());
    // Stored before the menu loads, so the switch has to pick the value up by itself. One tap must
    // then turn remembering on.
    m.settings().setInt(HouseSave::kSettingKey, 0);
    m.openMenu();
    m.openPanel();
    m.tap(std::string(kCard) + "GrownUps");
    m.passGate();
    float offX = m.rememberKnobX();
    m.tap(std::string(kSection) + "RememberRow/Switch");
    EXPECT_TRUE(m.house().enabled());
    EXPECT_NE(m.rememberKnobX(), offX);
}

TEST(HouseSettings, NewHouseForgetsTheRoomsOnce) {
    auto data = testDataDir();
    Menu m(data);
    m.load("ToyandKitchenScene");
    m.play("glass_to_bookshelf.txt");
    ASSERT_EQ(m.pathOf("Glass1"), kOnTheBookshelf);
    m.openMenu();
    // Without a save on disk at this point, finding none after the NewHouse tap would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(data / HouseSave::kFileName));
    m.openPanel();
    m.tap(std::string(kCard) + "GrownUps");
    m.passGate();
    m.tap(std::string(kSection) + "NewHouse");
    EXPECT_FALSE(std::filesystem::exists(data / HouseSave::kFileName));
    EXPECT_EQ(m.node(std::string(kSection) + "NewHouse/Label")->getComponent<UiText>()->text, "A new house is ready");
    EXPECT_FALSE(m.node(std::string(kSection) + "NewHouse")->getComponent<UiButton>()->interactable);
    m.load("ToyandKitchenScene");
    EXPECT_NE(m.pathOf("Glass1"), kOnTheBookshelf);
}

TEST(HouseSettings, ARoomWithoutAGateOffersNoGrownUpsCorner) {
    Menu m(testDataDir());
    m.load("HallScene");
    m.frames();
    ASSERT_TRUE(m.node(std::string(kCard) + "GrownUps"));
    // The panel is not opened here, so shown() could be false because of a parent; activeSelf
    // reads the node's own flag.
    EXPECT_FALSE(m.node(std::string(kCard) + "GrownUps")->activeSelf());
}

}  // namespace
}  // namespace boo::test
