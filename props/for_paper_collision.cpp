/*
 * Uses the alpha of one sprite as the progress of a drawing. A pencil held in the trigger raises
 * it, an eraser lowers it, and erasing at zero picks another picture.
 */
#include "props/for_paper_collision.hpp"

#include <algorithm>

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void ForPaperCollision::start() {
    if (!myRenderer) myRenderer = node().getComponent<SpriteView>();
    if (std::string f = dataFault(); !f.empty()) logWarn("{}: {}", describe(&node()), f);
    newPicture();
}

std::string ForPaperCollision::dataFault() const {
    return def_.myChangingImages.empty() ? "no pictures to draw" : std::string();
}

void ForPaperCollision::newPicture() {
    SpriteView* sv = myRenderer.get();
    if (!sv || def_.myChangingImages.empty()) return;
    // The number is used as an index unchecked, so it has to stay below the list's size. The
    // current picture isn't excluded and can come up again.
    int i = Engine::current().random().range(0, static_cast<int>(def_.myChangingImages.size()));
    sv->sprite = def_.myChangingImages[static_cast<std::size_t>(i)];
}

void ForPaperCollision::onTriggerStay(CollisionShape& other) {
    SpriteView* sv = myRenderer.get();
    if (!sv) return;
    float dt = deltaTime();
    const SceneNode& tool = other.node();
    if (tool.compareTag("Pencile")) {
        // Writes the whole colour, so drawing also resets any tint to white; a step of 0.02 s adds
        // 0.005 alpha.
        if (sv->color.a < 1) sv->color = {1, 1, 1, std::min(1.0f, sv->color.a + kDrawRate * dt)};
    } else if (tool.compareTag("Eraser")) {
        if (sv->color.a > 0) {
            sv->color.a = std::max(0.0f, sv->color.a - kEraseRate * dt);
        } else {
            // The swap happens at alpha 0, so it can't be seen. It repeats on each further stay of
            // the eraser.
            newPicture();
        }
    }
}

BOO_SCRIPT(ForPaperCollision, s) {
    s.field("myChangingImages", &ForPaperCollisionDef::myChangingImages);
    s.state("myRenderer", &ForPaperCollision::myRenderer);
    s.check(&ForPaperCollision::dataFault);
}

}  // namespace boo
