// Every prop a child can see in every room: pressed at its visible middle it comes
// up (unless a toy drawn in front of it takes the press), and let go on the
// painted floor it stays there, full size.

#include <gtest/gtest.h>

#include <algorithm>

#include "input/press_rule.hpp"
#include "lockers/real_room.hpp"
#include "objects/placing_object_data.hpp"

namespace boo::test {
namespace {

struct Room {
    const char* scene;
    float floorTop;
    float floorLine;
};

bool visible(const SceneNode& n) {
    for (SpriteView* sv : n.getComponentsInChildren<SpriteView>(false))
        if (sv->visible()) return true;
    return false;
}

TEST(FloorWalk, EveryVisiblePropComesUpAtItsMiddleAndStaysOnTheFloor) {
    const Room rooms[] = {{"ToyandKitchenScene", -2.75f, -3.3f},
                          {"WashroomScene", -2.34f, -3.2f},
                          {"PlayGroundScene", -2.05f, -3.25f},
                          {"HouseOutDoor", -2.45f, -3.2f}};
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.scene);
        RealRoom r(room.scene);
        std::vector<Ref<Interactable>> props;
        for (Interactable* t : r.at("Room").getComponentsInChildren<Interactable>())
            if (t->isAllowToDrag && visible(t->node()) && !t->inCharacterBar()) props.emplace_back(t);
        ASSERT_FALSE(props.empty());
        ItemMover& mover = *ItemMover::instance;
        float left = mover.leftStop->position().x + 0.6f, right = mover.rightStop->position().x - 0.6f;
        int walked = 0;
        for (const Ref<Interactable>& ref : props) {
            if (!ref) continue;
            SceneNode& toy = ref->node();
            SCOPED_TRACE(toy.path());
            Vec3 m = RealRoom::middleOf(toy);
            r.pressAt(m);
            SceneNode* held = ItemMover::selectedItem.get();
            if (held != &toy) {
                if (!held) {
                    ADD_FAILURE() << "nothing comes up at its visible middle (press lock " << ItemMover::stop
                                  << ", draggable " << ref->isAllowToDrag << ", at " << toy.position().x << " "
                                  << toy.position().y << ")";
                    r.liftAt(m);
                    r.seconds(0.8f);
                    continue;
                }
                EXPECT_GT(PressRule::frontOf(*held), PressRule::frontOf(toy))
                    << held->path() << " came up though it is drawn behind";
                r.liftAt(m);
                r.seconds(0.8f);
                held->getComponent<Interactable>()->ResetMe();
                r.seconds(0.8f);
                EXPECT_FALSE(ItemMover::stop) << "a reset leaves the press lock on";
                continue;
            }
            Vec3 grip = toy.position() - m;
            Vec3 spot{std::clamp(m.x, left, right), room.floorLine - 0.7f, 0};
            for (int i = 1; i <= 6; ++i) r.drag(r.px(lerp(m, spot, static_cast<float>(i) / 6)));
            r.liftAt(spot);
            r.seconds(0.8f);
            ++walked;
            EXPECT_FALSE(RealRoom::onDragLayer(toy));
            SceneNode* point = toy.parent();
            bool onARug = point && point->parent() && point->parent()->getComponent<PlacingObjectData>() &&
                          point->position().y < room.floorTop;
            if (!onARug) {
                EXPECT_NEAR(toy.position().y, spot.y + grip.y, 0.05f) << "it stays where it was let go";
            }
            EXPECT_LE(toy.position().y, room.floorTop);
            EXPECT_NEAR(toy.localScale().x, 1, 0.05f) << "full size on the floor";
            ref->ResetMe();
            r.seconds(0.8f);
            EXPECT_FALSE(ItemMover::stop) << "a reset leaves the press lock on";
        }
        EXPECT_GT(walked, 5);
    }
}

}  // namespace
}  // namespace boo::test
