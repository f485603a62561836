#include "objects/action_handler.hpp"

#include "platform/core/registry.hpp"

namespace boo {

BOO_COMPONENT(ActionHandler, (isDragable), ())

}  // namespace boo
