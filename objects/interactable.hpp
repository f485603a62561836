#pragma once
// A toy: something the child picks up, drags and drops. It remembers where the
// room started it, lands in placing areas or on the floor, is layered among its
// neighbours, and plays its own sounds. Characters and clothes derive from it and
// bring their own drop rules.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/item_mover.hpp"

namespace boo {

class CollisionShape;
class PlacingObjectData;
class SceneNode;
class SpriteView;
struct RayHit;
struct Sprite;

/// A script on an interactable's node that keeps start state of its own (a filling
/// glass) and puts it back when the object is reset.
class ResetsWithInteractable {
public:
    virtual ~ResetsWithInteractable() = default;
    virtual void onInteractableReset() = 0;
};

class Interactable : public Holdable {
public:
    static constexpr std::string_view kRestLayer = "Default";
    static constexpr float kDropRadius = 0.1f;
    static constexpr float kPointMoveTime = 0.25f;
    static constexpr float kSlideTime = 0.5f;
    /// Floor further than this below an object is not looked at.
    static constexpr float kGroundReach = 100;
    /// What a taken point scores in the nearest-point search.
    static constexpr float kTakenPoint = 100;

    // Scene data (isAllowToDrag, isAllowToChangeAnimation, ChildOfPAO and
    // ObjectToTurnOnTap are on Holdable).
    std::vector<Ref<CollisionShape>> arrayOfAreasToCollideWith;
    bool isCheckDownwards = true;
    bool isAlreadyOnGround = false;
    AnimationClip animationToTrigger;
    const SoundClip* tappingSound = nullptr;
    std::vector<const SoundClip*> arrayOfObjectPlacedSounds;
    bool isLoopType = false;
    float ClipVolume = 0.5f;
    bool setMySpriteOnReset = false;
    bool deleteOnReset = false;

    // Working state.
    Ref<SoundChannel> myAudioSource;
    Vec3 originalPosition;
    Ref<SceneNode> lastInteractedWithObject;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // --- drop (overridable) ------------------------------------------------------
    void InteractedWith() override;
    virtual void DetectNearestGround(bool onGround = false);

    // --- start place, sounds, effects ----------------------------------------------
    void ResetMe();
    void StartAction();
    void EndAction();
    void PlayLoopSound();
    void StopLoopSound() override;

    // --- layering ----------------------------------------------------------------
    int GetLowesetSortingOrder();
    int GetHighestSortingOrder();
    int GetHighestSortingOrderTapping() override;
    void ChangeMySortingOrderAccordingToGround(int l, std::string_view sortingOrderLayer = kRestLayer);
    void ChangeMySortingOrderAccordingToPlace(int l, std::string_view sortingOrderLayer = kRestLayer);
    void ChangeMySortingOrderAccordingToWorld();
    /// Every SpriteView of the object, active or not, in tree order (own first).
    std::vector<SpriteView*> spriteViews() const;

    // --- what the floor rule and the item mover ask of characters -------------------
    /// A character standing in the character bar is left alone by the floor rule.
    virtual bool inCharacterBar() const { return false; }
    /// Voices a character says when picked up (one of the first three).
    virtual std::span<const SoundClip* const> pickUpVoices() const { return {}; }

    // --- Holdable ------------------------------------------------------------------
    void playPickUpSound() override;
    void leavePlace() override;
    void closeOwnAreas() override;
    /// Switches the trigger shapes of the active placing areas inside the object on.
    void openOwnAreas();

    /// A move of a drop is still under way and its end will free the press lock.
    bool holdsPressLock() const { return holdsLock_; }
    int initialSortingOrder() const { return initSortingOrder; }
    SceneNode* initialParent() const { return initParent.get(); }

protected:
    /// The nearest floor line ("Ground") that a ray straight down from the object hits
    /// within kGroundReach, leaving out the object's own shapes; nullptr when none.
    SceneNode* nearestGroundBelow(Vec2 down = {0, -1}) const;

    Ref<SceneNode> initParent;
    int initSortingOrder = 0;
    bool initAllowToDrag = true;
    bool initChildOfPAO = false;
    const Sprite* initSprite = nullptr;

    int FindNearestAvailableChildPointInArea(int Index);
    void PlayARandomPlaceOrItemSound(const std::vector<const SoundClip*>& PODSounds, bool isLoop,
                                     SoundChannel* mySource);
    /// Clothes swap their box shape for one that fits a new sprite.
    virtual void refitShapeOnReset() {}
    /// Removes the node's box shape and adds a new one sized to the current sprite.
    void replaceBoxShape();
    /// A toy without a shape of its own gets a box around the pictures it shows.
    void giveShapeIfNone();
    /// Remembers a move of a drop, which picking the object up ends. With holdsLock
    /// the press lock stays on until the move calls releaseLock().
    Tween settle(Tween t, bool holdsLock);
    /// The object has come to rest: the room may take the next press.
    void releaseLock();

private:
    bool dropIntoAreaUnder(CollisionShape& shape, bool below, const RayHit* hit);
    void landInArea(PlacingObjectData& area);
    void enterPoint(PlacingObjectData& area, SceneNode& point);
    void landOnPoint(PlacingObjectData& area, SceneNode& point);
    void landInAreaBelow(PlacingObjectData& area, const RayHit& hit);
    void landOnPointBelow(PlacingObjectData& area, SceneNode& point);
    void playAreaClip(PlacingObjectData& area);
    void playOwnState(const std::string& state);
    void arrivedAtPoint(PlacingObjectData& area, SceneNode& point);
    /// Moves the lowest order to l on the layer; returns the new highest order.
    int shiftOrders(int l, std::string_view sortingOrderLayer);
    /// Stops the moves of an earlier drop; their ends no longer apply.
    void endSlides();
    /// Drawn wholly behind a prop in front of it (let go over a full sandpit), the
    /// object steps out sideways to where it shows. True when it moved.
    bool stepOutOfHiding();
    /// The floor rule leaves the object where it is: the room is laying out its start
    /// (things stay where the scene put them), or it has just stepped out once.
    bool stayPut_ = false;
    /// The start place could not be used: sit there anyway rather than drop again.
    bool redropping_ = false;
    std::vector<Tween> settles_;
    bool holdsLock_ = false;
};

}  // namespace boo
