// A child's finger is wider than a small toy: a press just beside a toy, off its
// picture, still picks it up, played on the real rooms. Between two toys the one
// drawn in front, then the nearer, is taken; a toy just behind a prop drawn at the
// point is not (the prop gets the press); a child in the open bar is taken the same way.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "characters/character_bar_controller.hpp"
#include "characters/character_manager.hpp"
#include "platform/ui/ui.hpp"
#include "room/press_rule.hpp"
#include "room/scene_leave.hpp"
#include "support/containers.hpp"

namespace boo::test {
namespace {

std::string heldName() { return ItemMover::selectedItem() ? ItemMover::selectedItem()->path() : "nothing"; }

/// Nothing a press at `p` would have picked before the margin: no draggable shape
/// within the old pick radius.
bool missesEveryShape(RealRoom& r, Vec3 p) {
    for (CollisionShape* s : r.engine.system<Physics>().overlapCircle({p.x, p.y}, ItemMover::kPickRadius,
                                                                      LayerMask::of(layers::InteractableObject)))
        if (RealRoom::draggable(s->node())) return false;
    return true;
}

/// Something else that takes presses, or another draggable's reach, is at `p`.
bool crowded(RealRoom& r, Vec3 p, const SceneNode& toy) {
    for (CollisionShape* s : r.engine.system<Physics>().overlapPoint({p.x, p.y}))
        if (!s->isTrigger && !s->node().compareTag("Ground") && &s->node() != &toy && !s->node().isDescendantOf(toy))
            return true;
    for (CollisionShape* s : r.engine.system<Physics>().overlapCircle({p.x, p.y}, ItemMover::kFingerWidth / 2,
                                                                      LayerMask::of(layers::InteractableObject)))
        if (&s->node() != &toy && RealRoom::draggable(s->node())) return true;
    return false;
}

/// A point beside the toy, off its picture and its shape, on a side where nothing
/// else is: inside its reach (`inReach`), where a finger lands that was meant for it,
/// or a little beyond its reach.
std::optional<Vec3> besideOf(RealRoom& r, SceneNode& toy, bool inReach) {
    Bounds pic = roomtaps::spriteBounds(toy);
    auto* cs = toy.getComponent<CollisionShape>();
    Bounds shape = cs->worldBounds();
    Bounds reach = ItemMover::reachOf(*cs);
    const Vec3 c = shape.center;
    // Distances outwards from the middle: where the toy's look ends, and its reach.
    struct Side {
        Vec3 dir;
        float drawn, reach;
    };
    const Side sides[] = {
        {{1, 0, 0}, std::max(pic.max().x, shape.max().x) - c.x, reach.max().x - c.x},
        {{-1, 0, 0}, c.x - std::min(pic.min().x, shape.min().x), c.x - reach.min().x},
        {{0, 1, 0}, std::max(pic.max().y, shape.max().y) - c.y, reach.max().y - c.y},
        {{0, -1, 0}, c.y - std::min(pic.min().y, shape.min().y), c.y - reach.min().y},
    };
    for (const Side& sd : sides) {
        float nearest = sd.drawn + ItemMover::kPickRadius + 0.02f;
        if (inReach && nearest >= sd.reach - 0.02f) continue;
        float d = inReach ? (nearest + sd.reach) / 2 : std::max(sd.reach, nearest) + 0.2f;
        Vec3 p = c + sd.dir * d;
        if (missesEveryShape(r, p) && !crowded(r, p, toy)) return p;
    }
    return std::nullopt;
}

// --- a press beside a small toy --------------------------------------------------

struct Small {
    const char* scene;
    const char* toy;
};

const Small kSmall[] = {
    {"HouseOutDoor", "Room/LadyBeetle"},
    {"PlayGroundScene", "Room/Popcorn"},
    {"ToyandKitchenScene", "Room/ToyRoom/ToyRocket"},
    {"WashroomScene", "Room/FishToy"},
    {"HallScene", "Room/Wardrobe/ShoeShelf/Point4/ShoesWitchy"},
};

void PrintTo(const Small& s, std::ostream* os) { *os << s.scene << " " << s.toy; }

class BesideASmallToy : public ::testing::TestWithParam<Small> {};

TEST_P(BesideASmallToy, PicksItUp) {
    const Small& s = GetParam();
    RealRoom r(s.scene, RealRoom::wide());
    SceneNode& toy = r.at(s.toy);
    std::optional<Vec3> p = besideOf(r, toy, true);
    ASSERT_TRUE(p) << "a clear spot beside " << s.toy;
    ASSERT_FALSE(PressRule::pictureHolds(toy, {p->x, p->y})) << "off its picture";
    r.pressAt(*p);
    EXPECT_EQ(ItemMover::selectedItem().get(), &toy) << "took " << heldName();
    r.liftAt(*p);
    r.seconds(0.8f);

    // Farther than a finger is wide: the floor, not the toy.
    std::optional<Vec3> far = besideOf(r, toy, false);
    if (far) {
        r.pressAt(*far);
        EXPECT_NE(ItemMover::selectedItem().get(), &toy) << "a press well away from it";
        r.liftAt(*far);
        r.seconds(0.8f);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, BesideASmallToy, ::testing::ValuesIn(kSmall));

// --- a press between two toys ----------------------------------------------------

struct Between {
    const char* scene;
    const char* a;
    const char* b;
    bool bInFront;         // b is drawn over a
    const char* expected;  // which of the two is taken
};

// The press lands nearer to a each time.
const Between kBetween[] = {
    {"HouseOutDoor", "Room/Snail", "Room/LadyBeetle", false, "a"},
    {"HouseOutDoor", "Room/Snail", "Room/LadyBeetle", true, "b"},
    {"HouseOutDoor", "Room/LadyBeetle", "Room/Snail", false, "a"},
    {"HouseOutDoor", "Room/LadyBeetle", "Room/Snail", true, "b"},
};

void PrintTo(const Between& b, std::ostream* os) {
    *os << b.scene << " " << b.a << " " << b.b << (b.bInFront ? " b in front" : "");
}

class BetweenTwoToys : public ::testing::TestWithParam<Between> {};

void setOrders(SceneNode& toy, int order) {
    for (SpriteView* sv : toy.getComponentsInChildren<SpriteView>(true)) sv->sortingOrder = order;
}

TEST_P(BetweenTwoToys, TakesTheOneDrawnInFrontThenTheNearer) {
    const Between& t = GetParam();
    RealRoom r(t.scene, RealRoom::wide());
    SceneNode& a = r.at(t.a);
    SceneNode& b = r.at(t.b);
    // Side by side where a stood, a gap of 0.3 between their pictures.
    b.setParent(nullptr, true);
    Bounds pa = roomtaps::spriteBounds(a);
    Bounds pb = roomtaps::spriteBounds(b);
    float shift = (pa.max().x + 0.3f + pb.extents.x) - pb.center.x;
    b.setPosition(b.position() + Vec3{shift, pa.center.y - pb.center.y, 0});
    setOrders(a, 20);
    setOrders(b, t.bInFront ? 21 : 20);
    r.frames();
    pb = roomtaps::spriteBounds(b);
    Bounds sa = a.getComponent<CollisionShape>()->worldBounds();
    Bounds sb = b.getComponent<CollisionShape>()->worldBounds();
    float left = std::max(pa.max().x, sa.max().x), right = std::min(pb.min().x, sb.min().x);
    ASSERT_GT(right - left, 2 * ItemMover::kPickRadius + 0.1f) << "a gap between them";
    Vec3 p{left + ItemMover::kPickRadius + 0.02f, pa.center.y, 0};
    ASSERT_TRUE(missesEveryShape(r, p));
    for (SceneNode* t2 : {&a, &b})
        ASSERT_TRUE(ItemMover::reachOf(*t2->getComponent<CollisionShape>()).contains2D(p))
            << "within a finger of " << t2->name();

    auto say = [&](SceneNode& n) {
        std::ostringstream o;
        o << n.name() << ": order " << n.getComponent<Holdable>()->GetHighestSortingOrderTapping() << ", "
          << PressRule::pictureDistance(n, {p.x, p.y}) << " away";
        return o.str();
    };
    r.pressAt(p);
    EXPECT_EQ(ItemMover::selectedItem().get(), std::string(t.expected) == "a" ? &a : &b)
        << "took " << heldName() << "; " << say(a) << "; " << say(b);
}

INSTANTIATE_TEST_SUITE_P(SmallToys, BetweenTwoToys, ::testing::ValuesIn(kBetween));

// --- a toy just behind a prop drawn at the point ---------------------------------

struct Behind {
    const char* scene;
    const char* exit;  // a prop whose press leads away
    const char* toy;
};

const Behind kBehind[] = {
    {"WashroomScene", "Room/WashingMachine", "Room/Octopus"},
    {"HouseOutDoor", "Room/HallDoor", "Room/Corn"},
    {"ToyandKitchenScene", "Room/ToyRoom/HallDoor", "Room/ToyRoom/ToyRocket"},
};

void PrintTo(const Behind& b, std::ostream* os) { *os << b.scene << " " << b.exit; }

class BesideAToyOnAProp : public ::testing::TestWithParam<Behind> {};

TEST_P(BesideAToyOnAProp, ThePropDrawnThereGetsThePress) {
    const Behind& t = GetParam();
    RealRoom r(t.scene, RealRoom::wide());
    SceneNode& exit = r.at(t.exit);
    SceneNode& toy = r.at(t.toy);
    Bounds shape = exit.getComponent<CollisionShape>()->worldBounds();
    Bounds pic = roomtaps::spriteBounds(exit);
    // The toy stands just inside the prop's picture, its right edge 0.3 left of the
    // prop's middle; the press lands in the prop's middle, off the toy.
    Vec3 mid{(std::max(shape.min().x, pic.min().x) + std::min(shape.max().x, pic.max().x)) / 2,
             (std::max(shape.min().y, pic.min().y) + std::min(shape.max().y, pic.max().y)) / 2, 0};
    toy.setParent(nullptr, true);
    Bounds tb = roomtaps::spriteBounds(toy);
    Bounds ts = toy.getComponent<CollisionShape>()->worldBounds();
    float right = std::max(tb.max().x, ts.max().x);
    toy.setPosition(toy.position() + Vec3{mid.x - 0.3f - right, mid.y - tb.center.y, 0});
    r.frames();
    ASSERT_TRUE(missesEveryShape(r, mid));
    ASSERT_TRUE(PressRule::pictureHolds(exit, {mid.x, mid.y})) << "the prop is drawn at the press";

    r.pressAt(mid);
    EXPECT_EQ(ItemMover::selectedItem().get(), nullptr) << "took " << heldName();
    r.liftAt(mid);
    EXPECT_TRUE(SceneLeave::pending()) << "the prop drawn there took the press";
}

INSTANTIATE_TEST_SUITE_P(ThreeRooms, BesideAToyOnAProp, ::testing::ValuesIn(kBehind));

// --- a child in the open bar -----------------------------------------------------

TEST(BesideAChildInTheBar, TakesThatChild) {
    RealRoom r("ToyandKitchenScene", RealRoom::wide());
    SceneNode& barButton = r.at("Main Camera/CharacterBar/Canvas/BarButton");
    UiScreenRect rect = layoutOf(barButton).rect;
    Vec2 c{rect.x + rect.w / 2, rect.y + rect.h / 2};
    r.press(c);
    r.release(c);
    r.seconds(0.9f);
    auto* bar = r.at("Main Camera/CharacterBar/Bar").getComponent<CharacterBarController>();
    ASSERT_TRUE(bar && bar->isCharacterPanelOpen);
    r.seconds(0.5f);

    for (int point : {0, 3}) {
        SceneNode& kid = *r.at("Main Camera/CharacterBar/Bar/Point" + std::to_string(point)).child(0);
        Bounds pic = roomtaps::spriteBounds(kid);
        Bounds shape = kid.getComponent<CollisionShape>()->worldBounds();
        // Just beside its shape, on its arm's picture, clear of its neighbours.
        ASSERT_GT(pic.max().x - shape.max().x, 0.25f) << "drawn wider than its shape";
        Vec3 p{shape.max().x + 0.2f, pic.center.y, 0};
        for (int other = 0; other < 7; ++other) {
            if (other == point) continue;
            if (SceneNode* o = r.at("Main Camera/CharacterBar/Bar/Point" + std::to_string(other)).child(0)) {
                ASSERT_GT(PressRule::pictureDistance(*o, {p.x, p.y}), 0.2f) << o->name();
            }
        }
        ASSERT_TRUE(bar->barContains(p));
        ASSERT_TRUE(missesEveryShape(r, p));
        r.pressAt(p);
        EXPECT_EQ(ItemMover::selectedItem().get(), &kid) << "took " << heldName();
        r.liftAt(p);
        r.seconds(1.0f);
        EXPECT_TRUE(kid.getComponent<CharacterManager>()->isInCharacterBar) << "let go on the bar, back in it";
    }
}

}  // namespace
}  // namespace boo::test
