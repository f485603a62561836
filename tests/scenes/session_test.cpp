#include "platform/headless/session.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace boo;

namespace {

// Reads a sample recording with parseRecording and checks how its lines are shared out among
// frames. A frame line opens a frame and the events after it belong to that frame, while the
// comment and the blank line add nothing.
TEST(Recordings, RoundTripEveryKindOfLine) {
    std::ostringstream text;
    text << "boohouse-input 1\n# a comment\nsize 800 600\nframe 0.016\ndown 0 10.5 20\nback down\n\n"
            "frame 0.02\nmove 0 11 21\nup 0 11 21\ncancel 1\nback up\nsize 640 480\nframe 0.5\n";
    std::istringstream in(text.str());
    std::string err;
    auto r = parseRecording(in, err);
    ASSERT_TRUE(r) << err;
    EXPECT_EQ(r->width, 800);
    ASSERT_EQ(r->frames.size(), 3u);
    EXPECT_FLOAT_EQ(r->frames[1].dt, 0.02f);
    ASSERT_EQ(r->frames[0].events.size(), 2u);
    EXPECT_EQ(r->frames[0].events[0].position, (Vec2{10.5f, 20}));
    // The move, the up, the cancel and the back up between the second and third frame lines.
    EXPECT_EQ(r->frames[1].events.size(), 4u);
    // A size line that follows a frame's events goes to the next frame: 640 480 stands before
    // "frame 0.5" and is found on the third one.
    ASSERT_TRUE(r->frames[2].size);
    EXPECT_EQ(r->frames[2].size->first, 640);
    std::string line;
    for (auto& ev : r->frames[1].events) line += formatEvent(ev) + ";";
    // Formatting gives back the text that was read, with whole coordinates written without
    // decimals.
    EXPECT_EQ(line, "move 0 11 21;up 0 11 21;cancel 1;back up;");
}

TEST(Recordings, BadFilesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty recording"},
        {"hello\n", "line 1: not a boohouse input recording"},
        {"boohouse-input 1\ndown 0 1 1\n", "line 2: an event before the first frame line"},
        {"boohouse-input 1\nframe -1\n", "line 2: bad frame time"},
        {"boohouse-input 1\nframe 0.1\ndown x\n", "line 3: bad finger"},
        {"boohouse-input 1\nframe 0.1\nmove 0 1\n", "line 3: bad position"},
        {"boohouse-input 1\nframe 0.1\nsmile\n", "line 3: unknown line 'smile'"},
    };
    for (auto& c : cases) {
        std::istringstream in(c.text);
        std::string err;
        EXPECT_FALSE(parseRecording(in, err)) << c.text;
        // Only the start of the message has to match, so the parser may add details after it.
        EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
    }
}

}  // namespace
