/*
 * Switches components on and off, answers whether they are active, and passes a script's timed
 * work on to the running engine.
 */
#include "platform/core/component.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

Component::~Component() = default;

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the hooks run, so isActiveAndEnabled() already gives the new state inside them; a
    // sound channel that plays from onEnable depends on this.
    enabled_ = on;
    if (auto* e = Engine::tryCurrent()) e->structureChanged();
    // Without a live, active node only the flag changes and no hook is sent.
    if (!node_ || !alive() || !Lifecycle::live(*node_) || !node_->activeInHierarchy()) return;
    if (on)
        Lifecycle::enableComponent(*this);
    else
        Lifecycle::disableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && node_ && node_->activeInHierarchy() && !node_->destroying();
}

std::string_view Component::typeName() const {
    const TypeDesc* d = Registry::instance().typeOf(*this);
    return d ? std::string_view(d->name) : std::string_view();
}

void Script::startTask(DelayedTask task) { Engine::current().startTask(*this, std::move(task)); }

void Script::invoke(std::string_view operation, float delay) {
    Engine::current().invokeLater(*this, std::string(operation), delay);
}

}  // namespace boo
