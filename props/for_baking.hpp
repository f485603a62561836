#pragma once
// The oven: with food inside and the door closed, a tap on the oven bakes it. A glow
// fades in over 4 s, a raw chicken comes out roasted (other food just glows), and the
// door opens. The door stays shut while the glow fades in.

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"
#include "room/item_mover.hpp"

namespace boo {

class CollisionShape;
class SceneNode;
class SpriteView;

struct ForBakingDef {
    /// The oven's placing point; its child 0 is the food.
    Ref<SceneNode> ovenPlacingArea;
    /// The door's node, with the locker that shuts it.
    Ref<SceneNode> ovenDoor;
    const Sprite* bakedChicken = nullptr;
    /// The look of the one food that roasts: food showing it becomes def_.bakedChicken.
    const Sprite* rawChicken = nullptr;
    /// The baking glow, transparent while idle.
    Ref<SpriteView> chicken;
};

class ForBaking : public Script {
public:
    const ForBakingDef& def() const { return def_; }
    static constexpr float kGlowRate = 0.25f;  // alpha per second: 4 s

    bool hasChild = false;
    bool isTapped = false;
    bool startBaking = false;

    ForBaking() { wantsUpdate(); }
    void start() override;
    void update() override;
    void onDisable() override;

private:
    friend struct DefAccess;
    ForBakingDef def_;
    void baked();
    SceneNode* food() const;
    Ref<SceneNode> baking_;
    PressLocks locks_;
    Ref<CollisionShape> myCollider;
    /// Played when the food is done; none by default.
    const SoundClip* bakedSound = nullptr;
};

}  // namespace boo
