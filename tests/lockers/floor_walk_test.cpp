// Every prop a child can see in every room: pressed at the middle of what shows of
// it (toys drawn in front cover the rest), it comes up; let go on the painted
// floor it stays there, full size.

#include <gtest/gtest.h>

#include <algorithm>

#include "characters/attacher_objects.hpp"
#include "objects/placing_object_data.hpp"
#include "platform/render/line_view.hpp"
#include "room/press_rule.hpp"
#include "support/containers.hpp"

namespace boo::test {
namespace {

// floorTop is the highest y at which a toy may come to rest. floorLine is where the release point
// is measured from: toys are let go 0.7 below it.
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

/// The point of the toy's picture nearest its middle that no toy drawn in front of
/// it covers (nothing when it is hidden altogether).
std::optional<Vec3> visibleMiddle(SceneNode& toy, const std::vector<Ref<Interactable>>& all) {
    Bounds b = roomtaps::spriteBounds(toy);
    DrawKey mine = PressRule::frontOf(toy);
    std::optional<Vec3> best;
    float bestD = 0;
    // Tries a 9 by 9 grid strictly inside the bounds, so no edge point is chosen. For a box from x
    // 2 to x 3 the columns are 2.1, 2.2 and so on up to 2.9.
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 10; ++j) {
            Vec3 p{b.min().x + b.size().x * i / 10, b.min().y + b.size().y * j / 10, 0};
            bool covered = false;
            // Only an active toy with a strictly greater draw key whose sprites contain the point
            // counts as cover. The references may have become empty since the list was made, hence
            // the test of o first.
            for (const Ref<Interactable>& o : all)
                if (o && &o->node() != &toy && o->node().activeInHierarchy() && PressRule::frontOf(o->node()) > mine &&
                    roomtaps::spritesContain(o->node(), {p.x, p.y}))
                    covered = true;
            float d = Vec3::distance(p, {b.center.x, b.center.y, 0});
            // The first free point is taken at any distance. Later ones must be strictly nearer,
            // so of two equally near points the earlier one stays.
            if (!covered && (!best || d < bestD)) {
                best = p;
                bestD = d;
            }
        }
    return best;
}

TEST(FloorWalk, EveryVisiblePropComesUpAtItsMiddleAndStaysOnTheFloor) {
    const Room rooms[] = {{"ToyandKitchenScene", -2.75f, -3.3f},
                          {"WashroomScene", -2.34f, -3.2f},
                          {"PlayGroundScene", -2.05f, -3.25f},
                          {"HouseOutDoor", -2.45f, -3.2f}};
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.scene);
        RealRoom r(room.scene, RealRoom::wide());
        std::vector<Ref<Interactable>> props;
        for (Interactable* t : r.at("Room").getComponentsInChildren<Interactable>())
            // A balloon on its string floats back to its weight instead of resting on the floor.
            if (t->isAllowToDrag && visible(t->node()) && !t->inCharacterBar() && !dynamic_cast<AttacherObjects*>(t))
                props.emplace_back(t);
        ASSERT_FALSE(props.empty());
        ItemMover& mover = *ItemMover::instance();
        // Release points stay 0.6 inside the two stops, so a prop standing near the end of the
        // room is not let go at its very edge.
        float left = mover.def().leftStop->position().x + 0.6f, right = mover.def().rightStop->position().x - 0.6f;
        int walked = 0;
        for (const Ref<Interactable>& ref : props) {
            if (!ref) continue;
            SceneNode& toy = ref->node();
            SCOPED_TRACE(toy.path());
            // Worked out anew for each toy, against where the others stand at that moment.
            std::optional<Vec3> seen = visibleMiddle(toy, props);
            if (!seen) continue;  // wholly behind a toy in front of it
            Vec3 m = *seen;
            r.pressAt(m);
            SceneNode* held = ItemMover::selectedItem().get();
            if (held != &toy) {
                if (!held) {
                    ADD_FAILURE() << "nothing comes up at its visible middle (press lock "
                                  << ItemMover::pressLock().held() << ", draggable " << ref->isAllowToDrag << ", at "
                                  << toy.position().x << " " << toy.position().y << ")";
                    r.liftAt(m);
                    r.seconds(0.8f);
                    continue;
                }
                ADD_FAILURE() << held->path() << " came up where " << toy.name() << " shows";
                // Both failure branches lift and wait before going on, so the next prop is not
                // pressed while this one is still held. The toy that came up by mistake is also
                // sent home.
                r.liftAt(m);
                r.seconds(0.8f);
                held->getComponent<Interactable>()->ResetMe();
                r.seconds(0.8f);
                EXPECT_FALSE(ItemMover::pressLock().held()) << "a reset leaves the press lock on";
                continue;
            }
            // The toy keeps its offset from the finger. Pressed 0.3 above its position, grip.y is
            // -0.3; with a floorLine of -3.3 the release is at -4.0 and the toy should rest at
            // -4.3.
            Vec3 grip = toy.position() - m;
            Vec3 spot{std::clamp(m.x, left, right), room.floorLine - 0.7f, 0};
            // Six even steps, the last with a factor of 1, so the drag ends exactly on the spot
            // where the finger lifts.
            for (int i = 1; i <= 6; ++i) r.drag(r.px(lerp(m, spot, static_cast<float>(i) / 6)));
            r.liftAt(spot);
            r.seconds(0.8f);
            ++walked;
            EXPECT_FALSE(RealRoom::onDragLayer(toy));
            SceneNode* point = toy.parent();
            // A placing area lying on the floor may take the toy to one of its own points, so the
            // exact height is not checked there. The limit by floorTop still applies.
            bool onARug = point && point->parent() && point->parent()->getComponent<PlacingObjectData>() &&
                          point->position().y < room.floorTop;
            if (!onARug) {
                EXPECT_NEAR(toy.position().y, spot.y + grip.y, 0.05f) << "it stays where it was let go";
            }
            EXPECT_LE(toy.position().y, room.floorTop);
            EXPECT_NEAR(toy.localScale().x, ref->originalScale.x, 0.05f) << "its own full size on the floor";
            // Sent home before the next prop, so a toy left on the floor does not cover one that
            // is still to be pressed.
            ref->ResetMe();
            r.seconds(0.8f);
            EXPECT_FALSE(ItemMover::pressLock().held()) << "a reset leaves the press lock on";
        }
        // Props that are gone or wholly covered are skipped without a failure, so this keeps a
        // room from passing with hardly anything walked.
        EXPECT_GT(walked, 5);
    }
}

}  // namespace
}  // namespace boo::test
