#include "room/effect_channels.hpp"

#include <algorithm>

#include "platform/audio/sound_channel.hpp"
#include "platform/io/settings_store.hpp"
#include "room/game_state.hpp"
#include "room/settings_keys.hpp"

namespace boo {

EffectChannels::Governed& EffectChannels::channels() {
    // With the engine: the channels of one game are nothing to the next.
    auto& list = gameState().slot<Governed>();
    std::erase_if(list, [](const auto& e) { return !e.first; });
    return list;
}

bool EffectChannels::effectsOn() {
    // Before the first run's defaults are written every sound is on.
    return storedSettings().getInt(keys::IsFirstTime) != 1 || storedOn(keys::Volume);
}

void EffectChannels::follow(SoundChannel& ch) {
    auto& list = channels();
    float full = ch.volume;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first.get() == &ch; });
    if (it != list.end()) {
        if (effectsOn()) it->second = full;  // a muted channel's volume says nothing
    } else {
        list.emplace_back(&ch, full);
    }
    if (!effectsOn()) ch.setVolume(0);
}

void EffectChannels::apply(bool on) {
    for (auto& [ch, full] : channels())
        if (SoundChannel* c = ch.get()) c->setVolume(on ? full : 0);
}

std::size_t EffectChannels::count() { return channels().size(); }

}  // namespace boo
