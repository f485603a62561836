/*
 * Finds the first enabled bloom volume among the current engine's objects, or null without one.
 */
#include "platform/render/bloom.hpp"

#include "platform/core/engine.hpp"

namespace boo {

BloomVolume* BloomVolume::active() {
    Engine* e = Engine::tryCurrent();
    if (!e) return nullptr;
    for (BloomVolume* b : e->findObjectsOfType<BloomVolume>())
        if (b->enabled()) return b;
    return nullptr;
}

}  // namespace boo
