/*
 * Steps a prop through its looks, one to a press, and handles the sound that goes with it.
 * onPressBegan checks that the press belongs to the prop, plays the tap or toggles the loop, then
 * shows the look at touchCount and moves the count on. onEnable uses the same touchCount and
 * isPlaying to bring look and loop back after the prop was hidden, so both must stay correct
 * between presses.
 */
#include "props/state_changer_object.hpp"

#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "room/camera_controller.hpp"
#include "room/effect_channels.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {

void StateChangerObject::start() {
    if (!mySpriteRenderer) mySpriteRenderer = node().getComponent<SpriteView>();
    if (!myAnimator) myAnimator = node().getComponent<AnimationPlayer>();
    if (!myAudio) myAudio = node().getComponent<SoundChannel>();
    if (!myAudio) myAudio = &node().addComponent<SoundChannel>(nullptr, true, 0.3f);
    EffectChannels::follow(*myAudio);
    // A prop without looks is logged here and still takes presses: its sound works, and the press
    // then stops short of show.
    if (std::string f = dataFault(); !f.empty()) logWarn("{}: {}", describe(&node()), f);
}

int StateChangerObject::lookCount() const {
    return static_cast<int>(def_.isSpriteBased ? def_.arrayOfSpritesToChangeWith.size() : def_.animationClips.size());
}

std::string StateChangerObject::dataFault() const {
    if (lookCount() == 0) return def_.isSpriteBased ? "no sprites to change with" : "no animation clips to change with";
    return {};
}

// An index outside the list is ignored, which onEnable relies on: a press on a prop without looks
// leaves touchCount at 0, and the later call passes -1.
void StateChangerObject::show(int i) {
    if (i < 0 || i >= lookCount()) return;
    if (def_.isSpriteBased) {
        if (SpriteView* sv = mySpriteRenderer.get())
            sv->sprite = def_.arrayOfSpritesToChangeWith[static_cast<std::size_t>(i)];
    } else if (AnimationPlayer* a = myAnimator.get()) {
        a->play(def_.animationClips[static_cast<std::size_t>(i)].name);
    }
}

void StateChangerObject::onPressBegan() {
    if (GameManager::Instance().worldInputSuspended()) return;
    // Something held may be carried over the prop, but a press on a toy lying in
    // front of it, or on a control, is not the prop's.
    Vec3 px = Engine::current().system<Input>().pointerPosition();
    bool mine =
        ItemMover::selectedItem() ? PressRule::worldInputOpen({px.x, px.y}) : PressRule::allowsAtPointer(node());
    if (!mine) return;
    CameraController::stop() = true;
    // A tap goes through the shared effect channel. A loop needs the prop's own channel, so that
    // the next press can stop it; its presses alternate between start and stop while the look
    // still advances.
    if (tappingSound && !def_.isLooping) {
        if (SoundManager* sm = SoundManager::instance().get())
            if (SoundChannel* fx = sm->effectSource.get()) fx->playOneShot(tappingSound);
    } else if (SoundChannel* ch = myAudio.get()) {
        if (isPlaying) {
            ch->stop();
            isPlaying = false;
        } else {
            ch->setClip(tappingSound);
            ch->setLoop(true);
            ch->play();
            isPlaying = true;
        }
    }
    int n = lookCount();
    if (n == 0) {
        logWarn("{}: nothing to show", describe(&node()));
        isFirstTime = true;
        return;
    }
    int i = touchCount;
    // Wraps the count and also catches a stored value that no longer fits the list. With three
    // looks, the presses show 0, 1, 2 and then 0 again.
    if (i < 0 || i >= n) {
        i = 0;
        touchCount = 0;
    }
    show(i);
    isFirstTime = true;
    // May equal the number of looks and is left so until the next press. onEnable shows touchCount
    // - 1, so after the last of three looks the count of 3 still finds look 2; wrapping it here
    // would lose that.
    touchCount = i + 1;
}

void StateChangerObject::onPressEnded() {
    if (!GameManager::Instance().worldInputSuspended()) CameraController::stop() = false;
}

// isFirstTime turns true with the first accepted press. Before that there is nothing to restore,
// and the prop keeps the look it was placed with.
void StateChangerObject::onEnable() {
    if (!isFirstTime) return;
    if (SoundChannel* ch = myAudio.get()) {
        // isPlaying holds the wanted state of the loop, so it decides here and not what the
        // channel happens to be doing.
        if (isPlaying) {
            ch->setClip(tappingSound);
            ch->play();
        } else {
            ch->stop();
        }
    }
    show(touchCount - 1);
}

BOO_SCRIPT(StateChangerObject, s) {
    s.field("isSpriteBased", &StateChangerObjectDef::isSpriteBased);
    s.field("arrayOfSpritesToChangeWith", &StateChangerObjectDef::arrayOfSpritesToChangeWith);
    s.state("mySpriteRenderer", &StateChangerObject::mySpriteRenderer);
    s.field("arrayOfAnimatioinClips", &StateChangerObjectDef::animationClips);
    s.state("myAnimator", &StateChangerObject::myAnimator);
    s.state("tappingSound", &StateChangerObject::tappingSound);
    s.field("isLopping", &StateChangerObjectDef::isLooping);
    s.state("myAudio", &StateChangerObject::myAudio);
    s.state("isPlaying", &StateChangerObject::isPlaying);
    s.state("touchCount", &StateChangerObject::touchCount);
    s.state("isFirstTime", &StateChangerObject::isFirstTime);
    s.check(&StateChangerObject::dataFault);
}

}  // namespace boo
