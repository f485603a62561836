// The grown-up gate on the real menu: two digits in order and the tick, one try,
// then a growing wait that outlives the scene.

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "room/scene_leave.hpp"
#include "room/settings_keys.hpp"
#include "shell/grown_up_gate.hpp"
#include "shell_world.hpp"

using namespace boo;
using boo::test::ShellWorld;

namespace {

// Taps its way through the grown-up gate on the real MainMenu scene and checks three results:
// whether the gate is open, how long it stays shut, and which links the device was told to open.
// Menu loads the scene with the privacy box already accepted, so the rate button can be reached at
// once. Its helpers read the current answer from the gate, so no test depends on which question
// comes up. The wait is read through static calls because it belongs to the running game and not
// to one gate.
const std::string kStore = "market://details?id=com.boohouse.toyhouse";

struct Menu : ShellWorld {
    Menu() : ShellWorld(test::gameScenes(), test::testDataDir(), false, false) {
        // Both settings must be stored before loadNow; without the privacy one the menu starts
        // with its privacy box in front.
        settings().setInt(keys::Privacy, 1);
        settings().setInt(keys::IsFirstTime, 1);
        std::string err;
        EXPECT_TRUE(engine.loadNow("MainMenu", &err)) << err;
        frames();
    }
    // Needs a loaded scene with a gate in it, since the instance is dereferenced unchecked.
    GrownUpGate& gate() { return *GrownUpGate::instance().get(); }
    void key(char d) { tap("GrownUpGate/Panel/Card/Key" + std::string(1, d)); }
    void type(const std::string& digits) {
        for (char d : digits) key(d);
    }
    void enter() { tap("GrownUpGate/Panel/Card/Enter"); }
    std::string answer() { return std::to_string(gate().answer()); }
    // One more than the answer, so 42 gives 43. For 99 it steps down to 98, because 100 would need
    // a third key.
    std::string wrong() { return std::to_string(gate().answer() == 99 ? 98 : gate().answer() + 1); }
    const std::string& question() { return node("GrownUpGate/Panel/Card/Question")->getComponent<UiText>()->text; }
    // Key0 stands for the whole keypad, which is hidden while the gate shows a wait.
    bool keysShown() { return node("GrownUpGate/Panel/Card/Key0")->activeInHierarchy(); }
    /// Asks for the store page, as the menu's rate button does.
    void ask() { tap("Menu/Rate"); }
};

TEST(GrownUpGate, PassesOnlyTheTwoDigitsInOrderAndTheTick) {
    Menu m;
    m.ask();
    ASSERT_TRUE(m.gate().isOpen());
    // Digits alone never pass, but a wrong second digit ends the try at once, as the tests below
    // rely on.
    m.type(m.answer());
    EXPECT_TRUE(m.gate().isOpen()) << "the right digits still wait for the tick";
    EXPECT_TRUE(m.device().opened.empty());
    m.enter();
    EXPECT_FALSE(m.gate().isOpen());
    EXPECT_EQ(m.device().opened, std::vector<std::string>{kStore});
    EXPECT_FALSE(GrownUpGate::shut()) << "a right answer leaves no wait";
}

TEST(GrownUpGate, EveryWrongTryClosesItAndShutsIt) {
    // Each way of getting it wrong, on a fresh gate.
    const struct {
        const char* what;
        std::function<void(Menu&)> act;
    } cases[] = {
        {"a wrong answer", [](Menu& m) { m.type(m.wrong()); }},
        {"the digits swapped",
         [](Menu& m) {
             std::string a = m.answer();
             // Swapping 11 would type the right answer again. wrong() turns it into 12, which is
             // then typed as 21.
             if (a[0] == a[1]) a = m.wrong();  // 11, 22 …: nothing to swap
             m.type(std::string{a[1], a[0]});
         }},
        {"one key and the tick",
         [](Menu& m) {
             m.key(m.answer()[0]);
             m.enter();
         }},
        {"the tick alone", [](Menu& m) { m.enter(); }},
        {"a third digit",
         [](Menu& m) {
             m.type(m.answer());
             m.key('0');
         }},
        {"a tap beside the card after a digit",
         [](Menu& m) {
             // The digit matters: with none entered, the same tap on the shade is ignored, as the
             // next test shows.
             m.key(m.answer()[0]);
             m.tap("Menu/Privacy");
         }},
        {"a tap on the card between the keys",
         [](Menu& m) {
             UiScreenRect r = layoutOf(*m.node("GrownUpGate/Panel/Card/Question")).rect;
             // A point 4 units inside the question's left edge at half its height, so the tap hits
             // the card and no key.
             Vec2 at{r.x + 4, r.y + r.h / 2};
             m.press(at);
             m.release(at);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.ask();
        c.act(m);
        m.enter();  // a tick after the try changes nothing
        EXPECT_FALSE(m.gate().isOpen());
        EXPECT_TRUE(GrownUpGate::shut());
        // The tolerance covers the frames that the taps themselves use up.
        EXPECT_NEAR(GrownUpGate::secondsShut(), 10, 0.2f);
        EXPECT_TRUE(m.device().opened.empty());
        EXPECT_FALSE(GameManager::Instance().ForUI);
    }
}

TEST(GrownUpGate, TheCloseButtonAndTheShadeLeaveNoWait) {
    Menu m;
    m.ask();
    m.tap("Menu/Privacy");  // under the gate's shade: nothing at all
    EXPECT_TRUE(m.gate().isOpen());
    EXPECT_FALSE(m.node("Popups/PrivacyBox")->activeSelf());
    m.tap("GrownUpGate/Panel/Card/Close");
    EXPECT_FALSE(m.gate().isOpen());
    EXPECT_FALSE(GrownUpGate::shut());
}

TEST(GrownUpGate, WaitsTenThirtyThenSixtySecondsAndAsksAgainAfterwards) {
    Menu m;
    // The second 60 shows that the wait stops growing there.
    for (float wait : {10.0f, 30.0f, 60.0f, 60.0f}) {
        SCOPED_TRACE(wait);
        m.ask();
        ASSERT_TRUE(m.keysShown());
        m.type(m.wrong());
        EXPECT_NEAR(GrownUpGate::secondsShut(), wait, 0.2f);
        m.ask();
        EXPECT_TRUE(m.gate().isOpen()) << "asked while shut, it says how long";
        EXPECT_FALSE(m.keysShown());
        // A little of the wait has already passed, so a text that cut 9.9 down to 9 would fail
        // here.
        EXPECT_NE(m.question().find(std::to_string(static_cast<int>(wait))), std::string::npos) << m.question();
        m.key(m.answer()[0]);  // the keys are gone: the tap lands on the card and closes the wait
        EXPECT_FALSE(m.gate().isOpen());
        EXPECT_TRUE(m.device().opened.empty());
        m.seconds(wait - 1);
        m.ask();
        EXPECT_FALSE(m.keysShown()) << "still shut a second before the end";
        // The gate stays open across the end of the wait: for 10 seconds, 9 and then 1.2 have
        // passed.
        m.seconds(1.2f);
        EXPECT_TRUE(m.keysShown()) << "the wait ran out on screen: a question comes";
        // Closing does not count as a wrong try, so the next round meets the next step of the
        // waits.
        m.tap("GrownUpGate/Panel/Card/Close");
    }
    // A right answer ends the waits: the next wrong one waits ten seconds again.
    m.ask();
    m.type(m.answer());
    m.enter();
    EXPECT_EQ(m.device().opened, std::vector<std::string>{kStore});
    m.ask();
    m.type(m.wrong());
    EXPECT_NEAR(GrownUpGate::secondsShut(), 10, 0.2f);
}

TEST(GrownUpGate, TheWaitOutlivesTheSceneButNotTheGame) {
    {
        Menu m;
        m.ask();
        m.type(m.wrong());
        std::string err;
        ASSERT_TRUE(m.engine.loadNow("MiniGame1", &err)) << err;
        m.frames();
        EXPECT_TRUE(GrownUpGate::shut());
        // Ask reports true even while shut, because the gate still opens to show the wait.
        ASSERT_TRUE(GrownUpGate::Ask([] {}));
        EXPECT_FALSE(m.node("GrownUpGate/Panel/Card/Key0")->activeInHierarchy()) << "the game's gate waits too";
    }
    // The first Menu is gone by now; the wait lived as long as its engine.
    Menu fresh;
    EXPECT_FALSE(GrownUpGate::shut()) << "a new game starts with an open gate";
}

}  // namespace
