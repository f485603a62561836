#pragma once
// A running engine with every system installed, for tests: step frames, press
// and drag the first finger, read what sounded.

#include <functional>

#include "platform/audio/audio_device.hpp"
#include "platform/audio/sound_clip.hpp"
#include "platform/core/engine.hpp"
#include "platform/headless/install.hpp"
#include "platform/input/input.hpp"

namespace boo::test {

struct World {
    Engine engine;
    explicit World(RuntimeOptions opts = defaultOptions()) { installSystems(engine, opts); }

    Input& input() { return engine.system<Input>(); }
    RecordingAudio& audio() { return *engine.system<Audio>().recorder(); }
    const SoundClip* clip(std::string_view path) { return engine.system<SoundLibrary>().get(path); }
    void frames(int n = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) {
            if (onFrame) onFrame(dt);
            engine.frame(dt);
        }
    }
    /// Called before every frame frames() runs (a session recorder's clock).
    std::function<void(float)> onFrame;
    /// Finger 0 goes down at a pixel (origin bottom-left) and a frame runs.
    void press(Vec2 px) {
        input().fingerDown(0, px);
        frames();
    }
    void drag(Vec2 px) {
        input().fingerMove(0, px);
        frames();
    }
    void release(Vec2 px) {
        input().fingerUp(0, px);
        frames();
    }
};

}  // namespace boo::test
