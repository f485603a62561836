/*
 * Advances angle_ by 180 / 0.32 = 562.5 degrees a second and rebuilds the rotation from the tilt
 * saved in start(), so no rounding error builds up over many turns. The picture swaps at 90
 * degrees and facedUp changes at 180.
 */
#include "minigames/card_flip_image.hpp"

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

void FlipImage::start() {
    rend = node().getComponent<SpriteView>();
    tilt_ = node().localRotation();
    if (rend) rend->sprite = def_.backSprite;
    facedUp = false;
    angle_ = 0;
    pose();
}

void FlipImage::update() {
    float before = angle_;
    angle_ += deltaTime() * (180 / kHalfTurnSeconds);
    // Edge-on: the other side comes round.
    if (before < 90 && angle_ >= 90 && rend) rend->sprite = facedUp ? def_.backSprite : def_.faceSprite;
    // The excess is dropped: from 80, a 0.2 s frame reaches 192.5, swaps the picture and begins
    // the next half at 0.
    if (angle_ >= 180) {
        angle_ = 0;
        facedUp = !facedUp;
    }
    pose();
}

void FlipImage::pose() {
    // Turning up runs 0 → 180 degrees, turning down 180 → 0, about the card's own y.
    float a = facedUp ? 180 - angle_ : angle_;
    node().setLocalRotation(tilt_ * Quat::axisAngle({0, 1, 0}, a));
}

BOO_SCRIPT(FlipImage, s) {
    s.field("faceSprite", &FlipImageDef::faceSprite);
    s.field("backSprite", &FlipImageDef::backSprite);
    s.state("facedUp", &FlipImage::facedUp);
}

}  // namespace boo
