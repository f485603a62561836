#pragma once
// Small effects that bring the rooms to life: stars that blink, party bulbs that
// change colour, a glow that fades, a sparkle where the finger presses, a picture
// that pulses. Each works on its own node only.

#include <string>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/task.hpp"

namespace boo {

class BloomVolume;
class SceneNode;

/// Blinks the node's sprite: invisible, then fully visible white, each for a random
/// 0 to 1 s, for as long as the node is active.
class BlinkEffect : public Script {
public:
    float time = 0;  // the last wait

    void onEnable() override { startTask(Blink()); }

private:
    DelayedTask Blink();
};

/// The colours a dancing light picks from; an empty list is a fault of the scene.
struct LightColours {
    std::vector<Color> colours;
    std::size_t size() const { return colours.size(); }
};

/// Gives the node's sprite a colour picked at random from the list, and a new one
/// every 0.5 to 1 s while the node is active.
class DacingLights : public Script {
public:
    LightColours ColorToChange;

    void onEnable() override;

private:
    void pick();
    DelayedTask Dance();
};

/// The post-processing glow of the node's bloom volume: faded out from 0.4 at the
/// start; after BloomValueSetToZero it rises from 0 to just above 1.
struct BloomEffectHandlerDef {
    float bloomVal = 1;
};

class BloomEffectHandler : public Script {
public:
    const BloomEffectHandlerDef& def() const { return def_; }
    bool BloomOnCheck = false;
    bool BloomOffCheck = false;
    float speed = 0.05f;

    BloomEffectHandler() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    void BloomValueSetToZero();
    /// The bloom's soft-knee value (0 without a volume).
    float value() const;

private:
    friend struct DefAccess;
    BloomEffectHandlerDef def_;
    void fadeIn(float dt);
    void fadeOut(float dt);
    Ref<BloomVolume> volume;
    bool saidOn_ = false, saidOff_ = false;
};

/// Shows the touch effect where the finger goes down, for as long as it stays down;
/// it does not follow a drag.
class VFX : public Script {
public:
    Ref<SceneNode> Vfx;

    VFX() { wantsUpdate(); }
    void start() override;
    void update() override;

private:
    friend struct DefAccess;
    Vec2 mouse;
};

/// A pulse of a picture, called by animation events or scene data.
class AnimationaHandler : public Script {
public:
    static constexpr float kHalf = 0.2f;

    Ref<SceneNode> roundSprite;

    void RoundAnim();
    void truckParticlePlay() {}
    void truckParticleStop() {}
};

template <>
struct FieldCodec<LightColours> {
    static bool read(LightColours& v, const Value& j, LoadContext& ctx, std::string& err) {
        if (!FieldCodec<std::vector<Color>>::read(v.colours, j, ctx, err)) return false;
        if (v.colours.empty()) {
            err = "a dancing light needs at least one colour";
            return false;
        }
        return true;
    }
    BOO_CODEC_READS_JSON(LightColours)
    static Value write(const LightColours& v) { return FieldCodec<std::vector<Color>>::write(v.colours); }
};

}  // namespace boo
