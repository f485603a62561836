#pragma once
// A placing area: a shelf, a table, a bed, a hand. Dropped objects sit on its free
// points (a point is free when it has no child), or anywhere in it when it has no
// points. The area decides the layering, sound and animation of what lands in it.

#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/audio/sound_channel.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/object.hpp"

namespace boo {

class AnimationPlayer;
class CollisionShape;
class SceneNode;
class SpriteView;

class PlacingObjectData : public Script {
public:
    using ObjectPlacedTo = Callback<SceneNode*>;

    // Scene data.
    bool isTouchedObjectReset = false;
    bool isManualMode = false;
    Ref<SpriteView> objectForReference_SP;
    int sortingOrderOfPlacingObject = 0;
    bool isAutoGet = false;
    std::vector<Ref<SceneNode>> arrayOfPoints;
    bool ResetHandItemsOnPlace = false;
    bool SetMeAfterPlacing = false;
    bool UseAnimattorOfParent = false;
    Ref<AnimationPlayer> MyParent;
    AnimationClip clipToPlay;
    std::vector<const SoundClip*> arrayOfObjectPlacedSounds;
    bool isLoopType = false;
    float ClipVolume = 0.5f;

    /// Raised with the point when a placed object has arrived there.
    Event<SceneNode*> OnObjectPlaced;

    // Working state.
    Ref<SoundChannel> myAudioSource;
    Ref<CollisionShape> myCollider2D;
    bool ForOnceTimeCalling = true;

    PlacingObjectData() { wantsUpdate(); }
    void onEnable() override;
    void start() override;
    void update() override;

    /// The order for the lowest SpriteView of an object placed here: one above the
    /// reference picture unless the area is in manual mode.
    int getSortingOrderToPlace();
    void PlayObjectPlacedEvent(SceneNode* pointObject);
    void StopLoopSound();

    /// The area's own trigger shape (before its first frame, the node's shape).
    CollisionShape* areaShape() const;
    /// Point i, or nullptr when the list names a node that is gone.
    SceneNode* point(std::size_t i) const;

private:
    void refreshReferenceOrder();
};

}  // namespace boo
