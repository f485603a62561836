// The hall's wardrobe as a child uses it: the arrows step each mannequin through
// its outfits, the four buttons lead out through the loading menu, one at a time.

#include "characters/maniquen_working_clothes.hpp"
#include "clothes/hall.hpp"
#include "room/scene_leave.hpp"
#include "shell/loading_menu_scene.hpp"

using namespace boo;
using test::Hall;

namespace {

// The tests tap the hall's arrows and buttons by node path, then read the outcome from the
// wardrobe component, the arrow colours, the sounds started and the running scene. Arrows are
// world nodes reached through the camera, while buttons are canvas controls reached through their
// layout rectangle. Within a test the taps build on each other, so each expected value depends on
// all the taps before it.
ManiquenWorkingClothes& wardrobe(Hall& h) { return *h.at("Room/Wardrobe").getComponent<ManiquenWorkingClothes>(); }

// Counts exact clip names since the last clearCalls(), so a caller that wants the clicks of one
// tap must clear first.
int heardTimes(Hall& h, std::string_view clip) {
    auto s = h.audio().started();
    return static_cast<int>(std::count(s.begin(), s.end(), clip));
}

// The pixel is worked out once and used for both press and release, so the finger does not travel
// in between.
void tapAt(Hall& h, std::string_view node) {
    Vec2 p = h.px(h.at(node).position());
    h.press(p);
    h.release(p);
}

TEST(Wardrobe, EachArrowTapStepsOneOutfitFromTheOneShownAndStopsAtTheEnd) {
    Hall h;
    ManiquenWorkingClothes& w = wardrobe(h);
    EXPECT_EQ(w.DressCounter, 2) << "counts from the dress the hall shows";
    EXPECT_EQ(w.ShoesCounter, 2);
    EXPECT_EQ(w.DressCounter1, 4);
    EXPECT_EQ(w.ShoesCounter1, 1);
    // From dress 2 and shoes 2 of 7 and 5: five taps right.
    int dress[] = {3, 4, 5, 6, 6};
    // The two rows stop separately: the second tap brings the shoes to their last index, 4, while
    // the dresses go on to 6 at the fourth. The fifth tap moves neither.
    int shoes[] = {3, 4, 4, 4, 4};
    for (int i = 0; i < 5; ++i) {
        h.audio().clearCalls();
        tapAt(h, "Room/Wardrobe/KidArrowRight");
        EXPECT_EQ(heardTimes(h, "sounds/normal_button"), 1) << "tap " << i;
        EXPECT_EQ(Hall::shownIndex(w.allManequinKIdsDress), dress[i]) << "tap " << i;
        EXPECT_EQ(Hall::shownIndex(w.allManequinKIdsShoes), shoes[i]) << "tap " << i;
        // The counter is compared as well as the shown outfit, since a counter running past the
        // end would only show itself on the way back.
        EXPECT_EQ(w.DressCounter, dress[i]);
    }
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentDress), 4) << "the other mannequin stays";

    tapAt(h, "Room/Wardrobe/ParentArrowLeft");
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentDress), 3);
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentShoes), 0);
    tapAt(h, "Room/Wardrobe/ParentArrowLeft");
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentDress), 2);
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentShoes), 0) << "no wrap-around";
    // A step lost at the end of a row is not made up: the parent goes from dress 4, shoes 1 to 3
    // and 0, then 2 and 0, and one tap right gives 3 and 1, where dress 3 had shoes 0 before.
    tapAt(h, "Room/Wardrobe/ParentArrowRight");
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentDress), 3);
    EXPECT_EQ(Hall::shownIndex(w.allManequinParentShoes), 1);
    // One tap back from dress 6 and shoes 4 gives 5 and 3 at once, so the taps made beyond the end
    // were not stored up.
    tapAt(h, "Room/Wardrobe/KidArrowLeft");
    EXPECT_EQ(Hall::shownIndex(w.allManequinKIdsDress), 5);
    EXPECT_EQ(Hall::shownIndex(w.allManequinKIdsShoes), 3);
    EXPECT_NEAR(Camera::main()->node().position().x, 0, 1e-4) << "tapping arrows does not pan the hall";
    EXPECT_FALSE(CameraController::stop());
}

// Only white and the spent colour are accepted; any other tint fails the test instead of passing
// for an arrow that still works.
bool spent(Hall& h, std::string_view arrow) {
    Color c = h.at(arrow).getComponent<SpriteView>()->color;
    EXPECT_TRUE((c == Color{1, 1, 1, 1}) || (c == ManiquenWorkingClothes::kSpentArrow)) << arrow;
    return c == ManiquenWorkingClothes::kSpentArrow;
}

TEST(Wardrobe, AnArrowGreysOutWhenNeitherOfItsRowsHasMoreThatWay) {
    Hall h;
    const char* arrows[] = {"Room/Wardrobe/KidArrowLeft", "Room/Wardrobe/KidArrowRight",
                            "Room/Wardrobe/ParentArrowLeft", "Room/Wardrobe/ParentArrowRight"};
    struct Step {
        const char* tap;
        bool spent[4];  // kid left, kid right, parent left, parent right, after the tap
        const char* why;
    };
    // The kid starts at dress 2 of 7 and shoes 2 of 5, the parent at dress 4 and shoes 1.
    const Step steps[] = {
        {nullptr, {false, false, false, false}, "both mannequins start mid-row"},
        {"KidArrowRight", {false, false, false, false}, "dress 3, shoes 3"},
        {"KidArrowRight", {false, false, false, false}, "dress 4, shoes at their end"},
        {"KidArrowRight", {false, false, false, false}, "the dresses still go on"},
        {"KidArrowRight", {false, true, false, false}, "dress 6 and shoes 4: nothing more to the right"},
        {"KidArrowRight", {false, true, false, false}, "a tap on a spent arrow changes nothing"},
        {"KidArrowLeft", {false, false, false, false}, "one back, and the right arrow wakes"},
        {"ParentArrowLeft", {false, false, false, false}, "parent dress 3, shoes 0"},
        {"ParentArrowLeft", {false, false, false, false}, "dress 2"},
        {"ParentArrowLeft", {false, false, false, false}, "dress 1"},
        {"ParentArrowLeft", {false, false, true, false}, "dress 0 and shoes 0"},
        {"ParentArrowRight", {false, false, false, false}, "and forward again"},
    };
    // All steps share one hall, so their order matters. The first has no tap and checks the
    // starting state.
    for (const Step& s : steps) {
        if (s.tap) {
            h.audio().clearCalls();
            tapAt(h, std::string("Room/Wardrobe/") + s.tap);
            EXPECT_EQ(heardTimes(h, "sounds/normal_button"), 1) << s.why << ": every tap still clicks";
        }
        // All four arrows are checked after every tap, so a change to the wrong mannequin's arrows
        // is caught too. Parent left, for example, stays white at dress 3, 2 and 1 although the
        // shoes are already at 0, and greys only at dress 0.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(spent(h, arrows[i]), s.spent[i]) << s.why << ": " << arrows[i];
    }
}

void tapButton(Hall& h, std::string_view name) {
    UiScreenRect r = layoutOf(h.at(std::string("Canvas/") + std::string(name))).rect;
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    h.press(c);
    h.release(c);
}

TEST(Wardrobe, EachButtonLeadsToItsSceneThroughTheLoadingMenuOneAtATime) {
    struct Case {
        const char* button;
        const char* scene;
        const char* second;
    } cases[] = {{"OutdoorButton", "HouseOutDoor", "ToyButton"},
                 {"PlayGroundButton", "PlayGroundScene", "MiniGameButton"},
                 {"ToyButton", "ToyandKitchenScene", "OutdoorButton"},
                 {"MiniGameButton", "MiniGame1", "PlayGroundButton"}};
    for (const Case& c : cases) {
        // Each case ends in another scene, so the next one needs a hall of its own.
        Hall h;
        h.audio().clearCalls();
        tapButton(h, c.button);
        EXPECT_EQ(heardTimes(h, "sounds/normal_button"), 1) << c.button;
        // A few frames pass so that the second press arrives as a separate touch, while the hall
        // is still running.
        h.frames(3);
        tapButton(h, c.second);  // a second press while the first waits
        h.seconds(0.6f);
        EXPECT_EQ(h.engine.activeScene().name(), "LoadingMenu") << c.button;
        // For the first case this must be HouseOutDoor; ToyandKitchenScene would mean that the
        // later press had replaced the target.
        EXPECT_EQ(LoadingMenuScene::sceneName(), c.scene) << "the first press decides";
        // The calls have not been cleared since before the first press, so a count of one covers
        // both presses.
        EXPECT_EQ(heardTimes(h, "sounds/normal_button"), 1) << "the second press did nothing";
    }
}

}  // namespace
