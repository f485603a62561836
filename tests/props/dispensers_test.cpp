// The fruit basket, the desk lamp's arm, the drawing paper, and the dispensers and
// paired items shown on props built in code.

#include <gtest/gtest.h>

#include "objects/interactable.hpp"
#include "platform/anim/ik.hpp"
#include "props/for_hand_item_tapped.hpp"
#include "props/for_paper_collision.hpp"
#include "props/handling_two_items.hpp"
#include "props/hinge_machines_objects.hpp"
#include "props/object_generator.hpp"
#include "support/real_room.hpp"

using namespace boo;
using test::RealRoom;

namespace {

// Each test builds its own RealRoom and plays it through the finger: press, drag, lift, then let
// game time run and read the scene back. ItemMover holds what the tests share with the game:
// selectedItem is the thing at the finger, and pressLock is held while a dropped toy slides. A
// press is refused while that lock is taken or GameManager's ForUI is set, so the tests wait after
// a lift before they look at the result or press again. Room props are found by path, while the
// finite generator, the tissue box, the paired items and the hinge are put together from bare
// nodes.
constexpr const char* kBasket = "Room/Kitchen/KitchenTable/FruitBasket";

}  // namespace

TEST(FruitBasket, EachPressPutsTheNextFruitStraightIntoTheFingerInOrder) {
    RealRoom k;
    SceneNode& basket = k.at(kBasket);
    k.lookAt(basket.position().x);
    Vec3 on = RealRoom::centreOf(basket);
    Vec3 mat = RealRoom::centreOf(k.at("Room/Kitchen/KitchenMat"));
    std::vector<std::string> handed;
    for (int i = 0; i < 5; ++i) {
        // Press without lifting: the fruit is at the finger only while it is down, so the name has
        // to be read before the drag and the lift.
        k.pressAt(on);
        SceneNode* held = ItemMover::selectedItem().get();
        ASSERT_NE(held, nullptr) << "press " << i << " handed nothing out";
        handed.push_back(held->name());
        // The same press drags it: it follows the finger.
        k.dragAlong(on, mat);
        EXPECT_NEAR(held->position().x, mat.x, 0.05f);
        EXPECT_TRUE(held->activeInHierarchy());
        k.liftAt(mat);
        // The drop slides for a while after the lift and keeps the press lock meanwhile. Pressing
        // sooner would be refused and the order of fruits would look wrong.
        k.seconds(0.8f);
        EXPECT_FALSE(ItemMover::pressLock().held());
        // Four fruits but five presses: the fifth wraps round to the apple that the first press
        // carried to the mat, and gets half a second more before it.
        if (i == 3) k.seconds(0.5f);
    }
    EXPECT_EQ(handed, (std::vector<std::string>{"Apple", "Banana", "Orange", "Melon", "Apple"}));
}

TEST(FruitBasket, HandsNothingOutWhileADroppedToySlidesOrWhileAPopupIsOpen) {
    RealRoom k;
    SceneNode& basket = k.at(kBasket);
    k.lookAt(basket.position().x);
    Vec3 on = RealRoom::centreOf(basket);
    // Taking the lock by hand stands in for a real slide, so the refusal is tested without timing
    // a drop. The same node has to release it below.
    ItemMover::pressLock().take(basket);  // a drop still sliding
    k.pressAt(on);
    EXPECT_FALSE(ItemMover::selectedItem());
    EXPECT_FALSE(k.at(std::string(kBasket) + "/Apple").activeSelf()) << "nothing left hanging at the finger";
    k.liftAt(on);
    ItemMover::pressLock().release(basket);
    // GameManager is reached through one shared instance, so the flag is put back before the press
    // that is meant to succeed.
    GameManager::Instance().ForUI = true;
    k.tap(on);
    EXPECT_FALSE(ItemMover::selectedItem());
    GameManager::Instance().ForUI = false;
    k.pressAt(on);
    ASSERT_TRUE(ItemMover::selectedItem());
    // Two presses were refused before this one. Had either moved the index on, the banana would
    // come out here.
    EXPECT_EQ(ItemMover::selectedItem()->name(), "Apple") << "refused presses used up no stock";
}

TEST(FruitBasket, AResetFruitGoesBackIntoTheBasketAndLockedFruitIsNotPulledOut) {
    RealRoom k;
    SceneNode& basket = k.at(kBasket);
    k.lookAt(basket.position().x);
    Vec3 on = RealRoom::centreOf(basket);
    Vec3 mat = RealRoom::centreOf(k.at("Room/Kitchen/KitchenMat"));
    auto& gen = k.script<ObjectGenerator>(kBasket);
    SceneNode& apple = k.at(std::string(kBasket) + "/Apple");
    k.pressAt(on);
    k.dragAlong(on, mat);
    k.liftAt(mat);
    k.seconds(0.8f);
    // Makes sure the apple really left the basket; otherwise the reset checks below would pass
    // without a reset doing anything.
    ASSERT_NE(apple.parent(), &basket);
    apple.getComponent<Interactable>()->ResetMe();
    EXPECT_EQ(apple.parent(), &basket);
    EXPECT_FALSE(apple.activeSelf()) << "back in the stock, hidden";
    EXPECT_TRUE(gen.inStock(apple));

    // Banana, orange and melon are out and held where they lie (a closed cupboard):
    // the next presses skip them.
    gen.currentIndexToActive = 1;
    for (const char* f : {"Banana", "Orange", "Melon"}) {
        SceneNode& fruit = k.at(std::string(kBasket) + "/" + f);
        fruit.setParent(nullptr, true);
        fruit.setActive(true);
        // This flag is what marks a fruit as held in place. Without it the generator could call
        // the fruit back from where it lies.
        fruit.getComponent<Interactable>()->isAllowToDrag = false;
    }
    k.pressAt(on);
    ASSERT_TRUE(ItemMover::selectedItem());
    EXPECT_EQ(ItemMover::selectedItem().get(), &apple);
}

TEST(Generator, AFiniteStockThenHandsOutItsSpareChildrenUntilOneIsLeft) {
    RealRoom k;
    Vec3 at = Camera::main()->screenToWorld({800, 300, 0});
    // The camera's conversion gives a depth of its own; the box has to lie in the plane z = 0.
    at.z = 0;
    SceneNode& box = k.engine.activeScene().createNode("Box");
    box.setPosition(at);
    box.addComponent<CollisionShape>().size = {1, 1};
    box.createChild("Lid");  // child 0 stays
    std::vector<SceneNode*> items;
    for (int i = 0; i < 4; ++i) {
        SceneNode& it = box.createChild("Item" + std::to_string(i));
        it.addComponent<SpriteView>();
        it.addComponent<CollisionShape>().size = {0.3f, 0.3f};
        it.addComponent<Interactable>();
        if (i >= 2) it.setActive(false);  // spares wait out of sight
        items.push_back(&it);
    }
    SceneNode& out = k.engine.activeScene().createNode("Out");
    out.setPosition(at + Vec3{2, 0, 0});
    auto& gen = box.addComponent<ObjectGenerator>();
    gen.isGenerateInfinite = false;
    gen.isObjectPickWhenClick = false;
    gen.instantiationPoint = &out;
    // Only Item0 and Item1 are listed as stock. Item2 and Item3 are merely children of the box,
    // which is what makes them spares.
    for (int i = 0; i < 2; ++i) gen.arrayOfObjectsHolding.emplace_back(items[static_cast<std::size_t>(i)]);
    // The generator needs a frame before it hides its stock, and the next check relies on that.
    k.frames();
    EXPECT_FALSE(items[0]->activeSelf());
    // Stock: Item0, Item1. Then the spares: child 1 of the box each time (Item2, Item3).
    std::vector<SceneNode*> order;
    // Five taps for four items: Item0 and Item1 from the stock, then Item2 and Item3, and the
    // fifth tap finds only the lid and must hand out nothing.
    for (int i = 0; i < 5; ++i) {
        std::size_t before = box.childCount();
        // The children are copied before the tap because handing one out shifts the indexes of the
        // rest. With Item0 and Item1 gone, Item2 has become child 1, and after it Item3.
        std::vector<SceneNode*> kids;
        for (std::size_t c = 0; c < before; ++c) kids.push_back(box.child(c));
        k.tap(at);
        k.seconds(0.6f);
        // Whatever was in the box before the tap and has another parent now is what that tap
        // handed out.
        for (SceneNode* kid : kids)
            if (kid->parent() != &box) order.push_back(kid);
    }
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], items[0]);
    EXPECT_EQ(order[1], items[1]);
    EXPECT_EQ(order[2], items[2]);
    EXPECT_EQ(order[3], items[3]);
    EXPECT_EQ(box.childCount(), 1u) << "the last child stays";
    EXPECT_TRUE(items[3]->activeSelf());
}

TEST(HandItem, APressOnTheBoxPutsItsItemIntoTheFingerAndRefusesWhenSomethingIsHeld) {
    RealRoom k;
    Vec3 at = Camera::main()->screenToWorld({700, 200, 0});
    at.z = 0;
    SceneNode& box = k.engine.activeScene().createNode("TissueBox");
    box.setPosition(at);
    box.addComponent<CollisionShape>().size = {1, 1};
    SceneNode& tissue = k.engine.activeScene().createNode("Tissue");
    // Placed five units right of the box and three above, so that finding it at the box's x later
    // can only come from the press.
    tissue.setPosition(at + Vec3{5, 3, 0});
    tissue.addComponent<SpriteView>();
    tissue.addComponent<CollisionShape>().size = {0.3f, 0.3f};
    auto& toy = tissue.addComponent<Interactable>();
    auto& hand = box.addComponent<ForHandItemTapped>();
    hand.ObjectToSwitch = &toy;
    k.frames();

    ItemMover::pressLock().take(box);
    k.tap(at);
    EXPECT_FALSE(ItemMover::selectedItem()) << "a drop still sliding";
    ItemMover::pressLock().release(box);

    k.pressAt(at);
    ASSERT_EQ(ItemMover::selectedItem().get(), &tissue);
    EXPECT_NEAR(tissue.position().x, at.x, 1e-3);
    // Four moves of 0.25 make one unit, so the tissue should end at at.x + 1, as checked below.
    for (int i = 1; i <= 4; ++i) {
        k.dragTo(at + Vec3{0.25f * static_cast<float>(i), 0, 0});
    }
    EXPECT_NEAR(tissue.position().x, at.x + 1, 0.05f);
    k.liftAt(at + Vec3{1, 0, 0});
    k.seconds(1);
    EXPECT_FALSE(ItemMover::selectedItem());
    EXPECT_FALSE(ItemMover::pressLock().held());
    // Checked after the drop has ended: the tapped mark must not outlast the item's stay in the
    // hand.
    EXPECT_FALSE(hand.isTapped);
}

TEST(PairedItems, ReturningOneBrotherBringsBothBackAndFreesTheCarrier) {
    RealRoom k;
    SceneNode& carrier = k.engine.activeScene().createNode("Tray");
    carrier.addComponent<CollisionShape>().size = {1, 1};
    auto& toy = carrier.addComponent<Interactable>();
    HandlingTwoItems* b[2];
    for (int i = 0; i < 2; ++i) {
        SceneNode& n = carrier.createChild(i ? "Right" : "Left");
        n.setLocalPosition({i ? 0.3f : -0.3f, 0.2f, 0});
        n.addComponent<CollisionShape>().size = {0.2f, 0.2f};
        b[i] = &n.addComponent<HandlingTwoItems>();
    }
    // Each brother must know the other before the first frame runs, since bringing one back is
    // meant to bring both.
    b[0]->MySecondBrother = b[1];
    b[1]->MySecondBrother = b[0];
    k.frames();
    // On the carrier the items' own shapes are off; the same is checked again once they are back.
    EXPECT_FALSE(b[0]->node().getComponent<CollisionShape>()->enabled());
    for (auto* x : b) {
        x->SetInHands();
        x->node().setParent(nullptr, true);
        x->node().setPosition({5, 5, 0});
    }
    // Sets the carrier as it is while its items are out: it cannot be dragged. Only their return
    // may undo this.
    toy.isAllowToDrag = false;
    // Called on the left one alone; the loop below then expects both to be home.
    b[0]->BackToInitial();
    k.seconds(0.85f);
    for (auto* x : b) {
        EXPECT_EQ(x->node().parent(), &carrier);
        EXPECT_FALSE(x->isHanded);
        EXPECT_FALSE(x->node().getComponent<CollisionShape>()->enabled());
    }
    // The right item was moved to (5, 5), so a local x of 0.3 shows it went back to its own place
    // and not just under its parent.
    EXPECT_NEAR(b[1]->node().localPosition().x, 0.3f, 1e-3);
    EXPECT_TRUE(toy.isAllowToDrag);
}

TEST(DeskLamp, TheHeadFollowsTheFingerAndTheArmBendsAfterIt) {
    RealRoom k;
    const char* lamp = "Room/ToyRoom/DrawingTable/DeskLamp";
    SceneNode& head = k.at(std::string(lamp) + "/Arm1/Arm2/Head");
    SceneNode& target = k.at(std::string(lamp) + "/IK_CCD");
    SceneNode& arm = k.at(std::string(lamp) + "/Arm1");
    k.lookAt(head.position().x);
    Vec3 from = RealRoom::centreOf(head);
    Vec3 to = from + Vec3{-0.4f, -0.5f, 0};
    float armBefore = arm.localEulerAngles().z;
    k.pressAt(from);
    EXPECT_TRUE(CameraController::stop()) << "the room holds still under the finger";
    k.dragTo(lerp(from, to, 0.1f));
    // Measured after the first tenth of the way, so a jump of the target when the drag begins does
    // not count. The remaining nine tenths of (-0.4, -0.5) are the (-0.36, -0.45) expected below.
    Vec3 first = target.position();
    k.dragAlong(lerp(from, to, 0.1f), to, 9);
    // The finger rests for these frames so that the arm can catch up with its target.
    k.frames(10);
    EXPECT_NEAR(target.position().x - first.x, -0.36f, 0.01f);
    EXPECT_NEAR(target.position().y - first.y, -0.45f, 0.01f);
    EXPECT_LT((head.position() - target.position()).xy().length(), 0.1f) << "the arm reaches after it";
    EXPECT_GT(std::fabs(arm.localEulerAngles().z - armBefore), 1.0f) << "the arm bent";
    k.liftAt(to);
    EXPECT_FALSE(CameraController::stop());
}

TEST(Hinge, ASlowFrameTurnsTheHandleOntoItsFocusAndNeverPast) {
    RealRoom k;
    Vec3 at = Camera::main()->screenToWorld({800, 300, 0});
    at.z = 0;
    SceneNode& handle = k.engine.activeScene().createNode("Handle");
    handle.setPosition(at);
    handle.addComponent<CollisionShape>().size = {0.6f, 0.6f};
    SceneNode& ik = k.engine.activeScene().createNode("Target");
    ik.setPosition(at);
    SceneNode& focus = k.engine.activeScene().createNode("Focus");
    focus.setPosition(at + Vec3{0, 3, 0});  // straight up: 90 degrees
    auto& h = handle.addComponent<HingeMachinesObjects>();
    h.IK_CCD = &ik;
    h.focusPoint = &focus;
    k.frames();
    k.pressAt(at);
    // A nudge of a hundredth of a unit is enough to count as a move, while the angle to turn to
    // comes from the focus point.
    k.input().fingerMove(0, k.px(at + Vec3{0.01f, 0, 0}));
    k.engine.frame(0.2f);  // capped by the engine, still far more than a tenth of a second
    EXPECT_NEAR(handle.eulerAngles().z, 90, 0.5f);
    k.input().fingerMove(0, k.px(at + Vec3{0.02f, 0, 0}));
    k.engine.frame(0.2f);
    // A second slow frame must leave the handle at 90 degrees; a turn that overshoots would show
    // up here at the latest.
    EXPECT_NEAR(handle.eulerAngles().z, 90, 0.5f);
    k.liftAt(at);
}

TEST(DrawingPaper, APencilDrawsThePictureIn4SecondsAndTheEraserWipesItIn2ThenANewOne) {
    RealRoom k;
    const char* paper = "Room/ToyRoom/DrawingTable/Paper/Picture";
    SceneNode& picture = k.at(paper);
    auto* sv = picture.getComponent<SpriteView>();
    auto& pc = k.script<ForPaperCollision>(paper);
    ASSERT_EQ(pc.def().myChangingImages.size(), 4u);
    EXPECT_NE(std::find(pc.def().myChangingImages.begin(), pc.def().myChangingImages.end(), sv->sprite),
              pc.def().myChangingImages.end());
    // Starts from blank paper, so the opacity measures drawing time directly: 2 s out of 4 gives
    // 0.5.
    sv->color.a = 0;
    k.lookAt(picture.position().x);
    SceneNode& pencil = k.at("Room/ToyRoom/DrawingTable/TableTop/Point0/Pencil");
    Vec3 from = RealRoom::centreOf(pencil);
    Vec3 over = RealRoom::centreOf(picture);
    k.pressAt(from);
    ASSERT_EQ(ItemMover::selectedItem().get(), &pencil);
    k.dragAlong(from, over, 5);
    k.seconds(2);
    EXPECT_NEAR(sv->color.a, 0.5f, 0.06f) << "half drawn after 2 s";
    // 2 s and 2.1 s add up to a little over 4, so the drawing is certain to be complete and must
    // stop at exactly 1.
    k.seconds(2.1f);
    EXPECT_FLOAT_EQ(sv->color.a, 1) << "fully drawn after 4 s";
    k.liftAt(over);
    // Lets the pencil's drop finish, as the eraser could not be picked up while the lock is held.
    k.seconds(1);

    std::vector<const Sprite*> seen;
    SceneNode& eraser = k.at("Room/ToyRoom/DrawingTable/TableTop/Point2/Eraser");
    from = RealRoom::centreOf(eraser);
    k.pressAt(from);
    ASSERT_EQ(ItemMover::selectedItem().get(), &eraser);
    k.dragAlong(from, over, 5);
    k.seconds(1);
    // The eraser works at twice the pencil's speed: 1 s out of 2 takes the opacity from 1 to 0.5.
    EXPECT_NEAR(sv->color.a, 0.5f, 0.06f);
    k.seconds(1.1f);
    EXPECT_FLOAT_EQ(sv->color.a, 0) << "wiped after 2 s";
    // Rubbing on keeps choosing pictures; over a few steps more than one shows up.
    for (int i = 0; i < 20; ++i) {
        k.frames();
        if (std::find(seen.begin(), seen.end(), sv->sprite) == seen.end()) seen.push_back(sv->sprite);
    }
    // Asks for two of the four pictures only, since a choice may repeat and twenty frames need not
    // show them all.
    EXPECT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(sv->color.a, 0);
    k.liftAt(over);
}
