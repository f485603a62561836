/*
 * Sets the bubble effect's start colour from the tag of whatever enters the trigger. The four
 * colours are script state, so scene data can supply them.
 */
#include "props/for_bublle_machine.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"

namespace boo {

// The tags are tried in order and the first match sets the colour. An object with none of the four
// tags leaves the current colour in place, and without an effect nothing happens.
void ForBublleMachine::onTriggerEnter(CollisionShape& other) {
    ParticleEffect* bubbles = def_.myBubbles.get();
    if (!bubbles) return;
    const SceneNode& n = other.node();
    if (n.compareTag("Blue"))
        bubbles->startColor = BlueColor;
    else if (n.compareTag("Red"))
        bubbles->startColor = RedColor;
    else if (n.compareTag("Purple"))
        bubbles->startColor = PurpleColor;
    else if (n.compareTag("Green"))
        bubbles->startColor = GreenColor;
}

BOO_SCRIPT(ForBublleMachine, s) {
    s.field("myBubbles", &ForBublleMachineDef::myBubbles);
    s.state("BlueColor", &ForBublleMachine::BlueColor);
    s.state("RedColor", &ForBublleMachine::RedColor);
    s.state("PurpleColor", &ForBublleMachine::PurpleColor);
    s.state("GreenColor", &ForBublleMachine::GreenColor);
}

}  // namespace boo
