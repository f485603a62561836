/*
 * Calls a list of bound operations and then an optional callback for a touch event.
 */
#include "objects/action_handler.hpp"

#include "platform/core/def.hpp"

namespace boo {

void ActionHandler::run(const std::vector<BoundCall>& bound, const std::function<void()>& fn) {
    Ref<ActionHandler> self = this;
    // Walks a copy, since a call may alter the list or destroy this handler. In that case fn, a
    // reference to its member, is gone too, so nothing more runs.
    for (const BoundCall& c : std::vector<BoundCall>(bound)) {
        c.invoke();
        if (!self) return;
    }
    if (fn) fn();
}

BOO_SCRIPT(ActionHandler, s) {
    s.state("isDragable", &ActionHandler::isDragable);
    s.field("onMouseDown", &ActionHandlerDef::onMouseDown);
    s.field("onMouseDrag", &ActionHandlerDef::onMouseDrag);
    s.field("onMouseUp", &ActionHandlerDef::onMouseUp);
    s.op("Down", &ActionHandler::Down);
    s.op("Drag", &ActionHandler::Drag);
    s.op("Up", &ActionHandler::Up);
}

}  // namespace boo
