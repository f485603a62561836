#pragma once
// The garden's hand tools. Each works when the child lets go of it in the bed's
// area of its own step: the shovel digs in the dig area and fills the hole in the
// fill area, a seed bag sprinkles its seeds in the seed area. Let go anywhere else,
// a tool only becomes draggable again.

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"
#include "rooms/garden_bed.hpp"

namespace boo {

class Interactable;
class SceneNode;

class ShovalCollision : public Script {
public:
    static constexpr float kSettle = 0.5f;
    static constexpr float kStroke = 0.5f;
    /// Where the shovel is laid down once the hole is covered, from the fill point:
    /// beside the flower, on the bed.
    static constexpr Vec3 kAside{1.9f, 0, 0};

    void start() override;
    void onDestroy() override;
    void OnActionEnd();

private:
    friend struct DefAccess;
    Ref<Interactable> Shoval;
    DelayedTask StartDigging();
    void layer(int shovel);
    void showSoil(bool on);
    void finish();
    Ref<SceneNode> Mud;
    /// Heard as the shovel goes into the soil (empty: silent).
    const SoundClip* digSound = nullptr;
};

struct SeedBagDef {
    FlowerIndex numberOfBag;
};

class SeedBag : public Script {
public:
    const SeedBagDef& def() const { return def_; }
    static constexpr float kSettle = 0.5f;
    static constexpr float kTilt = 0.5f;
    static constexpr float kSprinkle = 2.0f;

    void start() override;
    void onDestroy() override;
    void OnActionEnd();

private:
    friend struct DefAccess;
    SeedBagDef def_;
    DelayedTask StartSeeding();
    void finish();
    Ref<Interactable> Bag;
    Ref<SceneNode> Mud;
    /// Heard while the seeds fall (empty: silent).
    const SoundClip* seedSound = nullptr;
};

}  // namespace boo
