#pragma once
// Scene load errors are values: each names the file the faulty text is in, the
// node path in the built tree and the field, so an author can go straight to it.

#include <cstddef>
#include <string>
#include <vector>

namespace boo {

struct SceneError {
    std::string file;     // "scenes/HallScene.json"
    std::string node;     // "Room/Shelf/Point2"; empty for faults of the whole file
    std::string field;    // "SpriteView.sprite", "position", "overrides.Head#SpriteView"
    std::string message;  // what is wrong

    /// One line: "file: node 'path', field 'f': message".
    std::string text() const;
};

/// The errors of one build. All are counted; the first kKept are kept.
class SceneErrors {
public:
    static constexpr std::size_t kKept = 50;

    void add(SceneError e);
    void append(const SceneErrors& other);
    bool empty() const { return total_ == 0; }
    std::size_t total() const { return total_; }
    const std::vector<SceneError>& list() const { return list_; }
    /// One line per kept error, then how many more there were.
    std::string summary() const;

private:
    std::vector<SceneError> list_;
    std::size_t total_ = 0;
};

}  // namespace boo
