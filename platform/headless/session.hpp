#pragma once
// Session recordings: the input of a real session, frame by frame, in a small text
// format that a replay feeds back exactly.
//
//   boohouse-input 1          first line: format and version
//   size 1600 720             the screen size (at the start, and after a resize)
//   frame 0.016667            a frame starts and lasts this many seconds; the event
//   down 0 812.5 340          lines that follow are pushed before the frame runs:
//   move 0 820 338              down|move|up FINGER X Y   (pixels, origin bottom-left)
//   up 0 820 338                cancel FINGER
//   back down                   back down|up              (the device back key)
//
// Blank lines and lines starting with '#' are ignored.

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/io/file_io.hpp"

namespace boo {

struct RecordedFrame {
    float dt = 1.0f / 60;
    std::optional<std::pair<int, int>> size;  // a resize before this frame
    std::vector<InputEvent> events;
};

struct Recording {
    int width = 0, height = 0;
    std::vector<RecordedFrame> frames;
};

/// Parses a recording; on a bad line returns nullopt with "line N: why" in `error`.
std::optional<Recording> parseRecording(std::istream& in, std::string& error);
std::optional<Recording> loadRecording(const std::string& file, std::string& error);

/// Writes a session as it happens: hook it to Input::onPushed and call frame()
/// before each frame runs.
class SessionRecorder {
public:
    /// False (with `error`) when the file cannot be written.
    bool open(const std::string& file, int width, int height, std::string& error);
    void event(const InputEvent& ev);
    void resize(int width, int height);
    /// Writes the frame line and the events gathered since the last frame.
    void frame(float dt);
    void close();

private:
    FileWriter out_;
    std::string file_;
    std::vector<InputEvent> pending_;
    std::optional<std::pair<int, int>> resize_;
};

std::string formatEvent(const InputEvent& ev);

}  // namespace boo
