// The mixer device on SDL's dummy driver: a first play never waits for decoding, the
// music streams from its file, a clip that cannot be decoded goes silent, and the
// decoded clips of rooms left behind are let go.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/sound_clip.hpp"
#include "platform/sdl/sdl_audio.hpp"

namespace boo {
namespace {

namespace fs = std::filesystem;

// A mono 16-bit PCM WAV of silence, `seconds` long at 22050 Hz.
void writeWav(const fs::path& file, double seconds) {
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the number's bytes in the host's order, which is what WAV wants on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The cast cuts to whole samples before the doubling, so the size stays even: 0.5 s gives
    // 11025 samples and 22050 bytes.
    auto bytes = static_cast<std::uint32_t>(seconds * 22050) * 2;
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make the 36.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    // Bytes a second, 22050 samples of 2 bytes; it has to agree with the 2-byte block and the 16
    // bits written next.
    u32(44100);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class SoundLoading : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("boo-sound-loading-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::string error;
        // The driver variable has to be set before the device opens, because SDL picks its audio
        // driver then.
        dev = SdlAudioDevice::open(error);
        ASSERT_NE(dev, nullptr) << error;
    }
    void TearDown() override {
        // The device goes before the folder, since a streamed clip is read from a file in there.
        dev.reset();
        fs::remove_all(dir_);
    }
    SoundClip wav(const std::string& name, double seconds) {
        writeWav(dir_ / (name + ".wav"), seconds);
        return clip(name, seconds);
    }
    // Describes a clip without touching the disk, so a test can name a file that is missing or
    // broken. The length is simply what the caller says, and each call hands out a new id, even
    // for a name used before.
    SoundClip clip(const std::string& name, double seconds) {
        SoundClip c;
        c.name = name;
        c.path = "sounds/" + name;
        c.file = dir_ / (name + ".wav");
        c.length = static_cast<float>(seconds);
        c.id = ++ids_;
        return c;
    }
    fs::path dir_;
    std::unique_ptr<SdlAudioDevice> dev;

private:
    std::uint64_t ids_ = 0;
};

TEST_F(SoundLoading, AVoiceSoundsFromThePlayOnWhileItsClipIsDecodedAndKeepsItsVolume) {
    SoundClip hum = wav("hum", 1);
    VoiceId v = dev->play(hum, true, 1);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(dev->playing(v)) << "playing at once, as a caller that asks straight after expects";
    EXPECT_FALSE(dev->streaming(v));
    dev->setVolume(v, 0.25f);
    dev->finishDecoding();
    // The voice handed out before decoding must still be the valid one afterwards.
    EXPECT_TRUE(dev->playing(v));
    EXPECT_GT(dev->decodedBytes(), 0u);

    VoiceId stopped = dev->play(wav("tick", 0.5), true, 1);
    dev->stop(stopped);  // stopped while still decoding: it never starts
    dev->finishDecoding();
    EXPECT_FALSE(dev->playing(stopped));
    EXPECT_TRUE(dev->playing(v));
}

TEST_F(SoundLoading, AVoiceWaitingForItsClipKeepsItsChannel) {
    SoundClip hum = wav("hum", 1);
    std::vector<VoiceId> voices;
    // More plays than the device is expected to have channels: a refused play returns 0 and is not
    // stored, so the count below matches only if the device has at most 200.
    for (int i = 0; i < 200; ++i)
        if (VoiceId v = dev->play(hum, true, 1)) voices.push_back(v);
    EXPECT_EQ(static_cast<int>(voices.size()), dev->channelCount()) << "one channel each, refused once all are taken";
    dev->finishDecoding();
    for (VoiceId v : voices) EXPECT_TRUE(dev->playing(v));
    // With the channels all taken, the next play can succeed only through the one freed here.
    dev->stop(voices.front());
    EXPECT_NE(dev->play(hum, true, 1), 0u) << "a stopped voice gives its channel back";
}

TEST_F(SoundLoading, TheMusicStreamsAndASecondLongLoopIsDecodedInstead) {
    // Both loops are long, so the order of the plays decides which of them gets the single stream.
    SoundClip music = wav("music", 20), ambience = wav("ambience", 16);
    VoiceId m = dev->play(music, true, 0.5f);
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(dev->streaming(m));
    EXPECT_TRUE(dev->playing(m));
    // Checked before the ambience is played, as that clip's decoded samples would count here too.
    EXPECT_EQ(dev->decodedBytes(), 0u) << "twenty seconds of samples are not held";
    VoiceId a = dev->play(ambience, true, 1);
    EXPECT_FALSE(dev->streaming(a)) << "the stream is taken";
    dev->finishDecoding();
    EXPECT_TRUE(dev->playing(a));
    EXPECT_TRUE(dev->playing(m));
    dev->stop(m);
    EXPECT_FALSE(dev->playing(m));
    VoiceId again = dev->play(music, true, 0.5f);
    EXPECT_TRUE(dev->streaming(again)) << "the stream is free again";
    EXPECT_TRUE(dev->playing(a));
}

TEST_F(SoundLoading, ClipsThatCannotBePlayedAreSilenceNotAFault) {
    struct Case {
        const char* what;
        std::string bytes;  // empty: no file at all
        double length;
    };
    const Case cases[] = {
        {"no file", "", 1},
        {"not a sound", "this is not a sound file at all", 1},
        {"a long clip that is not a sound", std::string(4096, 'x'), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case's index in the array makes the names bad0, bad1 and bad2, so no case meets a
        // file or a name from an earlier one. The loop must go by reference for this subtraction
        // to work.
        SoundClip bad = clip(std::string("bad") + std::to_string(&c - cases), c.length);
        if (!c.bytes.empty()) std::ofstream(bad.file, std::ios::binary) << c.bytes;
        // The voice id is not checked here, because the fault may come to light only during
        // decoding; after finishDecoding() the voice must be silent and a second play must be
        // refused with 0.
        VoiceId v = dev->play(bad, true, 1);
        dev->finishDecoding();
        EXPECT_FALSE(dev->playing(v));
        EXPECT_EQ(dev->play(bad, false, 1), 0u) << "once known bad it is not tried again";
    }
    VoiceId fine = dev->play(wav("fine", 0.5), true, 1);
    dev->finishDecoding();
    EXPECT_TRUE(dev->playing(fine)) << "the device goes on playing what it can";
}

TEST_F(SoundLoading, DecodedClipsOfRoomsLeftBehindAreLetGoUnlessTheyStillPlay) {
    SoundClip door = wav("door", 1), clock = wav("clock", 1);
    VoiceId d = dev->play(door, false, 1);
    VoiceId c = dev->play(clock, true, 1);
    dev->finishDecoding();
    // Taken while both clips are held, and used only for comparison, so the test does not depend
    // on the device's sample format.
    std::size_t both = dev->decodedBytes();
    // The door has to be silent before the scene changes, or it would be kept for the same reason
    // as the clock.
    dev->stop(d);
    dev->sceneChanged();  // the next room: the last room's sounds stay for a way back
    EXPECT_EQ(dev->decodedBytes(), both);
    dev->sceneChanged();  // two rooms on: the door is let go, the clock still plays
    EXPECT_LT(dev->decodedBytes(), both);
    EXPECT_GT(dev->decodedBytes(), 0u);
    EXPECT_TRUE(dev->playing(c));
    VoiceId again = dev->play(door, false, 1);  // decoded afresh when it plays again
    EXPECT_TRUE(dev->playing(again));
    dev->finishDecoding();
    // The clock's samples were held throughout and the door's are back, so the total is the old
    // one again, with nothing counted twice.
    EXPECT_EQ(dev->decodedBytes(), both);
}

}  // namespace
}  // namespace boo
