// A child dressing the hall's characters: clothes taken from the wardrobe's
// shelves and rail, dropped on Vlad and Wanda, hung on the coat hooks, laid on the
// shelves, thrown at the wall; and the faults a careless drop used to leave.

#include "characters/character_manager.hpp"
#include "clothes/hall.hpp"
#include "objects/placing_object_data.hpp"

using namespace boo;
using test::Hall;

namespace {

// The tests count on this item holding variant 1 at the start, and the striped dress below variant
// 2.
constexpr const char* kPumpkin = "Room/Wardrobe/DressShelf/Point0/DressPumpkin";
constexpr const char* kStripes = "Room/Wardrobe/DressShelf/Point1/DressStripes";
constexpr const char* kBats = "Room/Wardrobe/Rail/Point2/DressBats";
constexpr const char* kFrogs = "Room/Wardrobe/ShoeShelf/Point2/ShoesFrogs";
// The height at which a garment's node comes to rest after a fall, not the height of its lower
// edge.
constexpr float kFloorBack = -3.2f;

TEST(HallClothes, AFoldedDressUnfoldsInTheFingerAndItsBoxFollows) {
    Hall h;
    SceneNode& d = h.at(kPumpkin);
    EXPECT_EQ(Hall::look(d), Hall::foldedLook(d)) << "lies folded on the shelf";
    EXPECT_TRUE(Hall::boxFitsLook(d));
    // Taken before the press, because the box is rebuilt once the dress unfolds.
    float foldedHeight = d.getComponent<CollisionShape>()->worldBounds().size().y;
    h.press(h.px(d.position() + Hall::grip(d)));
    ASSERT_EQ(ItemMover::selectedItem().get(), &d);
    EXPECT_EQ(Hall::look(d), Hall::unfoldedLook(d)) << "unfolds when picked up";
    EXPECT_TRUE(Hall::boxFitsLook(d)) << "the box is rebuilt to the unfolded look";
    EXPECT_GT(d.getComponent<CollisionShape>()->worldBounds().size().y, foldedHeight * 1.5f);
    // Ends the press and gives the dress time to settle, so the test does not finish with an item
    // in the finger.
    h.release(h.px(d.position()));
    h.seconds(0.7f);
}

// The drop is a swap: her number becomes the item's and the item's becomes hers, so no variant is
// lost or doubled. The item then falls, showing the folded picture of what she wore.
TEST(HallClothes, ADressDroppedOnWandaDressesHerAndHerOldDressFallsFoldedToTheFloor) {
    Hall h;
    SceneNode& d = h.at(kPumpkin);
    CharacterManager& w = Hall::cm(h.wanda());
    int before = w.currentDressNumber;
    int shoesBefore = w.currentShoesNumber;
    // She must wear some dress, and not variant 1 already, or the swap would have nothing to show.
    ASSERT_GE(before, 0);
    ASSERT_NE(before, 1);
    h.carryCloth(d, h.chest(h.wanda()));
    EXPECT_EQ(w.currentDressNumber, 1) << "she wears the pumpkin dress";
    EXPECT_EQ(Hall::shownIndex(w.arrayOfDress), 1) << "exactly that dress shows";
    EXPECT_EQ(w.currentShoesNumber, shoesBefore) << "a dress leaves the shoes alone";
    EXPECT_EQ(Hall::cloth(d).currentIndexHolding, before) << "the item holds what she wore";
    EXPECT_EQ(Hall::look(d), Hall::foldedLook(d)) << "folded";
    EXPECT_TRUE(Hall::boxFitsLook(d));
    EXPECT_NEAR(d.position().y, kFloorBack, 1e-3) << "fell to the floor below";
    Bounds her = h.wanda().getComponent<CollisionShape>()->worldBounds();
    Bounds it = d.getComponent<SpriteView>()->bounds();
    // The two are clear of each other when one ends before the other begins. If she spans x 2 to
    // 4, a dress from 0.5 to 1.5 passes, while one from 3 to 5 fails both halves.
    EXPECT_TRUE(it.max().x < her.min().x || it.min().x > her.max().x) << "beside her, where it can be seen";
    EXPECT_TRUE(h.onLayer(d, "Default"));
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(HallClothes, ShoesChangeOnlyShoesAndTwoItemsInTurnLeaveTheSecondOnHer) {
    Hall h;
    CharacterManager& w = Hall::cm(h.wanda());
    int dressBefore = w.currentDressNumber;
    int shoesBefore = w.currentShoesNumber;
    ASSERT_NE(shoesBefore, 2);
    SceneNode& frogs = h.at(kFrogs);
    h.carryCloth(frogs, h.chest(h.wanda()));
    EXPECT_EQ(w.currentShoesNumber, 2);
    // shownIndex gives -1 when nothing in the row shows and -2 when two do, so equality also
    // proves that no second pair was left visible.
    EXPECT_EQ(Hall::shownIndex(w.def().arrayOfShoes), 2);
    EXPECT_EQ(w.currentDressNumber, dressBefore);
    EXPECT_EQ(Hall::shownIndex(w.arrayOfDress), dressBefore);
    EXPECT_EQ(Hall::cloth(frogs).currentIndexHolding, shoesBefore);

    SceneNode& first = h.at(kPumpkin);
    SceneNode& second = h.at(kStripes);
    // Two swaps in a row, with D for her first dress: the pumpkin item gives her 1 and takes D,
    // then the striped item gives her 2 and takes 1. The first item must still hold D, as the
    // second swap does not touch it.
    h.carryCloth(first, h.chest(h.wanda()));
    ASSERT_EQ(w.currentDressNumber, 1);
    h.carryCloth(second, h.chest(h.wanda()));
    EXPECT_EQ(w.currentDressNumber, 2) << "she wears the second item's dress";
    EXPECT_EQ(Hall::shownIndex(w.arrayOfDress), 2);
    EXPECT_EQ(Hall::cloth(second).currentIndexHolding, 1) << "the second item holds the first's dress";
    EXPECT_EQ(Hall::cloth(first).currentIndexHolding, dressBefore);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// One dress makes the whole round from rail to hook to shelf to floor, so each stop also checks
// that the look left by the one before is replaced or kept as the new place asks.
TEST(HallClothes, OnAHookItHangsUnfoldedOnAShelfItFoldsOverTheBareWallItFallsFolded) {
    Hall h;
    SceneNode& bats = h.at(kBats);
    EXPECT_EQ(Hall::look(bats), Hall::unfoldedLook(bats)) << "hangs unfolded on the rail";
    SceneNode& hook = h.at("Room/CoatHooks/Point1");
    h.carryCloth(bats, hook.position());
    EXPECT_EQ(bats.parent(), &hook);
    EXPECT_EQ(Hall::look(bats), Hall::unfoldedLook(bats)) << "a hook is no folded area";
    EXPECT_NEAR(bats.position().x, hook.position().x, 1e-3);
    EXPECT_FALSE(ItemMover::pressLock().held());

    SceneNode& free = h.at("Room/Wardrobe/DressShelf/Point4");
    // Let go slightly above the point, so the dress has to settle on the shelf's place by itself.
    h.carryCloth(bats, free.position() + Vec3{0, 0.1f, 0});
    EXPECT_EQ(bats.parent(), &free);
    EXPECT_EQ(Hall::look(bats), Hall::foldedLook(bats)) << "the shelf is a folded area";
    EXPECT_TRUE(Hall::boxFitsLook(bats)) << "and the box is rebuilt to the folded look";
    EXPECT_TRUE(h.onLayer(bats, "Default"));

    h.carryCloth(bats, {-8.0f, 1.5f, 0});  // the wall above the mirror
    EXPECT_NEAR(bats.position().y, kFloorBack, 1e-3) << "falls to the floor";
    EXPECT_EQ(Hall::look(bats), Hall::foldedLook(bats));
    EXPECT_FALSE(Hall::cloth(bats).ChildOfPAO);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

TEST(HallClothes, ACharacterInTheBarIsNotDressed) {
    Hall h;
    // The bar is opened before its child is fetched and measured, since the drop point is worked
    // out from where Boo stands then.
    h.openBar();
    SceneNode& boo = h.kid(0);
    CharacterManager& c = Hall::cm(boo);
    ASSERT_TRUE(c.isInCharacterBar);
    int before = c.currentDressNumber;
    SceneNode& d = h.at(kPumpkin);
    // The offset grows and shrinks with Boo: at a scale of 0.5 the point lies 0.4 above the feet
    // instead of 0.8, still on the same part of the body.
    Vec3 onBoo = boo.position() + Vec3{0, 0.8f, 0} * boo.lossyScale().y;
    // Without this check a drop that missed Boo would pass too, as a miss changes no clothes
    // either.
    ASSERT_TRUE(boo.getComponent<CollisionShape>()->containsPoint(onBoo.xy())) << "the drop lands on Boo";
    h.carryCloth(d, onBoo);
    EXPECT_EQ(c.currentDressNumber, before);
    EXPECT_EQ(Hall::shownIndex(c.arrayOfDress), before);
    EXPECT_EQ(Hall::cloth(d).currentIndexHolding, 1);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// Variants a character does not have, on either side of the swap, are passed over.
TEST(HallClothes, ADressNobodyCanSwapIsPassedOver) {
    // In turn: she wears nothing, the item holds a variant beyond her row, and she wears a number
    // beyond it. The last two would index outside the row if the swap went ahead.
    struct Case {
        int worn, holding;
    } cases[] = {{-1, 1}, {0, 9}, {99, 1}};
    for (const Case& k : cases) {
        // A new hall for each case, so the numbers forced in by one do not reach the next.
        Hall h;
        CharacterManager& w = Hall::cm(h.wanda());
        SceneNode& d = h.at(kPumpkin);
        // Writing the number does not switch any dress node, so the row still shows her real
        // dress. That is why the visible state is recorded here and compared node by node, not
        // through shownIndex against the number.
        w.currentDressNumber = k.worn;
        Hall::cloth(d).currentIndexHolding = k.holding;
        std::vector<bool> shown;
        for (auto& n : w.arrayOfDress) shown.push_back(n->activeSelf());
        h.carryCloth(d, h.chest(h.wanda()));
        EXPECT_EQ(w.currentDressNumber, k.worn) << k.worn << "/" << k.holding;
        EXPECT_EQ(Hall::cloth(d).currentIndexHolding, k.holding);
        for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(w.arrayOfDress[i]->activeSelf(), shown[i]);
        EXPECT_FALSE(ItemMover::pressLock().held()) << "the room can still be played";
    }
}

TEST(HallClothes, DressedWithNoFloorBelowTheItemGoesHomeAndTheRoomStaysPlayable) {
    Hall h;
    // Both floors are switched off, because either one could catch the falling dress.
    h.at("Room/FloorBack").setActive(false);
    h.at("Room/FloorFront").setActive(false);
    SceneNode& d = h.at(kPumpkin);
    SceneNode& home = h.at("Room/Wardrobe/DressShelf/Point0");
    CharacterManager& w = Hall::cm(h.wanda());
    int before = w.currentDressNumber;
    h.carryCloth(d, h.chest(h.wanda()));
    // The swap stands although the fall fails: she keeps variant 1, and the item goes home with
    // her old dress and is not given its own back.
    EXPECT_EQ(w.currentDressNumber, 1);
    EXPECT_FALSE(ItemMover::pressLock().held()) << "nothing was left holding the press lock";
    EXPECT_EQ(d.parent(), &home) << "back on its shelf";
    EXPECT_EQ(Hall::cloth(d).currentIndexHolding, before);
    EXPECT_EQ(Hall::look(d), Hall::foldedLook(d)) << "folded, in the variant it now holds";
    EXPECT_TRUE(Hall::boxFitsLook(d));
    // And the next item can be picked up.
    SceneNode& s = h.at(kStripes);
    // A second pick-up proves the lock is free in play; were it still held by the first dress,
    // this press would select nothing.
    h.press(h.px(s.position() + Hall::grip(s)));
    EXPECT_EQ(ItemMover::selectedItem().get(), &s);
    h.release(h.px(s.position()));
    h.seconds(0.7f);
}

TEST(HallClothes, AnAreaThatSendsThingsHomeShrinksTheItemAndPutsItBackWhole) {
    Hall h;
    // The flag sits on the hooks' parent and rules the drop on Point1 beneath it.
    h.at("Room/CoatHooks").getComponent<PlacingObjectData>()->isTouchedObjectReset = true;
    SceneNode& d = h.at(kPumpkin);
    // Kept from before the carry, since the item shrinks on its way home and must end at its full
    // size, not at a scale caught halfway.
    Vec3 scale = d.localScale();
    h.carryCloth(d, h.at("Room/CoatHooks/Point1").position());
    // Time beyond what the carry plays, for the shrinking and the return to finish before the
    // checks.
    h.seconds(0.5f);
    EXPECT_EQ(d.parent(), &h.at("Room/Wardrobe/DressShelf/Point0"));
    EXPECT_NEAR(d.localScale().x, scale.x, 1e-3);
    EXPECT_EQ(Hall::look(d), Hall::foldedLook(d));
    EXPECT_TRUE(Hall::cloth(d).ChildOfPAO);
    EXPECT_FALSE(ItemMover::pressLock().held());
}

// The look after a reset depends on where the garment started, not on how it looked last: the rail
// dress goes from folded to unfolded, the shelf dress from unfolded to folded.
TEST(HallClothes, AResetPutsAHangingDressBackUnfoldedAndAShelfDressBackFolded) {
    Hall h;
    SceneNode& bats = h.at(kBats);
    h.carryCloth(bats, {-8.0f, 1.5f, 0});
    ASSERT_EQ(Hall::look(bats), Hall::foldedLook(bats));
    // No frame is played between this call and the checks, so parent, look and box must all be
    // right when ResetMe returns.
    Hall::cloth(bats).ResetMe();
    EXPECT_EQ(bats.parent(), &h.at("Room/Wardrobe/Rail/Point2"));
    EXPECT_EQ(Hall::look(bats), Hall::unfoldedLook(bats)) << "it started on a hanger";
    EXPECT_TRUE(Hall::boxFitsLook(bats));

    SceneNode& d = h.at(kPumpkin);
    // This reset comes while the dress is still in the finger, so it has to undo the unfolding
    // done by the pick-up. The release follows after the checks.
    h.press(h.px(d.position() + Hall::grip(d)));
    ASSERT_EQ(Hall::look(d), Hall::unfoldedLook(d));
    // A number other than the starting 1 shows that the folded picture is chosen by what the item
    // holds now and not by what it held at the start.
    Hall::cloth(d).currentIndexHolding = 4;  // as if it had been swapped meanwhile
    Hall::cloth(d).ResetMe();
    EXPECT_EQ(Hall::look(d), Hall::cloth(d).def().foldedTextures[4]) << "the variant it holds, folded";
    EXPECT_TRUE(Hall::boxFitsLook(d));
    h.release(h.px(d.position()));
    h.seconds(0.7f);
}

TEST(HallClothes, SentToTheGroundByAnEventItFallsFoldedToTheNearestFloor) {
    Hall h;
    SceneNode& bats = h.at(kBats);
    // Called straight on a dress hanging on the rail, with no press before it, so the fall and the
    // folding must work without a finger having picked it up.
    Hall::cloth(bats).GoToGround();
    h.seconds(0.6f);
    EXPECT_NEAR(bats.position().y, kFloorBack, 1e-3);
    EXPECT_EQ(Hall::look(bats), Hall::foldedLook(bats));
    EXPECT_TRUE(Hall::boxFitsLook(bats));
}

}  // namespace
