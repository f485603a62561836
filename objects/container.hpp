#pragma once
// What every container of a room shares (cupboards, drawers, the fridge, the oven
// door, the juicer cap, chests, curtains, the pet house's cell door): the toys in
// its placing areas can be taken only while it is open, its areas take drops only
// while it is open, and a toy that comes back into it while it is shut (a reset)
// is shut in too.
//
// An area's objects are found from the area node itself, never from its point
// list, so an area that starts hidden (a drawer's inside) is locked from the
// first frame: each child of the area is either an object lying in it or a point,
// and the objects on a point are that point's children. Children that are no
// draggable object are left alone.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "room/item_mover.hpp"
#include "room/main_script.hpp"

namespace boo {

class CollisionShape;

class ContentsContainer : public Script {
public:
    /// True from the moment the container starts to close until its contents are free again.
    bool contentsLocked() const { return locked_; }

protected:
    struct LockRules {
        /// Deactivate the areas' nodes too (everything in them disappears).
        bool hide = false;
        /// Only areas with a PlacingObjectData are searched for objects.
        bool onlyPlacingAreas = false;
        /// Objects lying in an area without points are switched as well.
        bool looseObjects = true;
    };
    /// Locks (isAllowToDrag false, area shapes off) or frees what lies in `areas`.
    void setContentsLocked(const std::vector<Ref<CollisionShape>>& areas, bool lock, LockRules rules);
    /// Gives every point of the areas a watcher that shuts in an object arriving
    /// while the container is closed (see ForHandlingLockerOnReset).
    void watchPoints(const std::vector<Ref<CollisionShape>>& areas);

    /// The press locks for a tap on this container: taken only where nobody holds
    /// them, and freed at the end of the press (a lift or a cancel) or when the
    /// container goes away. A drop still sliding keeps its own lock.
    void takePressLocks(bool mover) { pressLocks_.take(node(), mover); }
    void freePressLocks() { pressLocks_.free(); }
    /// Listens to the end of every press, lifted or cancelled, with `ended`.
    template <class T>
    void hearPressEnds(T* self, void (T::*ended)(), bool on) {
        if (on) {
            MainScript::OnMouseEnded().subscribe(self, ended);
            MainScript::OnMouseCanceled().subscribe(self, ended);
        } else {
            MainScript::OnMouseEnded().unsubscribe(self, ended);
            MainScript::OnMouseCanceled().unsubscribe(self, ended);
        }
    }

private:
    bool locked_ = false;
    PressLocks pressLocks_;
};

}  // namespace boo
