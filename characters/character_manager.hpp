#pragma once
// A doll the child takes out of the character bar: it sits on chairs, beds and
// ride seats (with the seat's pose), stands on the floor, holds toys in its two
// hands, changes dress and shoes, and goes back into the bar or to where it was
// picked up when nothing can hold it. It remembers the pose it shows, so a
// character hidden by a cupboard and shown again still sits.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objects/interactable.hpp"

namespace boo {

class AnimationPlayer;
class CollisionShape;
class PlacingObjectData;
class SceneNode;

struct CharacterManagerDef {
    bool autoGetParts = false;
    std::vector<const SoundClip*> characterVoices;
    bool willChangeDress = true;
    std::vector<Ref<SceneNode>> arrayOfShoes;
};

class CharacterManager : public Interactable {
public:
    const CharacterManagerDef& def() const { return def_; }
    static constexpr std::string_view kTag = "Character";
    static constexpr std::string_view kBarLayer = "Character_Layer";
    /// The pose for two full hands, when the character has it.
    static constexpr std::string_view kHoldBothState = "HoldBoth";
    static constexpr float kSitSearchRadius = 0.15f;

    // Scene data.
    bool isInCharacterBar = true;
    std::vector<Ref<SceneNode>> arrayOfDress;
    Ref<SceneNode> Smile, Sad, Surprize, Normal;
    /// Slot 0 the left hand, slot 1 the right: placing-area nodes whose child 0 is the point.
    std::vector<Ref<SceneNode>> arrayOfHands{Ref<SceneNode>(), Ref<SceneNode>()};

    // Working state.
    bool stopRecursion = false;
    int currentDressNumber = -1;
    int currentShoesNumber = -1;
    std::string MyClipOnDisable;

    CharacterManager() { wantsUpdate(); }
    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    // --- drop ----------------------------------------------------------------------
    void InteractedWith() override;
    void ResetMyCharacter();

    // --- clothes -------------------------------------------------------------------
    void ChangeMyDressTo(int index);
    void ChangeMyShoesTo(int index);
    void GetActiveDressNumber();
    void GetActiveShoesNumber();

    // --- animation -----------------------------------------------------------------
    void SetMyAnimationName(const AnimationClip& clip) override;
    void ChangeLeftHandSorting(int orderNumber);
    void ChangeRightHandSorting(int orderNumber);
    void ResetMyAnimatorEventValues();

    // --- what the item mover, floor rule and bar ask ---------------------------------
    bool isCharacter() const override { return true; }
    bool inCharacterBar() const override { return isInCharacterBar; }
    std::span<const SoundClip* const> pickUpVoices() const override { return def_.characterVoices; }

    /// Hand `slot` (0 left, 1 right), its placing area and the item it holds.
    SceneNode* hand(std::size_t slot) const;
    PlacingObjectData* handArea(std::size_t slot) const;
    SceneNode* heldIn(std::size_t slot) const;
    /// The placing area on the character's own node, if it has one.
    PlacingObjectData* ownArea() const;
    /// Switches every placing area's trigger shape on or below the character (hands
    /// included). `includeInactive` reaches hidden ones too.
    void setAreaShapes(bool on, bool includeInactive = false);

private:
    friend struct DefAccess;
    CharacterManagerDef def_;
    /// The own ground search down a ray, onto the nearest floor line. Only the
    /// character's drop calls it; the toy's floor search stays as it is.
    void standOnGround();
    bool sitOnArea(CollisionShape& shape, bool below, const RayHit* hit);
    /// The nearest free listed seat that the body's box covers (its shape or a
    /// free point inside the box); false when there is none.
    bool sitOnSeatUnderBody();
    void sitIn(PlacingObjectData& area, bool below, const RayHit* hit);
    void sitOnPoint(PlacingObjectData& area, SceneNode& point, bool below);
    void releaseHands(bool clearPlaceFlag);
    /// Back to where the finger took it, resolved once more there.
    void backToPickUpPlace();
    /// Two hands that both drive the pose agree on one: both full, or the one still
    /// full; on a seat the seat's pose wins and the hands only hold.
    void reconcileHands();
    void keepHeldItemsUpright();
    /// The placing area whose point the character sits on, if it sits.
    PlacingObjectData* seat() const;
    AnimationPlayer* player() const;
    bool stopAnimationEvent = false;
};

}  // namespace boo
