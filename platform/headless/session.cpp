/*
 * Turns input sessions into text and back. SessionRecorder gathers events and a resize between
 * frames and writes them as one block when frame() is called; formatEvent gives the wording of an
 * event line. parseRecording reads the same wording into a Recording, and loadRecording adds the
 * file reading and a size limit. Writer and parser must change together, because a line the parser
 * does not know fails the whole recording.
 */
#include "platform/headless/session.hpp"

#include <iomanip>
#include <sstream>

#include "platform/core/log.hpp"

namespace boo {

std::string formatEvent(const InputEvent& ev) {
    std::ostringstream s;
    // The stream default of six digits would turn 1234.567 into 1234.57.
    s << std::setprecision(7);
    switch (ev.kind) {
        case InputEvent::Kind::Down:
            s << "down " << ev.finger << ' ' << ev.position.x << ' ' << ev.position.y;
            break;
        case InputEvent::Kind::Move:
            s << "move " << ev.finger << ' ' << ev.position.x << ' ' << ev.position.y;
            break;
        case InputEvent::Kind::Up:
            s << "up " << ev.finger << ' ' << ev.position.x << ' ' << ev.position.y;
            break;
        case InputEvent::Kind::Cancel:
            // A cancel carries no position, and the parser reads none for it.
            s << "cancel " << ev.finger;
            break;
        case InputEvent::Kind::BackDown:
            s << "back down";
            break;
        case InputEvent::Kind::BackUp:
            s << "back up";
            break;
    }
    return s.str();
}

std::optional<Recording> parseRecording(std::istream& in, std::string& error) {
    Recording rec;
    std::string line;
    int n = 0;
    bool header = false;
    // A size line met after the starting size waits here for the next frame line.
    std::optional<std::pair<int, int>> pendingSize;
    // Counts blank and comment lines too, so N matches what an editor shows.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(n) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++n;
        // Lines saved with CRLF endings keep their '\r' after getline; without this a blank line
        // would not look empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (!header) {
            int version = 0;
            if (word != "boohouse-input" || !(s >> version) || version != 1)
                return fail("not a boohouse input recording (expected \"boohouse-input 1\")");
            header = true;
            continue;
        }
        if (word == "size") {
            int w = 0, h = 0;
            if (!(s >> w >> h) || w < 16 || h < 16 || w > 16384 || h > 16384) return fail("bad size");
            // The first size before any frame is the starting size. With "size 1600 720", "frame
            // 0.02", "size 800 600", "frame 0.02", the recording starts at 1600 by 720 and its
            // second frame carries 800 by 600.
            if (rec.frames.empty() && rec.width == 0) {
                rec.width = w;
                rec.height = h;
            } else {
                pendingSize = std::pair{w, h};
            }
        } else if (word == "frame") {
            float dt = 0;
            // Written as !(dt >= 0) so that NaN, which fails every comparison, is refused as well.
            // Zero is allowed.
            if (!(s >> dt) || !(dt >= 0) || dt > 10) return fail("bad frame time");
            RecordedFrame f;
            f.dt = dt;
            f.size = pendingSize;
            // Cleared so that the resize belongs to this frame alone.
            pendingSize.reset();
            rec.frames.push_back(std::move(f));
        } else if (word == "down" || word == "move" || word == "up" || word == "cancel" || word == "back") {
            // An event is stored with the frame line above it, so there must be one.
            if (rec.frames.empty()) return fail("an event before the first frame line");
            // Back events keep finger 0 and the default position; a cancel replaces just the
            // finger.
            InputEvent ev{InputEvent::Kind::Down, 0, {}};
            if (word == "back") {
                std::string dir;
                s >> dir;
                if (dir != "down" && dir != "up") return fail("back is followed by down or up");
                ev.kind = dir == "down" ? InputEvent::Kind::BackDown : InputEvent::Kind::BackUp;
            } else {
                if (!(s >> ev.finger) || ev.finger < 0 || ev.finger > 63) return fail("bad finger");
                if (word == "cancel") {
                    ev.kind = InputEvent::Kind::Cancel;
                } else {
                    if (!(s >> ev.position.x >> ev.position.y)) return fail("bad position");
                    ev.kind = word == "down"   ? InputEvent::Kind::Down
                              : word == "move" ? InputEvent::Kind::Move
                                               : InputEvent::Kind::Up;
                }
            }
            rec.frames.back().events.push_back(ev);
        } else {
            return fail("unknown line '" + word + "'");
        }
    }
    // Reached with no header when the input has no lines besides blanks and comments. A header
    // alone passes and gives no frames, with width and height left at 0.
    if (!header) {
        error = "empty recording";
        return std::nullopt;
    }
    return rec;
}

// An hour of busy fingers is a few megabytes.
constexpr std::size_t kMaxRecordingBytes = 64u << 20;

std::optional<Recording> loadRecording(const std::string& file, std::string& error) {
    std::string text;
    if (!readFile(file, text, error, kMaxRecordingBytes)) {
        error = "cannot read " + file + ": " + error;
        return std::nullopt;
    }
    std::istringstream in(text);
    auto r = parseRecording(in, error);
    if (!r) error = file + ": " + error;
    return r;
}

bool SessionRecorder::open(const std::string& file, int width, int height, std::string& error) {
    if (!out_.open(file, error)) return false;
    file_ = file;
    // The size goes out before any frame line, which is what makes the parser take it as the
    // starting size.
    out_.write("boohouse-input 1\n# frame DT, then the input pushed before that frame\nsize " + std::to_string(width) +
               ' ' + std::to_string(height) + '\n');
    return true;
}

void SessionRecorder::event(const InputEvent& ev) { pending_.push_back(ev); }

// Several resizes between two frames leave just the last one.
void SessionRecorder::resize(int width, int height) { resize_ = std::pair{width, height}; }

void SessionRecorder::frame(float dt) {
    if (!out_.isOpen()) return;
    std::ostringstream lines;
    // Must come before the frame line: the parser attaches a size to the frame that follows it.
    if (resize_) lines << "size " << resize_->first << ' ' << resize_->second << '\n';
    resize_.reset();
    lines << "frame " << std::setprecision(7) << dt << '\n';
    for (auto& ev : pending_) lines << formatEvent(ev) << '\n';
    // Emptied so that the next frame does not repeat these events.
    pending_.clear();
    out_.write(lines.str());
}

void SessionRecorder::close() {
    // Write errors during the session are remembered by the writer and come out here. The isOpen()
    // test keeps a second close from warning again.
    if (out_.isOpen() && !out_.close()) logWarn("the recording {} is incomplete: it could not all be written", file_);
}

}  // namespace boo
