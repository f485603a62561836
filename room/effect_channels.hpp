#pragma once
// The sound-effects switch and the props' own sound channels it governs.

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/object.hpp"

namespace boo {

class SoundChannel;

/// The sound-effects switch governs more than the sound manager: every prop that
/// plays on a channel of its own (a radio, a shower, a lamp's click) hands that
/// channel over once with follow(), and from then on it is silent while the parent
/// has the sound effects off and plays at its own volume again when they come on.
/// A prop that later changes its channel's volume calls follow() again with the
/// new one. Channels of an unloaded scene simply drop out.
class EffectChannels {
public:
    /// Governs `ch` from now on; `ch`'s current volume is its volume with effects on.
    static void follow(SoundChannel& ch);
    /// The stored sound-effects choice (on until a parent has switched it off).
    static bool effectsOn();
    /// Applies the switch to every governed channel (the settings popup calls it).
    static void apply(bool on);
    /// Number of live governed channels.
    static std::size_t count();

private:
    using Governed = std::vector<std::pair<Ref<SoundChannel>, float>>;
    static Governed& channels();
};

}  // namespace boo
