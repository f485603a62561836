#pragma once
// Press, drag and release callbacks for an object that the touch controller
// handles instead of the item mover. It does nothing by itself. Code adds run-time
// callbacks; scene data binds operations ({"target", "op", "arg"}) that run first.

#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/ui.hpp"

namespace boo {

struct ActionHandlerDef {
    std::vector<BoundCall> onMouseDown;
    std::vector<BoundCall> onMouseDrag;
    std::vector<BoundCall> onMouseUp;
};

class ActionHandler : public Script {
public:
    const ActionHandlerDef& def() const { return def_; }
    bool isDragable = false;
    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseDrag;
    std::function<void()> OnMouseUp;

    /// What the touch controller calls: the bound operations, then the code's callback.
    void Down() { run(def_.onMouseDown, OnMouseDown); }
    void Drag() { run(def_.onMouseDrag, OnMouseDrag); }
    void Up() { run(def_.onMouseUp, OnMouseUp); }

private:
    friend struct DefAccess;
    ActionHandlerDef def_;
    void run(const std::vector<BoundCall>& bound, const std::function<void()>& fn);
};

}  // namespace boo
