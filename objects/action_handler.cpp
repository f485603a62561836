/*
 * Runs a handler's scene-bound operations in order, then its code callback if one is set.
 */
#include "objects/action_handler.hpp"

#include "platform/core/registry.hpp"

namespace boo {

void ActionHandler::run(const std::vector<BoundCall>& bound, const std::function<void()>& fn) {
    Ref<ActionHandler> self = this;
    // Walks a copy, since an operation may change the list or destroy this handler; in the latter
    // case fn, a reference to a member, is gone too.
    for (const BoundCall& c : std::vector<BoundCall>(bound)) {
        c.invoke();
        if (!self) return;
    }
    if (fn) fn();
}

BOO_COMPONENT(ActionHandler, (isDragable, onMouseDown, onMouseDrag, onMouseUp), (Down, Drag, Up))

}  // namespace boo
