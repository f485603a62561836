/*
 * Runs a juicing cycle and the pouring that follows, steered by juicing_, isEmpty and tilted_. A
 * tap with fruit and jug in place starts a timed fade of the juice layer; its end resets the
 * fruit, marks the jug as filled and frees it for dragging. Picking the jug up switches its
 * trigger node on, and letting go switches it off and ends a pour. StartFilling, EmptyMe and
 * StopFilling make up the pour and are registered as operations, so they can be called by name.
 */
#include "props/jucier_machine.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "objects/interactable.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "props/machine_lid.hpp"
#include "props/prop_input.hpp"
#include "room/sound_manager.hpp"

namespace boo {
namespace {

// The index is the juice kind and also picks from the picture and colour lists, so their order
// must match: Orange is 2 and takes juiceLayerImages[2] and particleColor[2].
constexpr std::array<std::string_view, 4> kFruitTags = {"Apple", "Banana", "Orange", "Melon"};

SpriteView* viewOf(const Ref<SceneNode>& n) { return n ? n->getComponent<SpriteView>() : nullptr; }

}  // namespace

void JucierMachine::start() {
    if (!myCollider) myCollider = node().getComponent<CollisionShape>();
    isEmpty = true;
    // The jug node is the part that tilts; the item being dragged is its parent, so the touch
    // events come from there. jug_ is kept so that onDestroy unsubscribes from the same object.
    if (SceneNode* jug = def_.jug.get(); jug && jug->parent()) {
        jug_ = jug->parent()->getComponent<Interactable>();
        if (Interactable* j = jug_.get()) {
            j->OnTouchDown.subscribe(this, &JucierMachine::jugTaken);
            j->OnTouchEnded.subscribe(this, &JucierMachine::jugLetGo);
        }
    }
    // A fault is logged and the machine still runs: kindSprite and juiced check the index against
    // their list before reading it.
    if (std::string f = dataFault(); !f.empty()) logWarn("{}: {}", describe(&node()), f);
}

void JucierMachine::onDestroy() {
    if (Interactable* j = jug_.get()) {
        j->OnTouchDown.unsubscribe(this, &JucierMachine::jugTaken);
        j->OnTouchEnded.unsubscribe(this, &JucierMachine::jugLetGo);
    }
}

std::string JucierMachine::dataFault() const {
    if (def_.juiceLayerImages.size() < kFruitTags.size() || def_.glassLayerImages.size() < kFruitTags.size() ||
        def_.particleColor.size() < kFruitTags.size())
        return "needs a jug picture, a glass picture and a stream colour for each of the four juices";
    return {};
}

int JucierMachine::kindOf(const SceneNode& fruit) {
    for (std::size_t i = 0; i < kFruitTags.size(); ++i)
        if (fruit.compareTag(kFruitTags[i])) return static_cast<int>(i);
    return -1;
}

// setLayer is registered state and may lie outside the list. On null, startJuicing keeps the
// sprite the layer already has.
const Sprite* JucierMachine::kindSprite(const std::vector<const Sprite*>& list, const char* what) const {
    if (setLayer >= 0 && setLayer < static_cast<int>(list.size())) return list[static_cast<std::size_t>(setLayer)];
    logWarn("{}: no {} for juice kind {}", describe(&node()), what, setLayer);
    return nullptr;
}

float JucierMachine::level() const {
    SpriteView* sv = viewOf(def_.juiceLayer);
    return sv ? sv->size.y : 0;
}

bool JucierMachine::jugInPlace() const {
    SceneNode* slot = myChild.get();
    SceneNode* jug = def_.jug.get();
    // The slot's child is the dragged item, one level above def_.jug, hence the parent in the
    // comparison.
    return slot && jug && slot->childCount() > 0 && slot->child(0) == jug->parent();
}

void JucierMachine::update() {
    if (auto p = prop_input::pressedOn(node())) {
        CollisionShape* shape = myCollider.get();
        SceneNode* fruitSlot = def_.juicerChild.get();
        bool hasFruit = fruitSlot && fruitSlot->childCount() > 0 && fruitSlot->child(0)->getComponent<Interactable>();
        // isEmpty refuses a new fruit while juice is left; juicing_ refuses a second start during
        // the fade, when isEmpty is still true.
        if (shape && shape->tapBoundsContain({p->x, p->y}) && hasFruit && jugInPlace() && isEmpty && !juicing_)
            startJuicing();
    }
    // The jug pours only while the finger holds it: on from its pick-up, off at
    // every lift of the finger, wherever that is, and when it is let go.
    if (prop_input::liftedAt()) setJugTrigger(false);
}

void JucierMachine::setJugTrigger(bool on) {
    SceneNode* trig = def_.jugCollider.get();
    if (!trig) return;
    // Righting the jug here makes the release itself end the pour, whether or not StopFilling is
    // called from elsewhere.
    if (!on && tilted_) StopFilling();
    trig->setActive(on);
}

void JucierMachine::jugTaken() { setJugTrigger(true); }
void JucierMachine::jugLetGo() { setJugTrigger(false); }

// Locks the machine's shape, the jug, the fruit and the lid's taps for the length of the fade.
// juiced() gives shape, jug and lid back, so both branches at the end must lead to it.
void JucierMachine::startJuicing() {
    SceneNode* fruitNode = def_.juicerChild->child(0);
    fruit_ = fruitNode->getComponent<Interactable>();
    juicing_ = true;
    if (CollisionShape* shape = myCollider.get()) shape->setEnabled(false);
    if (JucierSound)
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(JucierSound);
    SpriteView* juice = viewOf(def_.juiceLayer);
    if (juice) {
        juice->color = {1, 1, 1, 0};
        // The layer gets its full height at once but is transparent, and the juice appears by
        // fading in. level() therefore reads 0.54 already while juicing.
        juice->size = {juice->size.x, kFullJug};
    }
    // An unknown tag gives -1 and leaves the previous kind in place.
    if (int k = kindOf(*fruitNode); k >= 0) setLayer = k;
    if (juice)
        if (const Sprite* s = kindSprite(def_.juiceLayerImages, "jug picture")) juice->sprite = s;
    if (SpriteView* b = button.get()) b->flipX = true;
    if (Interactable* j = jug_.get()) j->isAllowToDrag = false;
    // Held where it is until it is juiced, whatever the lid does.
    if (Interactable* f = fruit_.get()) f->isAllowToDrag = false;
    machine_lid::setState(def_.cap.get(), LidState::close);
    machine_lid::setTapsEnabled(def_.cap.get(), false);
    // The Ref is tested when the fade ends, as the machine may be gone by then. With no juice view
    // there is nothing to fade, and the cycle ends at once.
    if (juice)
        tween::color(*juice, {1, 1, 1, 1}, kJuiceTime).onComplete([self = Ref<JucierMachine>(this)] {
            if (self) self->juiced();
        });
    else
        juiced();
}

void JucierMachine::juiced() {
    juicing_ = false;
    // The fruit taken at the start, wherever it is now.
    if (Interactable* f = fruit_.get()) f->ResetMe();
    fruit_.reset();
    // From here StartFilling may tilt the jug, and a new fruit is refused until EmptyMe has
    // drained it.
    isEmpty = false;
    if (Interactable* j = jug_.get()) j->isAllowToDrag = true;
    if (SpriteView* b = button.get()) b->flipX = false;
    machine_lid::setTapsEnabled(def_.cap.get(), true);
    if (CollisionShape* shape = myCollider.get()) shape->setEnabled(true);
    if (ParticleEffect* p = def_.pouring.get())
        if (setLayer >= 0 && setLayer < static_cast<int>(def_.particleColor.size()))
            p->startColor = def_.particleColor[static_cast<std::size_t>(setLayer)];
}

// Tilts first and pours after: the stream starts when the 0.2 s turn is done, provided StopFilling
// has not cleared tilted_ meanwhile. Calls on an already tilted jug do nothing, so repeating them
// does not restart the turn.
void JucierMachine::StartFilling() {
    if (isEmpty || tilted_) return;
    SceneNode* jug = def_.jug.get();
    if (!jug) return;
    tilted_ = true;
    // The turn back upright may still be running, and two tweens would pull at the same rotation.
    tilt_.kill();
    tilt_ = tween::rotateLocal(*jug, {0, 0, kTiltAngle}, kTiltTime).onComplete([self = Ref<JucierMachine>(this)] {
        if (self && self->tilted_)
            if (ParticleEffect* p = self->def().pouring.get()) p->play();
    });
}

void JucierMachine::StopFilling() {
    // Comes before the tilted_ test, so the stream is stopped even when the jug counts as upright.
    if (ParticleEffect* p = def_.pouring.get()) p->stop();
    if (!tilted_) return;
    tilted_ = false;
    tilt_.kill();
    if (SceneNode* jug = def_.jug.get()) tilt_ = tween::rotateLocal(*jug, {0, 0, 0}, kUntiltTime);
}

// Lowers the level by 0.1 per second of frames in which it is called, so a full jug of 0.54 lasts
// about 5.4 s. The max keeps the last step from going below 0; isEmpty turns true on the call
// after that.
void JucierMachine::EmptyMe() {
    SpriteView* juice = viewOf(def_.juiceLayer);
    if (!juice) return;
    if (juice->size.y > 0)
        juice->size.y = std::max(0.0f, juice->size.y - kPourRate * deltaTime());
    else
        isEmpty = true;
}

BOO_SCRIPT(JucierMachine, s) {
    s.state("myCollider", &JucierMachine::myCollider);
    s.state("myChild", &JucierMachine::myChild);
    s.field("JucierChild", &JucierMachineDef::juicerChild);
    s.state("button", &JucierMachine::button);
    s.field("Cap", &JucierMachineDef::cap);
    s.field("juiceLayer", &JucierMachineDef::juiceLayer);
    s.field("JUG", &JucierMachineDef::jug);
    s.field("JUGCollider", &JucierMachineDef::jugCollider);
    s.field("jucieLayeimages", &JucierMachineDef::juiceLayerImages);
    s.field("jucieGlassLayerimages", &JucierMachineDef::glassLayerImages);
    s.field("ParticleColor", &JucierMachineDef::particleColor);
    s.state("setLayer", &JucierMachine::setLayer);
    s.state("isEmpty", &JucierMachine::isEmpty);
    s.field("pouring", &JucierMachineDef::pouring);
    s.state("JucierSound", &JucierMachine::JucierSound);
    s.op("StartFilling", &JucierMachine::StartFilling);
    s.op("StopFilling", &JucierMachine::StopFilling);
    s.op("EmptyMe", &JucierMachine::EmptyMe);
    s.check(&JucierMachine::dataFault);
}

}  // namespace boo
