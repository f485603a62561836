/*
 * Prints where props of the real rooms lie, how big their pictures and shapes are and in what
 * order they are drawn, often after something has been carried to a new place. The tests here hold
 * no assertions of their own: their result is the text on standard output. Each builds its own
 * RealRoom, looks nodes up by path, and works in world units. Two of them take the scene's name
 * from the environment variable PSCENE and print nothing when it is not set.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "../lockers/real_room.hpp"
#include "input/press_rule.hpp"
#include "shell/scene_leave.hpp"
using namespace boo;
using namespace boo::test;
TEST(Probe, Easel) {
    // SceneLeave is reached through static calls, not through the room, so it is cleared first:
    // what pending() prints at the end then comes from this test and not from an earlier one.
    SceneLeave::reset();
    RealRoom r("HouseOutDoor");
    SceneNode& easel = r.at("Room/JigSawEasel");
    SceneNode& apple = r.at("Room/PicnicTable/TableTop/Point1/Apple");
    auto* sh = easel.getComponent<CollisionShape>();
    Bounds eb = sh->worldBounds();
    Bounds pic = roomtaps::spriteBounds(easel);
    std::cout << "easel shape " << eb.min().x << "," << eb.min().y << " - " << eb.max().x << "," << eb.max().y << "\n";
    std::cout << "easel pic " << pic.min().x << "," << pic.min().y << " - " << pic.max().x << "," << pic.max().y << "\n";
    // The aim is the middle of the easel's shape across and 0.4 above its lower edge: a shape from
    // y -3 to 1 gives y -2.6.
    Vec3 to{eb.center.x, eb.min().y + 0.4f, 0};
    // The result can be null, which is printed as "none", so the lines below read the apple itself
    // and not what was held.
    SceneNode* held = r.carry(RealRoom::middleOf(apple), to);
    std::cout << "held " << (held ? held->name() : "none") << " at " << apple.position().x << "," << apple.position().y << " parent " << (apple.parent()? apple.parent()->path():"") << "\n";
    for (SpriteView* sv : apple.getComponentsInChildren<SpriteView>(true)) std::cout << " apple order " << sv->sortingLayer << " " << sv->sortingOrder << "\n";
    // Measured again because the carry may have moved the apple; the middle used for the first
    // grip could now be empty floor.
    Vec3 m = RealRoom::middleOf(apple);
    std::cout << "in easel shape " << eb.contains2D(m) << "\n";
    // One press on a point that the apple and the easel may share: the line after it tells whether
    // an item was selected and whether a scene change is waiting.
    r.pressAt(m);
    std::cout << "picked " << (ItemMover::selectedItem ? ItemMover::selectedItem->name() : "none") << " leaving " << SceneLeave::pending() << "\n";
}
TEST(Probe, Sandpit) {
    RealRoom r("PlayGroundScene");
    SceneNode& pit = r.at("Room/Sandpit");
    SceneNode& ball = r.at("Room/SoccerBall");
    Bounds pb = roomtaps::spriteBounds(pit);
    std::cout << "pit " << pb.min().x << "," << pb.min().y << " - " << pb.max().x << "," << pb.max().y << "\n";
    Vec3 to{pb.center.x, pb.center.y, 0};
    r.carry(RealRoom::middleOf(ball), to);
    Bounds bb = roomtaps::spriteBounds(ball);
    std::cout << "ball at " << ball.position().x << "," << ball.position().y << " box " << bb.min().x << "," << bb.min().y << " - " << bb.max().x << "," << bb.max().y << " parent " << ball.parent()->path() << " order " << ball.getComponentsInChildren<SpriteView>(true)[0]->sortingOrder << "\n";
}
TEST(Probe, Covers) {
    RealRoom r("PlayGroundScene");
    Bounds at = roomtaps::spriteBounds(r.at("Room/SoccerBall"));
    // Lists the pictures that would hide or back the whole ball at three places along the floor.
    // The ball is never moved; only its width is taken from it.
    for (float x : {-14.54f, -9.46f, -12.0f}) {
        std::cout << "x=" << x << "\n";
        for (SpriteView* sv : r.engine.findObjectsOfType<SpriteView>()) {
            if (!sv->visible() || sv->sortingLayer != "Default") continue;
            Bounds b = sv->bounds();
            float h = at.size().x/2;
            // A picture counts when it spans the ball's full width around x and all heights from
            // -2.72 to -1.85, with an order above 10. For a ball 0.8 wide at x -12, h is 0.4, so
            // the picture must reach from -12.4 or less to -11.6 or more. Partial overlaps are
            // left out.
            if (b.min().x <= x-h && b.max().x >= x+h && b.min().y <= -2.72f && b.max().y >= -1.85f && sv->sortingOrder > 10)
                std::cout << "  " << sv->node().path() << " " << sv->sortingOrder << "\n";
        }
    }
    auto* m = ItemMover::instance.get();
    std::cout << "stops " << m->leftStop->position().x << " " << m->rightStop->position().x << "\n";
}
TEST(Probe, PitShot) {
    RealRoom r("PlayGroundScene");
    SceneNode& pit = r.at("Room/Sandpit");
    std::cout << "pit own " << pit.getComponent<SpriteView>()->bounds().min().y << " " << pit.getComponent<SpriteView>()->bounds().max().y << "\n";
    SceneNode& ball = r.at("Room/SoccerBall");
    Bounds pb = roomtaps::spriteBounds(pit);
    r.carry(RealRoom::middleOf(ball), {pb.center.x, pb.center.y, 0});
    // Goes second, when the ball has already been carried to the pit, and aims one unit to the
    // right of the ball's target at the same height.
    r.carry(RealRoom::middleOf(r.at("Room/IceCream")), {pb.center.x+1, pb.center.y, 0});
}
TEST(Probe, Middles) {
    const char* scene = std::getenv("PSCENE");
    if (!scene) return;
    RealRoom r(scene);
    for (Interactable* it : r.engine.findObjectsOfType<Interactable>()) {
        // Props that are switched off, themselves or through a parent, are left out of the list.
        if (!it->node().activeInHierarchy()) continue;
        Vec3 m = RealRoom::middleOf(it->node());
        Bounds b = roomtaps::spriteBounds(it->node());
        std::cout << "MID " << it->node().path() << " " << m.x << " " << m.y << " size " << b.size().x << " " << b.size().y << "\n";
    }
}
TEST(Probe, Aims) {
    const char* scene = std::getenv("PSCENE");
    if (!scene) return;
    RealRoom r(scene);
    for (LockerObject* l : r.engine.findObjectsOfType<LockerObject>()) {
        auto a = aimAt(r, l->node());
        // A locker for which aimAt finds no point is missing from the output.
        if (a) std::cout << "AIM " << l->node().path() << " " << a->x << " " << a->y << "\n";
    }
    std::cout << "CAM " << Camera::main()->node().position().x << "\n";
}
TEST(Probe, Dress) {
    RealRoom r("WashroomScene");
    // The tag can match several nodes, while the lookup by name below yields a single node or
    // null.
    for (auto* n : r.engine.findAllWithTag("Dress")) std::cout << "DRESS " << n->path() << " active " << n->activeInHierarchy() << " pos " << n->position().x << "," << n->position().y << "\n";
    SceneNode* d = r.engine.find("Dress");
    if (d) { Bounds b = roomtaps::spriteBounds(*d); std::cout << "Dress node " << d->path() << " " << b.min().x << "," << b.min().y << " " << b.max().x << "," << b.max().y << " active " << d->activeInHierarchy() << "\n";
      for (auto* s : d->getComponents<CollisionShape>()) { Bounds w = s->worldBounds(); std::cout << " shape " << w.min().x << "," << w.min().y << " " << w.max().x << "," << w.max().y << "\n";} }
    Bounds a = r.at("Room/TowelShelf/ShelfTop").getComponent<CollisionShape>()->worldBounds();
    std::cout << "area " << a.min().x << " " << a.max().x << " y " << a.center.y << "\n";
}
TEST(Probe, Octo) {
    RealRoom r("WashroomScene");
    SceneNode& toy = r.at("Room/Octopus");
    Bounds a = r.at("Room/TowelShelf/ShelfTop").getComponent<CollisionShape>()->worldBounds();
    // Fractions of the shelf's width from its left edge: on a shelf from x 2 to 6 they give 2.8, 4
    // and 5.2.
    for (float fx : {0.2f, 0.5f, 0.8f}) {
        // All three passes share one room, so the toy starts from where the last pass left it and
        // its middle has to be read anew.
        r.carry(RealRoom::middleOf(toy), {a.min().x + a.size().x * fx, a.center.y, 0});
        SceneNode* d = r.engine.find("Dress");
        std::cout << "fx " << fx << " octo at " << toy.position().x << "," << toy.position().y << " tap " << toy.getComponent<Interactable>()->GetHighestSortingOrderTapping() << " dress tap " << d->getComponent<Interactable>()->GetHighestSortingOrderTapping();
        for (auto* sv : toy.getComponentsInChildren<SpriteView>(true)) std::cout << " o:" << sv->sortingLayer << sv->sortingOrder;
        // Each picture of the dress is marked "v" when visible and "h" when not, since a hidden
        // one still reports an order.
        for (auto* sv : d->getComponentsInChildren<SpriteView>(true)) std::cout << " d:" << sv->sortingLayer << sv->sortingOrder << (sv->visible() ? "v" : "h") << " " << sv->node().path();
        std::cout << " octo feet " << roomtaps::spriteBounds(toy).min().y << " dress feet " << roomtaps::spriteBounds(*d).min().y << " parent " << d->parent()->path() << "\n";
    }
}
