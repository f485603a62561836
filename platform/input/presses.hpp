#pragma once
// Presses on nodes' own shapes. When the first finger goes down, the shapes under it
// whose nodes carry an enabled script that wants presses are candidates; the
// receiver is the one nearest the camera (lowest z), then the one drawn in front
// (higher sorting layer, then order, of the node's SpriteView), then the first the
// query reported. That node's scripts hear press-began now, press-drag every later
// frame while the finger is held (moved or not) and press-ended when it lifts,
// wherever it is then. A receiver that is destroyed, or a script removed, hears
// nothing more. Neither controls nor time scale 0 block presses: scripts guard
// themselves.

#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SceneNode;

class Presses : public System {
public:
    explicit Presses(Engine& e);
    /// The node holding the current press, or nullptr.
    SceneNode* receiver() const { return receiver_.get(); }
    void step();

private:
    SceneNode* pick();
    Ref<SceneNode> receiver_;
};

}  // namespace boo
