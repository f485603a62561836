#pragma once
// Instruments in the toy room make music while something is in their place: the
// guitar on its stand plays its tune, a child on the drum stool plays the drum, and
// a holder with a sound of its own plays it while it holds anything, as loud as the
// music setting allows. Nothing is tapped: the scripts watch their holding point.

#include <string_view>

#include "platform/audio/sound_channel.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

/// Starts a loop once when the right thing arrives at the holding point (the first
/// child of the script's node) and stops it once when the point is emptied.
class InstrumentLoop : public Script {
public:
    static constexpr std::string_view kRoom = "ToyandKitchenScene";

    bool musicCheck = false;

    InstrumentLoop() { wantsUpdate(); }
    void update() override;
    /// The thing at the holding point, or nullptr.
    SceneNode* held() const;

protected:
    virtual bool plays(const SceneNode& held) const = 0;
    virtual void startLoop() = 0;
    virtual void stopLoop() = 0;

private:
    const SceneNode* lastHeld_ = nullptr;
};

/// The guitar tune, on the sound manager's owl loop channel.
class MusicHandler : public InstrumentLoop {
protected:
    bool plays(const SceneNode& held) const override;
    void startLoop() override;
    void stopLoop() override;
};

/// The drum loop, on the sound manager's TV loop channel, played by a child.
class DrumHandler : public InstrumentLoop {
protected:
    bool plays(const SceneNode& held) const override;
    void startLoop() override;
    void stopLoop() override;
};

/// A holder with its own channel: silent while empty; holding something, it sounds
/// at volume 1 while the stored music setting is on and 0 while it is off, following
/// the setting whenever it changes.
class HandlingSoundsOfInstruments : public Script {
public:
    static constexpr std::string_view kMusicKey = "Music";

    bool hasChild = false;
    bool isPlayOnAwake = true;

    HandlingSoundsOfInstruments() { wantsUpdate(); }
    void start() override;
    void onEnable() override;
    void update() override;

private:
    friend struct DefAccess;
    Ref<SoundChannel> myAudio;
    static bool musicOn();
    /// Gives the channel the volume (and, for a channel the script runs, the play
    /// state) of the music setting.
    void apply(bool on);
    bool applied_ = false;
    bool checkOnMusicOn = false;
};

}  // namespace boo
