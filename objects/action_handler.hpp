#pragma once
// Press, drag and release callbacks for an object that the touch controller
// handles instead of the item mover. It does nothing by itself.

#include <functional>

#include "platform/core/component.hpp"

namespace boo {

class ActionHandler : public Script {
public:
    bool isDragable = false;
    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseDrag;
    std::function<void()> OnMouseUp;
};

}  // namespace boo
