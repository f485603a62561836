#pragma once
// The juicer: with a fruit in its fruit slot and its jug in the jug slot, a tap on
// the machine closes the lid and fills the jug with juice of the fruit's colour in
// 2 s; the fruit goes back where it came from. Lifted over a glass, the jug tilts
// and pours (CollisionForJuiceMachine is its pouring trigger) until the glass is
// full or the jug is empty.

#include <string>
#include <vector>

#include "platform/anim/particle_effect.hpp"
#include "platform/anim/tween.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class CollisionShape;
class Interactable;
class SceneNode;
class SpriteView;

struct JucierMachineDef {
    /// The fruit slot; its child 0 is the fruit, whose tag names it.
    Ref<SceneNode> juicerChild;
    /// The lid's node, with the locker that shuts it.
    Ref<SceneNode> cap;
    Ref<SceneNode> juiceLayer;
    Ref<SceneNode> jug;
    Ref<SceneNode> jugCollider;
    std::vector<const Sprite*> juiceLayerImages;
    std::vector<Color> particleColor;
    std::vector<const Sprite*> glassLayerImages;
    Ref<ParticleEffect> pouring;
};

class JucierMachine : public Script {
public:
    const JucierMachineDef& def() const { return def_; }
    static constexpr float kFullJug = 0.54f;
    static constexpr float kJuiceTime = 2;
    static constexpr float kPourRate = 0.1f;  // jug level per second
    static constexpr float kTiltAngle = -89;
    static constexpr float kTiltTime = 0.2f;
    static constexpr float kUntiltTime = 0.1f;

    /// The jug slot; its child 0 is the jug.
    Ref<SceneNode> myChild;
    Ref<SpriteView> button;
    int setLayer = 0;
    bool isEmpty = true;

    JucierMachine() { wantsUpdate(); }
    void start() override;
    void update() override;
    void onDestroy() override;

    void StartFilling();
    void StopFilling();
    /// One def_.pouring step: the jug's level sinks; at 0 the jug is empty.
    void EmptyMe();

    /// Juice kind of a fruit tag (0 to 3), or -1.
    static int kindOf(const SceneNode& fruit);
    bool juicing() const { return juicing_; }
    /// The jug slot holds this machine's own jug.
    bool jugInPlace() const;
    /// The jug is tilted over a glass.
    bool isPouring() const { return tilted_; }
    std::string dataFault() const;
    /// Juice level in the jug (the juice layer's height).
    float level() const;
    /// One of the sprites of the juice kind, or null with a log line.
    const Sprite* kindSprite(const std::vector<const Sprite*>& list, const char* what) const;

private:
    friend struct DefAccess;
    JucierMachineDef def_;
    void startJuicing();
    void juiced();
    void jugTaken();
    void jugLetGo();
    void setJugTrigger(bool on);

    Ref<Interactable> fruit_;
    Ref<Interactable> jug_;
    bool juicing_ = false;
    bool tilted_ = false;
    Tween tilt_;
    Ref<CollisionShape> myCollider;
    const SoundClip* JucierSound = nullptr;
};

}  // namespace boo
