#pragma once
// A dress or a pair of shoes lying in a room. It stands for one variant of a
// character's clothes: folded on a shelf, in a basket or on the floor, unfolded in
// the finger and on a hanger. Dropped on a character who may be dressed it swaps:
// the character puts it on, and the item becomes what the character wore before,
// folded, and falls to the floor.

#include <string>
#include <vector>

#include "objects/interactable.hpp"

namespace boo {

class CharacterManager;

struct ClothAttacherObjectsDef {
    std::vector<Ref<CollisionShape>> myFoldedArea;
    std::string targetObjectTag = "Character";
    std::vector<const Sprite*> foldedTextures;
    std::vector<const Sprite*> unfoldedTextures;
};

class ClothAttacherObjects : public Interactable {
public:
    const ClothAttacherObjectsDef& def() const { return def_; }
    static constexpr std::string_view kDressTag = "Dress";
    static constexpr std::string_view kShoesTag = "Shoes";
    /// The drop looks this far around the item, in widths of its sprite.
    static constexpr float kDropRadiusOfWidth = 0.25f;
    /// Room left between a character and the clothes it took off.
    static constexpr float kAsideGap = 0.1f;

    // Scene data.
    int currentIndexHolding = 0;

    // Working state.

    void start() override;

    void InteractedWith() override;
    void DetectNearestGround(bool onGround = false) override;
    /// Falls to the nearest floor of the room (a hook for scene events).
    void GoToGround();

    /// Shows the folded (or unfolded) look of the variant it stands for and fits
    /// its box to it.
    void Refold();
    void Unfold();
    bool folded() const { return folded_; }

    // Hooks of the mover and the reset.
    void leavePlace() override;

protected:
    void refitShapeOnReset() override;

private:
    friend struct DefAccess;
    ClothAttacherObjectsDef def_;
    void show(const std::vector<const Sprite*>& looks, bool folded);
    bool isFoldedArea(const CollisionShape* shape) const;
    /// Swaps clothes with the character; false when it may not be dressed in this item.
    bool dress(CharacterManager& c);
    /// The dressable character whose body box the item's own box covers most.
    CharacterManager* characterUnderOutline() const;
    /// Tries the area of `shape`; `below` is the ray's pass. True when it took the item.
    bool dropInto(CollisionShape& shape, bool below, const RayHit* hit);
    void settleInArea(PlacingObjectData& area, CollisionShape& shape, bool below, const RayHit* hit);
    void settleOnPoint(PlacingObjectData& area, CollisionShape& shape, SceneNode& point, bool below);
    void playAreaState(PlacingObjectData& area);
    void hideChild();
    void stepAsideFrom(CharacterManager& c);
    /// Puts the garment in the room of the floor it lies on.
    void lieOn(SceneNode& ground);
    void fallTo(SceneNode& ground, bool thenLayer);

    bool folded_ = true;
    Ref<SpriteView> mySpriteRenderer;
};

}  // namespace boo
