// The mixer device: opens on SDL's dummy driver, gives each voice its own channel
// and says so when it cannot open at all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/audio/sound_clip.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace boo {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer hold it afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    // A variable that was not set before is removed again rather than left empty, since programs
    // can tell the two apart.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// A mono 16-bit PCM WAV of silence.
void writeWav(const std::filesystem::path& file, int samples) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size counts everything after its own field: 36 bytes of headers plus the samples.
    // For 22050 samples that is 36 + 44100 = 44136.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes per second: 22050 samples × 1 channel × 2 bytes. The next two fields are the bytes per
    // sample frame and the bits per sample, and must agree with it.
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SdlAudio : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = std::filesystem::temp_directory_path() / ("boo-sdl-audio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        // 22050 samples at 22050 Hz last one second, matching the clip's length below.
        writeWav(dir_ / "hum.wav", 22050);
        clip.name = "hum";
        clip.path = "sounds/hum";
        clip.file = dir_ / "hum.wav";
        clip.length = 1;
        clip.id = 1;
        missing.path = "sounds/missing";
        // This file is never written, so playing the clip has to fail.
        missing.file = dir_ / "missing.wav";
        missing.id = 2;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    SoundClip clip, missing;

private:
    std::filesystem::path dir_;
};

TEST_F(SdlAudio, DummyDriverOpensAndVoicesOwnTheirChannels) {
    // Must come before the device is opened, which is when the driver is chosen. Being declared
    // first, it is also destroyed last, after the device has closed.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto dev = SdlAudioDevice::open(error);
    ASSERT_NE(dev, nullptr) << error;
    EXPECT_GE(dev->channelCount(), 32);

    // Looping voices keep sounding until stopped, so nothing here races the mixer.
    VoiceId a = dev->play(clip, true, 1);
    ASSERT_NE(a, 0u);
    EXPECT_TRUE(dev->playing(a));
    dev->stop(a);
    EXPECT_FALSE(dev->playing(a));
    VoiceId b = dev->play(clip, true, 0.5f);  // likely on a's old channel
    EXPECT_NE(b, a);
    EXPECT_TRUE(dev->playing(b));
    EXPECT_FALSE(dev->playing(a)) << "a stopped voice stays stopped when its channel is reused";
    // Volumes above one and below zero must not end the voice.
    dev->setVolume(b, 2.0f);
    dev->setVolume(b, -1.0f);
    EXPECT_TRUE(dev->playing(b));

    // 0 is the id for no voice: play returns it on failure, and it never counts as playing.
    EXPECT_EQ(dev->play(missing, false, 1), 0u);
    EXPECT_FALSE(dev->playing(0));
    dev->stop(12345);  // unknown voices are ignored
}

TEST_F(SdlAudio, MoreVoicesThanChannelsGrowTheMixer) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string error;
    auto dev = SdlAudioDevice::open(error);
    ASSERT_NE(dev, nullptr) << error;
    std::vector<VoiceId> voices;
    // Looped, so the first voices are still sounding when the last one starts and all forty need a
    // channel at once.
    for (int i = 0; i < 40; ++i) voices.push_back(dev->play(clip, true, 1));
    for (VoiceId v : voices) {
        EXPECT_NE(v, 0u);
        EXPECT_TRUE(dev->playing(v));
    }
    EXPECT_GE(dev->channelCount(), 40);
}

TEST_F(SdlAudio, UnknownDriverIsAReasonNotACrash) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    std::string error;
    // Failure is reported twice over: a null result and a filled error text.
    EXPECT_EQ(openSdlAudio(error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace boo
