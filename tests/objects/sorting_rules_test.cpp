// Layering: whole objects moved up and down the order scale, the floor rule, and
// which object a finger takes.

#include <gtest/gtest.h>

#include "rooms.hpp"

using namespace boo;
using test::Sandbox;

namespace {

// Stands in for a character: it tells the floor rule whether it is in the bar.
class BarCharacter : public Interactable {
public:
    bool inBar = true;
    bool isCharacter() const override { return true; }
    bool inCharacterBar() const override { return inBar; }
};

std::vector<int> orders(SceneNode& n) {
    std::vector<int> out;
    for (auto& [layer, o] : Sandbox::layering(n)) out.push_back(o);
    return out;
}

TEST(SortingRules, AnObjectMovesAsAWholeAndKeepsItsInnerDistances) {
    Sandbox r;
    PlacingObjectData& shelf = r.area("Shelf", {0, 1, 0}, {3, 0.6f}, {{0, 0, 0}});
    SceneNode& shelfPicture = r.room->createChild("ShelfPicture");
    auto& ref = shelfPicture.addComponent<SpriteView>();
    ref.sortingOrder = 10;
    shelf.objectForReference_SP = &ref;
    Interactable& toy = r.toy("Toy", {-6, -3, 0}, {0.6f, 0.6f}, {3, 5});
    r.accepts(toy, {&shelf});
    r.begin();
    EXPECT_EQ(toy.GetLowesetSortingOrder(), 3);
    EXPECT_EQ(toy.GetHighestSortingOrder(), 5);

    r.drop(toy.node(), {0, 1, 0});
    EXPECT_EQ(r.layering(toy.node()), r.onDefault({11, 13})) << "body 3 and eyes 5 above a reference at 10";

    ref.sortingOrder = 20;  // the reference moved at run time: the next drop follows it
    r.drop(toy.node(), {0.1f, 1, 0});
    EXPECT_EQ(r.layering(toy.node()), r.onDefault({21, 23}));

    toy.ChangeMySortingOrderAccordingToGround(-4, "Foreground");
    EXPECT_EQ(r.layering(toy.node()),
              (std::vector<std::pair<std::string, int>>{{"Foreground", -4}, {"Foreground", -2}}));

    r.pressAt(toy.node().position());
    toy.ChangeMySortingOrderAccordingToPlace(50);
    EXPECT_EQ(orders(toy.node()), (std::vector<int>{-4, -2})) << "the held object is left alone";
    EXPECT_EQ(r.layering(toy.node())[0].first, "Drag_Layer");
}

// Three touching toys at y -1, -2 and -3, each a body at 0 and eyes at 2.
struct Stack : Sandbox {
    Interactable& a = toy("A", {0, -1, 0}, {1, 1.2f}, {0, 2});
    Interactable& b = toy("B", {0.3f, -2, 0}, {1, 1.2f}, {0, 2});
    Interactable& c = toy("C", {0.6f, -3, 0}, {1, 1.2f}, {0, 2});
};

TEST(FloorRule, TouchingToysAreDrawnBackToFrontWithoutSharingAnOrder) {
    Stack r;
    r.begin();
    r.b.ChangeMySortingOrderAccordingToWorld();  // from any of them: the whole group
    EXPECT_EQ(r.layering(r.a.node()), r.onDefault({0, 2}));
    EXPECT_EQ(r.layering(r.b.node()), r.onDefault({3, 5}));
    EXPECT_EQ(r.layering(r.c.node()), r.onDefault({6, 8})) << "the lowest is drawn in front";
}

TEST(FloorRule, TheScenesMinimumIsWhereTheRearmostStarts) {
    Stack r;
    test::tune(*r.hub->getComponent<MainScript>()).minimumSortingOrderForScene = 40;
    r.begin();
    r.c.ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(orders(r.a.node()), (std::vector<int>{40, 42}));
    EXPECT_EQ(orders(r.c.node()), (std::vector<int>{46, 48}));
}

TEST(FloorRule, WhoJoinsTheGroupAndWhoIsLayered) {
    struct Case {
        const char* what;
        bool inBar;    // the character touching C stands in the bar
        bool onShelf;  // the toy touching C lies in an area
        bool expectCharacterLayered;
        bool expectShelfToyLayered;
        bool expectBeyondShelfLayered;  // a toy that touches only the shelf toy
    } cases[] = {
        {"a character in the bar and a toy in an area", true, true, false, false, false},
        {"a character standing in the room and a free toy", false, false, true, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Stack r;
        SceneNode& cn = r.room->createChild("Kid");
        cn.setTag("Character");
        cn.setPosition({0, -3.4f, 0});
        cn.addComponent<SpriteView>().sortingOrder = 90;
        cn.addComponent<CollisionShape>().size = {1, 1};
        auto& kid = cn.addComponent<BarCharacter>();
        kid.inBar = k.inBar;
        PlacingObjectData& side = r.area("Side", {1.5f, -3, 0}, {0.4f, 0.4f}, {{0, 0, 0}});
        Interactable& lying =
            k.onShelf ? r.toyOn("Lying", side, 0, {1, 1}, {90}) : r.toy("Lying", {1.5f, -3, 0}, {1, 1}, {90});
        Interactable& beyond = r.toy("Beyond", {2.4f, -3, 0}, {1, 1}, {90});
        r.begin();
        r.a.ChangeMySortingOrderAccordingToWorld();
        EXPECT_EQ(orders(r.c.node()), (std::vector<int>{6, 8}));
        EXPECT_EQ(orders(cn)[0] != 90, k.expectCharacterLayered);
        EXPECT_EQ(orders(lying.node())[0] != 90, k.expectShelfToyLayered);
        EXPECT_EQ(orders(beyond.node())[0] != 90, k.expectBeyondShelfLayered);
    }
}

TEST(FloorRule, WhatStandsStraightAboveJoinsAndTheHeldObjectNeverDoes) {
    Stack r;
    Interactable& lamp = r.toy("Lamp", {0, 3, 0}, {0.5f, 0.5f}, {70});  // not touching: right above A
    Interactable& held = r.toy("Held", {-0.6f, -2, 0}, {1, 1}, {70});   // touches A and B
    r.begin();
    r.pressAt(held.node().position());
    ASSERT_EQ(ItemMover::selectedItem().get(), &held.node());
    r.a.ChangeMySortingOrderAccordingToWorld();
    EXPECT_EQ(orders(lamp.node()), std::vector<int>{0}) << "the highest: first in line";
    EXPECT_EQ(orders(r.a.node()), (std::vector<int>{1, 3}));
    EXPECT_EQ(orders(r.c.node()), (std::vector<int>{7, 9}));
    EXPECT_EQ(r.layering(held.node()), (std::vector<std::pair<std::string, int>>{{"Drag_Layer", 70}}));
}

TEST(TappingOrder, OnlyTheObjectsOwnVisibleDecorationsCount) {
    Sandbox r;
    // A box at 4 with a hidden sticker at 20, and a doll at 9 (eyes 11) lying in it.
    Interactable& box = r.toy("Box", {0, -3, 0}, {2, 2}, {4, 20});
    box.node().findChild("D1")->getComponent<SpriteView>()->color.a = 0;
    PlacingObjectData& inside = r.area("Inside", {0, -3, 0}, {1, 1}, {{0.5f, 0.5f, 0}}, &box.node());
    Interactable& doll = r.toyOn("Doll", inside, 0, {0.6f, 0.6f}, {9, 11});
    r.begin();
    EXPECT_EQ(box.GetHighestSortingOrderTapping(), 4);
    EXPECT_EQ(box.GetHighestSortingOrder(), 20);
    EXPECT_EQ(doll.GetHighestSortingOrderTapping(), 11);

    r.pressAt({0.5f, -2.5f, 0});  // on the doll, inside the box
    EXPECT_EQ(ItemMover::selectedItem().get(), &doll.node());
    r.liftAt({0.5f, -2.5f, 0});
    r.untilReleased();
    r.seconds(0.6f);               // it slides down to the floor line inside the box
    r.pressAt({-0.8f, -3.8f, 0});  // on the box only
    EXPECT_EQ(ItemMover::selectedItem().get(), &box.node());
}

TEST(TappingOrder, OfTwoOverlappingToysTheFingerTakesTheOneInFront) {
    struct Case {
        int first, second;
        const char* expected;
    } cases[] = {{3, 7, "Second"}, {7, 3, "First"}, {5, 5, "First"}};
    for (const Case& c : cases) {
        Sandbox r;
        r.toy("First", {0, -3, 0}, {1, 1}, {c.first});
        r.toy("Second", {0.4f, -3, 0}, {1, 1}, {c.second});
        r.begin();
        r.pressAt({0.2f, -3, 0});
        ASSERT_TRUE(ItemMover::selectedItem());
        EXPECT_EQ(ItemMover::selectedItem()->name(), c.expected) << c.first << " vs " << c.second;
    }
}

}  // namespace
