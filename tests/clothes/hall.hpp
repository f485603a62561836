#pragma once
// The real hall: clothes on the wardrobe's rail and shelves and on the coat hooks,
// Vlad, Wanda and Luna standing in the room, the mannequins and their arrows.

#include "characters/cloth_attacher_objects.hpp"
#include "support/real_room.hpp"

namespace boo::test {

struct Hall : RealRoom {
    Hall() : RealRoom("HallScene") {}
    static ClothAttacherObjects& cloth(SceneNode& n) { return *n.getComponent<ClothAttacherObjects>(); }
    static const Sprite* look(SceneNode& n) { return n.getComponent<SpriteView>()->sprite; }
    static const Sprite* foldedLook(SceneNode& n) {
        auto& c = cloth(n);
        return c.def().foldedTextures[static_cast<std::size_t>(c.currentIndexHolding)];
    }
    static const Sprite* unfoldedLook(SceneNode& n) {
        auto& c = cloth(n);
        return c.def().unfoldedTextures[static_cast<std::size_t>(c.currentIndexHolding)];
    }
    /// The item's box fits the sprite it shows.
    static bool boxFitsLook(SceneNode& n) {
        Bounds s = n.getComponent<SpriteView>()->bounds();
        auto* shape = n.getComponent<CollisionShape>();
        if (!shape) return false;
        Bounds b = shape->worldBounds();
        return std::abs(b.size().x - s.size().x) < 0.02f && std::abs(b.size().y - s.size().y) < 0.02f &&
               std::abs(b.center.y - s.center.y) < 0.02f;
    }
    /// Where a finger takes the item: inside the look it shows.
    static Vec3 grip(SceneNode& n) {
        Bounds s = n.getComponent<SpriteView>()->bounds();
        return s.center - n.position();
    }
    void carryCloth(SceneNode& n, Vec3 to) { carryBy(n, to, grip(n) * (1 / n.lossyScale().y)); }
    SceneNode& wanda() { return at("Room/Wanda"); }
    SceneNode& vlad() { return at("Room/Vlad"); }
    /// A point on a character's chest, well above the floor lines.
    Vec3 chest(SceneNode& c) { return c.position() + Vec3{0, 2.2f, 0}; }
    static int shownIndex(const std::vector<Ref<SceneNode>>& row) {
        int shown = -1;
        for (std::size_t i = 0; i < row.size(); ++i)
            if (row[i] && row[i]->activeSelf()) {
                if (shown >= 0) return -2;  // two shown at once
                shown = static_cast<int>(i);
            }
        return shown;
    }
};

}  // namespace boo::test
