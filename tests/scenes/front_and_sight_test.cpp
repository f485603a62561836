// What is drawn in front gets the press, and nothing a child drops or taps goes out
// of sight, played on the real rooms: a toy lying in front of each exit is picked
// up (and the exit still leads away when pressed itself), an item tapped in each
// open container stays in front of the container, a toy let go over a full area
// ends where it shows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "objects/placing_object_data.hpp"
#include "room/press_rule.hpp"
#include "room/scene_leave.hpp"
#include "scenes/seen.hpp"
#include "support/containers.hpp"

namespace boo::test {
namespace {

/// The front-most of `n`'s own visible sprites whose rectangle holds `p`, leaving
/// out draggable objects lying on or in it; layer -1 when none does.
DrawKey drawnOver(const SceneNode& n, Vec3 p, const SceneNode* skip = nullptr) {
    DrawKey best;
    if (!n.activeInHierarchy() || &n == skip) return best;
    for (SpriteView* sv : n.getComponents<SpriteView>())
        if (sv->visible() && sv->bounds().contains2D(p))
            best = std::max(best, DrawKey{sv->sortingLayerIndex(), sv->sortingOrder});
    for (const auto& k : n.children())
        if (!k->getComponent<Holdable>()) best = std::max(best, drawnOver(*k, p, skip));
    return best;
}

/// A spot of `toy` that no other picture of the room is drawn over (the middle
/// first, then outwards); none when the room hides all of it.
std::optional<Vec3> seenSpot(RealRoom& r, SceneNode& toy) {
    Bounds b = roomtaps::spriteBounds(toy);
    DrawKey mine = PressRule::frontOf(toy);
    std::vector<SpriteView*> views = r.engine.findObjectsOfType<SpriteView>();
    for (float fy : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f})
        for (float fx : {0.5f, 0.3f, 0.7f, 0.15f, 0.85f}) {
            Vec3 p{b.min().x + b.size().x * fx, b.min().y + b.size().y * fy, 0};
            bool covered = false;
            for (SpriteView* sv : views) {
                const SceneNode& n = sv->node();
                if (&n == &toy || n.isDescendantOf(toy) || !sv->visible()) continue;
                // A finger is no point: a spot by the edge of a picture in front is its.
                Bounds over = sv->bounds();
                over.extents = over.extents + Vec3{ItemMover::kPickRadius, ItemMover::kPickRadius, 0};
                if (DrawKey{sv->sortingLayerIndex(), sv->sortingOrder} > mine && over.contains2D(p)) {
                    covered = true;
                    break;
                }
            }
            if (!covered) return p;
        }
    return std::nullopt;
}

bool hiddenByRoom(RealRoom& r, SceneNode& toy) { return !seenSpot(r, toy); }

// --- a toy in front of an exit ---------------------------------------------------

struct Exit {
    const char* scene;
    const char* exit;     // a prop whose press leads to another scene
    const char* toy;      // a free toy of the same room
    float across = 0.5f;  // where along the exit's foot it is let go (clear of other props)
};

const Exit kExits[] = {
    {"HouseOutDoor", "Room/HallDoor", "Room/Corn"},
    {"HouseOutDoor", "Room/JigSawEasel", "Room/PicnicTable/TableTop/Point1/Apple"},
    {"PlayGroundScene", "Room/HallSign", "Room/IceCream", 0.1f},
    {"PlayGroundScene", "Room/PhotoStand", "Room/Popcorn"},
    {"ToyandKitchenScene", "Room/ToyRoom/HallDoor", "Room/ToyRoom/ToyRocket"},
    {"ToyandKitchenScene", "Room/Divider/Clock", "Room/ToyRoom/ToyRocket"},
    {"ToyandKitchenScene", "Room/Kitchen/WashroomDoor", "Room/Kitchen/Worktop/CounterTop/Point0/Teapot"},
    {"WashroomScene", "Room/WashingMachine", "Room/Octopus"},
    {"WashroomScene", "Room/ToyRoomDoor", "Room/FishToy"},
};

void PrintTo(const Exit& e, std::ostream* os) { *os << e.scene << " " << e.exit; }

class ToyInFrontOfAnExit : public ::testing::TestWithParam<Exit> {};

TEST_P(ToyInFrontOfAnExit, IsPickedUpAndTheRoomStays) {
    const Exit& e = GetParam();
    RealRoom r(e.scene, RealRoom::wide());
    SceneNode& exit = r.at(e.exit);
    SceneNode& toy = r.at(e.toy);
    Bounds shape = exit.getComponent<CollisionShape>()->worldBounds();

    // Let go at the exit's foot, where a child leaves a toy by a door.
    Vec3 foot{shape.min().x + shape.size().x * e.across, shape.min().y + 0.35f, 0};
    SceneNode* took = r.carry(RealRoom::middleOf(toy), foot);
    ASSERT_EQ(took, &toy) << (took ? took->path() : "nothing") << " was picked up";
    Vec3 m = RealRoom::middleOf(toy);
    if (!shape.contains2D(m)) {
        // A wall prop: the toy fell to the floor below it. Stand it in front by hand,
        // drawn over the prop as if left on a shelf there.
        toy.setParent(exit.parent(), true);
        toy.setPosition(toy.position() + (shape.center - m));
        int over = PressRule::frontOf(exit).order + 1 - PressRule::frontOf(toy).order;
        for (SpriteView* sv : toy.getComponentsInChildren<SpriteView>(true)) sv->sortingOrder += std::max(over, 0);
        r.frames();
        m = RealRoom::middleOf(toy);
    }
    ASSERT_TRUE(shape.contains2D(m)) << "the toy lies on the exit's touch shape";
    EXPECT_FALSE(hiddenByRoom(r, toy)) << "the toy shows in front of the exit";

    r.pressAt(m);
    EXPECT_EQ(ItemMover::selectedItem().get(), &toy)
        << "the toy drawn in front is picked up, not "
        << (ItemMover::selectedItem() ? ItemMover::selectedItem()->path() : "nothing");
    r.liftAt(m);
    r.seconds(0.8f);
    EXPECT_FALSE(SceneLeave::pending()) << "the exit behind it did not take the press";

    // The exit itself still leads away.
    auto free = r.freePointIn(shape);
    ASSERT_TRUE(free);
    r.tap(*free);
    EXPECT_TRUE(SceneLeave::pending()) << "a press on the exit itself leads away";
}

INSTANTIATE_TEST_SUITE_P(EveryExit, ToyInFrontOfAnExit, ::testing::ValuesIn(kExits));

// --- an item tapped in an open container ------------------------------------------

struct Box {
    SceneNode* node;
    std::vector<SceneNode*> parts;  // what the child sees of it: doors, fronts, pictures
    std::vector<Ref<CollisionShape>> areas;
};

std::vector<Box> containersOf(RealRoom& r) {
    std::vector<Box> out;
    for (LockerObject* l : r.engine.findObjectsOfType<LockerObject>()) {
        if (!l->def().isWorkingIndependently) continue;
        Box b{&l->node(), {&l->node()}, l->arrayOfAreaUnderConsidration};
        for (SceneNode* pic : {l->OpenStateImage.get(), l->CloseStateImage.get()})
            if (pic) b.parts.push_back(pic);
        out.push_back(b);
    }
    for (CurtainHandler* c : r.engine.findObjectsOfType<CurtainHandler>())
        out.push_back({&c->node(), {&c->node(), c->CurtainObject.get()}, c->arrayOfAreaUnderConsidration});
    for (CellDoorHandler* c : r.engine.findObjectsOfType<CellDoorHandler>())
        out.push_back({&c->node(), {&c->node(), c->Gate.get()}, c->AreaToEffect});
    return out;
}

std::vector<SceneNode*> itemsIn(const Box& b) {
    std::vector<SceneNode*> items;
    for (const Ref<CollisionShape>& a : b.areas)
        if (CollisionShape* s = a.get())
            for (Interactable* i : s->node().getComponentsInChildren<Interactable>(false))
                if (!i->node().parent()->getComponent<Interactable>()) items.push_back(&i->node());
    return items;
}

class TappedInAContainer : public ::testing::TestWithParam<const char*> {};

TEST_P(TappedInAContainer, StaysInFrontOfTheContainer) {
    RealRoom r(GetParam(), RealRoom::wide());
    std::vector<Box> boxes = containersOf(r);
    ASSERT_FALSE(boxes.empty());
    int checked = 0;
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.node->path());
        if (isShut(*b.node)) {
            auto aim = aimAt(r, *b.node);
            ASSERT_TRUE(aim);
            r.tap(*aim);
            r.seconds(0.8f);
        }
        ASSERT_FALSE(isShut(*b.node));
        for (SceneNode* item : itemsIn(b)) {
            SCOPED_TRACE(item->path());
            // Which of the container's pictures over the item it is drawn in front of: the
            // chest's front hides the bottom of a toy in it, a drawer's front does not.
            auto inFrontOf = [&] {
                std::vector<bool> over;
                Bounds ib = roomtaps::spriteBounds(*item);
                DrawKey mine = PressRule::frontOf(*item);
                for (SceneNode* part : b.parts)
                    for (SpriteView* sv : part->getComponentsInChildren<SpriteView>(false))
                        if (!sv->node().isDescendantOf(*item) && !sv->node().getComponent<Holdable>() && sv->visible())
                            over.push_back(DrawKey{sv->sortingLayerIndex(), sv->sortingOrder} < mine &&
                                           sv->bounds().contains2D(ib.center));
                return over;
            };
            std::vector<bool> before = inFrontOf();
            r.pressAt(RealRoom::middleOf(*item));
            EXPECT_EQ(ItemMover::selectedItem().get(), item) << "a tap at its middle takes it";
            r.liftAt(RealRoom::middleOf(*item));
            r.seconds(0.8f);
            std::vector<bool> after = inFrontOf();
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t k = 0; k < before.size(); ++k)
                EXPECT_TRUE(!before[k] || after[k]) << "the tap put it behind picture " << k << " of the container";
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, TappedInAContainer,
                         ::testing::Values("ToyandKitchenScene", "WashroomScene", "PlayGroundScene"));

// --- a toy let go over a full area --------------------------------------------------

struct FullArea {
    const char* scene;
    const char* area;  // every point taken at the start
    const char* toy;
};

const FullArea kFull[] = {
    {"PlayGroundScene", "Room/Sandpit/Sand", "Room/SoccerBall"},
    {"PlayGroundScene", "Room/Sandpit/Sand", "Room/IceCream"},
    {"PlayGroundScene", "Room/Sandpit/Sand", "Room/Skateboard"},
    {"WashroomScene", "Room/TowelShelf/ShelfTop", "Room/Octopus"},
    {"ToyandKitchenScene", "Room/ToyRoom/Bookshelf/Shelf1", "Room/ToyRoom/ToyRocket"},
};

void PrintTo(const FullArea& f, std::ostream* os) { *os << f.scene << " " << f.area << " " << f.toy; }

class DroppedOnAFullArea : public ::testing::TestWithParam<FullArea> {};

TEST_P(DroppedOnAFullArea, EndsWhereItShows) {
    const FullArea& f = GetParam();
    RealRoom r(f.scene, RealRoom::wide());
    SceneNode& areaNode = r.at(f.area);
    auto* area = areaNode.getComponent<PlacingObjectData>();
    ASSERT_NE(area, nullptr);
    for (const Ref<SceneNode>& p : area->arrayOfPoints) ASSERT_GT(p->childCount(), 0u) << "the area starts full";
    SceneNode& toy = r.at(f.toy);
    Bounds a = areaNode.getComponent<CollisionShape>()->worldBounds();
    // Over each part of the area, as a child lets go anywhere on it.
    for (float fx : {0.2f, 0.5f, 0.8f}) {
        SCOPED_TRACE(fx);
        Vec3 over{a.min().x + a.size().x * fx, a.center.y, 0};
        ASSERT_EQ(r.carry(RealRoom::middleOf(toy), over), &toy);
        EXPECT_FALSE(RealRoom::onDragLayer(toy));
        std::optional<Vec3> seen = seenSpot(r, toy);
        ASSERT_TRUE(seen) << "let go at " << over.x << ", hidden at " << toy.position().x;
        Vec3 m = *seen;
        r.pressAt(m);
        EXPECT_EQ(ItemMover::selectedItem().get(), &toy)
            << "a press where it shows takes it again, not "
            << (ItemMover::selectedItem() ? ItemMover::selectedItem()->path() : "nothing");
        r.liftAt(m);
        r.seconds(0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFullArea, DroppedOnAFullArea, ::testing::ValuesIn(kFull));

// --- the rooms as they start ---------------------------------------------------------

class AtTheStart : public ::testing::TestWithParam<const char*> {};

TEST_P(AtTheStart, EveryFreeToyShowsAndComesUpAtTheMiddleOfWhatShows) {
    RealRoom r(GetParam(), RealRoom::wide());
    std::vector<SceneNode*> toys;
    for (Interactable* i : r.engine.findObjectsOfType<Interactable>())
        if (RealRoom::draggable(i->node()) && !i->isCharacter() && !i->inCharacterBar()) toys.push_back(&i->node());
    ASSERT_FALSE(toys.empty());
    std::map<SceneNode*, Seen> seen = seenOf(r, toys);
    for (SceneNode* toy : toys) {
        SCOPED_TRACE(toy->path());
        const Seen& s = seen[toy];
        // A thin lighter shows some 390 px whole; a toy hidden but for its rim, far less.
        if (s.pixels < 150) {
            ADD_FAILURE() << "only " << s.pixels << " px of it show";
            continue;
        }
        r.pressAt(s.middle);
        EXPECT_EQ(ItemMover::selectedItem().get(), toy)
            << "a press at the middle of what shows takes it, not "
            << (ItemMover::selectedItem() ? ItemMover::selectedItem()->path() : "nothing");
        r.liftAt(s.middle);
        r.seconds(0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, AtTheStart,
                         ::testing::Values("HallScene", "HouseOutDoor", "PlayGroundScene", "ToyandKitchenScene",
                                           "WashroomScene"));

}  // namespace
}  // namespace boo::test
