#pragma once
// A mini-game piece that follows the finger from where it was picked up and glides
// back home when let go. The games add one to each piece at run time and decide in
// the hooks what a press, a drag step and a release also do (hints, sounds, drop-ins).
//
// A press on a piece that is still gliding home ends the glide at once, so the
// piece stays under the finger. Once held, the release always sends it home, even
// if a panel opened meanwhile, so no piece is ever left stranded mid-screen.

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"

namespace boo {

class CollisionShape;
class SpriteView;

class DragPiece : public Script {
public:
    /// The piece's position minus the finger's world point at the press.
    Vec3 offset;
    /// World position on the piece's first frame: where it glides back to.
    Vec3 startPosition;

    Event<> ActionDownEvent;
    Event<> ActionMoveEvent;
    Event<> ActionUpEvent;

    static constexpr float kGlideSeconds = 0.5f;

    DragPiece() { wantsPress(); }

    void start() override;
    void onPressBegan() override;
    void onPressDrag() override;
    void onPressEnded() override;
    void onDisable() override;

    /// A finger holds the piece.
    bool held() const { return held_; }
    /// The piece can no longer be picked up; a glide under way finishes, and a piece
    /// in the finger is let go and glides home.
    void stopDragging();

protected:
    /// After the piece's first-frame start values are taken.
    virtual void firstFrame() {}
    /// A press took the piece (its glide is over, `offset` is set).
    virtual void pickedUp() {}
    /// The piece has just moved with the finger.
    virtual void dragged() {}
    /// The finger is lifting off the piece where it lies: a last chance to drop in.
    virtual void lifted() {}
    /// The finger let go; the glide home starts right after.
    virtual void letGo() {}

    SpriteView* view() const;
    /// The piece's sorting order and whether its idle animation plays.
    void setLook(int sortingOrder, bool animating);
    /// The piece has dropped into its place: it leaves the scene and hears no more.
    void dropIn();
    /// A scripted move takes the piece over from the finger: no release step follows.
    void handOver() { held_ = false; }
    /// Offers each trigger the piece lies on now to `touch`, in creation order, until
    /// the piece is no longer held. The release uses it, so that a piece let go on its
    /// place counts even when no physics step ran since it got there.
    void touchTriggersUnder(const std::function<void(CollisionShape&)>& touch);

private:
    void release();
    bool held_ = false;
};

}  // namespace boo
