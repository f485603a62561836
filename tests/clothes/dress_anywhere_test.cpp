// A garment let go anywhere on a child of the real hall dresses it: over the
// head, the body, the legs or the feet, a dress and a pair of shoes alike, every
// child standing there. What the child wore lies folded beside it.

#include <string>

#include "characters/character_manager.hpp"
#include "clothes/hall.hpp"

using namespace boo;
using test::Hall;

namespace {

struct Part {
    const char* name;
    float height;  // above the feet, in the template's units (a child is 4.6 tall)
};

// The joints of the character template: ankles, knees, chest, the face.
const Part kParts[] = {{"feet", 0.15f}, {"legs", 0.7f}, {"body", 1.9f}, {"head", 3.6f}};

struct Garment {
    const char* path;
    bool dress;
    int index;  // the variant it stands for at the start
};

const Garment kGarments[] = {
    {"Room/Wardrobe/DressShelf/Point0/DressPumpkin", true, 1},
    {"Room/Wardrobe/ShoeShelf/Point2/ShoesFrogs", false, 2},
};

const char* const kChildren[] = {"Room/Vlad", "Room/Wanda", "Room/Luna"};

/// Picks the garment up where its picture is and lets go with the finger at `at`.
void letGoWithFingerAt(Hall& h, SceneNode& item, Vec3 at) {
    Vec3 from = item.position() + Hall::grip(item);
    h.press(h.px(from));
    ASSERT_EQ(ItemMover::selectedItem().get(), &item) << item.name() << " was not picked up";
    for (int i = 1; i <= 8; ++i) h.drag(h.px(lerp(from, at, i / 8.0f)));
    h.release(h.px(at));
    h.seconds(0.8f);
}

TEST(DressAnywhere, ADressOrShoesLetGoOverAnyPartOfAChildDressIt) {
    for (const char* who : kChildren) {
        for (const Garment& g : kGarments) {
            for (const Part& part : kParts) {
                std::string what = std::string(who) + ", " + (g.dress ? "dress" : "shoes") + " over the " + part.name;
                Hall h;
                SceneNode& child = h.at(who);
                CharacterManager& c = Hall::cm(child);
                SceneNode& item = h.at(g.path);
                int& worn = g.dress ? c.currentDressNumber : c.currentShoesNumber;
                int wornBefore = worn;
                int otherBefore = g.dress ? c.currentShoesNumber : c.currentDressNumber;
                ASSERT_NE(wornBefore, g.index) << what;

                Vec3 at = child.position() + Vec3{0, part.height * child.lossyScale().y, 0};
                letGoWithFingerAt(h, item, at);

                EXPECT_EQ(worn, g.index) << what << ": wears it";
                EXPECT_EQ(Hall::shownIndex(g.dress ? c.arrayOfDress : c.def().arrayOfShoes), g.index) << what;
                EXPECT_EQ(g.dress ? c.currentShoesNumber : c.currentDressNumber, otherBefore) << what;
                EXPECT_EQ(Hall::cloth(item).currentIndexHolding, wornBefore) << what << ": holds the old one";
                EXPECT_EQ(Hall::look(item), Hall::foldedLook(item)) << what << ": folded";
                EXPECT_FALSE(Hall::cloth(item).ChildOfPAO) << what << ": on the floor";
                Bounds body = child.getComponent<CollisionShape>()->worldBounds();
                Bounds it = item.getComponent<SpriteView>()->bounds();
                EXPECT_TRUE(it.max().x < body.min().x || it.min().x > body.max().x) << what << ": beside the child";
                EXPECT_TRUE(h.onLayer(item, "Default")) << what;
                EXPECT_FALSE(ItemMover::pressLock().held()) << what;
            }
        }
    }
}

TEST(DressAnywhere, LetGoBesideAChildTheGarmentFallsAndNobodyChanges) {
    Hall h;
    SceneNode& wanda = h.wanda();
    CharacterManager& c = Hall::cm(wanda);
    int dress = c.currentDressNumber;
    SceneNode& item = h.at(kGarments[0].path);
    Bounds body = wanda.getComponent<CollisionShape>()->worldBounds();
    // Well clear of her outline, and of the unfolded dress's width.
    letGoWithFingerAt(h, item, {body.min().x - 2.5f, body.center.y, 0});
    EXPECT_EQ(c.currentDressNumber, dress);
    EXPECT_EQ(Hall::cloth(item).currentIndexHolding, kGarments[0].index);
    EXPECT_EQ(Hall::look(item), Hall::foldedLook(item));
    EXPECT_FALSE(ItemMover::pressLock().held());
}

}  // namespace
