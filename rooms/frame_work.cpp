/*
 * Each accepted press plays the click, picks a sprite by count, moves count on and puts the sprite
 * on the view of Piece1. Since count names the look to come, a press at 0 shows t and leaves 1,
 * and a press at 2 shows e and leaves 0.
 */
#include "rooms/frame_work.hpp"

#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/press_rule.hpp"
#include "room/ui_sounds.hpp"

namespace boo {

void FrameWork::onPressBegan() {
    if (PressRule::allowsAtPointer(node())) Change();
}

void FrameWork::Change() {
    playShellSound(&SoundManagerDef::NormalButtonSound);
    const Sprite* next = nullptr;
    switch (count) {
        case 0:
            next = t;
            count = 1;
            break;
        case 1:
            next = r;
            count = 2;
            break;
        default:
            next = e;
            count = 0;
            break;  // a stray value starts the cycle over
    }
    SceneNode* piece = Piece1.get();
    // count has already moved on, so without a piece or view the cycle still advances.
    if (SpriteView* view = piece ? piece->getComponent<SpriteView>() : nullptr) view->sprite = next;
}

BOO_SCRIPT(FrameWork, s) {
    s.state("count", &FrameWork::count);
    s.state("Piece1", &FrameWork::Piece1);
    s.state("t", &FrameWork::t);
    s.state("r", &FrameWork::r);
    s.state("e", &FrameWork::e);
    s.op("Change", &FrameWork::Change);
}

}  // namespace boo
