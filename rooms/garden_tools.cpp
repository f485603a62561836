/*
 * Runs the shovel and the seed bag as timed tasks that begin when the tool is let go. Each task
 * waits for the drop to settle, looks up the bed above the tool, checks that the bed is at the
 * right step, plays its movements and then opens the area of the next step. The order lives in the
 * bed's isDigged and isReady flags and its three areas: digging opens the seed area, seeding opens
 * the fill area, and filling makes the bed ready. Dragging is off from the release until the task
 * refuses the drop or finishes.
 */
#include "rooms/garden_tools.hpp"

#include "objects/interactable.hpp"
#include "platform/anim/particle_effect.hpp"
#include "platform/anim/tween.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/sound_manager.hpp"
#include "rooms/tween_wait.hpp"

namespace boo {

namespace {

void setShapeEnabled(CollisionShape* s, bool on) {
    if (s) s->setEnabled(on);
}

}  // namespace

// ---- shovel ---------------------------------------------------------------------

void ShovalCollision::start() {
    if (!Shoval) Shoval = node().getComponent<Interactable>();
    if (Interactable* s = Shoval.get()) s->OnTouchEnded.subscribe({this, &ShovalCollision::OnActionEnd});
}

void ShovalCollision::onDestroy() {
    // Must name the same object and method pair as the subscription in start, or the event would
    // keep calling a destroyed script.
    if (Interactable* s = Shoval.get()) s->OnTouchEnded.unsubscribe({this, &ShovalCollision::OnActionEnd});
}

void ShovalCollision::OnActionEnd() {
    // Turned off before the task starts, so the tool cannot be dragged away while the strokes are
    // moving it.
    if (Interactable* s = Shoval.get()) s->isAllowToDrag = false;
    startTask(StartDigging());
}

DelayedTask ShovalCollision::StartDigging() {
    co_await wait(kSettle);  // the drop has placed the shovel meanwhile
    Interactable* s = Shoval.get();
    if (!s) co_return;
    MudDigging* found = MudDigging::bedAbove(node());
    // Each stroke belongs to its own area: the dig area before the hole is dug, the
    // fill area once it is seeded. Anywhere else (another area of the bed, or not the
    // bed at all) the shovel only becomes draggable again.
    bool digs = found && !found->isDigged && MudDigging::placedIn(node(), found->def().digArea.get());
    bool fills =
        found && found->isDigged && !found->isReady && MudDigging::placedIn(node(), found->def().afterDigArea.get());
    if (!digs && !fills) {
        s->isAllowToDrag = true;
        co_return;
    }
    // The task sleeps between strokes, so from here on the bed is asked for through this reference
    // and tested after each wait instead of relying on the raw pointer.
    Ref<MudDigging> bed = found;
    Mud = &found->node();
    // Targets are local to the shovel's parent. Digging and filling each take five strokes of 0.5
    // seconds, about 2.5 seconds after the settling time.
    auto stroke = [this](Vec3 to) { return untilDone(tween::moveLocal(node(), to, kStroke)); };
    auto dug = [this] {
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(digSound);
    };
    // Holds the task's own `bed` by reference, so it must not be passed to a callback that could
    // outlive the task.
    auto show = [&bed](std::size_t part, bool on) {
        if (MudDigging* m = bed.get())
            if (SceneNode* p = m->part(part)) p->setActive(on);
    };
    if (digs) {
        // Set before the first wait, so another release during these strokes no longer passes the
        // dig test.
        found->isDigged = true;
        co_await stroke({0.26f, 0.28f, 1});
        layer(3);
        co_await stroke({0, 0, 0});
        dug();
        show(2, false);  // the flat soil is lifted
        showSoil(true);
        co_await stroke({0.26f, 0.28f, 1});
        layer(6);
        co_await stroke({0.523f, -0.547f, 1});
        show(3, true);  // the hole, the soil heaped beside it
        showSoil(false);
        co_await stroke({0, 0, 0});
        layer(8);
        // The areas change over only after the last stroke, which keeps the bed from offering the
        // seed step while the hole is still being dug.
        if (MudDigging* m = bed.get()) {
            setShapeEnabled(m->def().digArea.get(), false);
            setShapeEnabled(m->def().seedArea.get(), true);
        }
    } else {
        co_await stroke({0.523f, -0.547f, 1});
        dug();
        show(3, false);
        showSoil(true);
        co_await stroke({0.26f, 0.28f, 1});
        co_await stroke({0, 0, 0});
        show(1, true);  // the hole covered over
        showSoil(false);
        co_await stroke({0, 0, 0});  // the shovel rests a moment
        // Then it is laid down beside the flower that will grow here, never over it.
        co_await stroke(kAside);
        layer(8);
        if (MudDigging* m = bed.get()) {
            setShapeEnabled(m->def().afterDigArea.get(), false);
            // Set last, once the shovel lies aside. From then on this bed refuses both the fill
            // stroke and a seed bag.
            m->isReady = true;
        }
    }
    finish();
}

// The soil on the blade is drawn one step above the shovel: layer(6) puts the shovel at 6 and its
// soil at 7.
void ShovalCollision::layer(int shovel) {
    if (auto* sv = node().getComponent<SpriteView>()) sv->sortingOrder = shovel;
    if (SceneNode* soil = node().child(0))
        if (auto* sv = soil->getComponent<SpriteView>()) sv->sortingOrder = shovel + 1;
}

// Works through the alpha and leaves the node active; the colour itself is set to white, so a tint
// on the soil would be lost.
void ShovalCollision::showSoil(bool on) {
    if (SceneNode* soil = node().child(0))
        if (auto* sv = soil->getComponent<SpriteView>()) sv->color = Color{1, 1, 1, on ? 1.0f : 0.0f};
}

// Reached only after a completed step. A refused drop turns dragging back on by itself and does
// not report an interaction.
void ShovalCollision::finish() {
    Interactable* s = Shoval.get();
    if (!s) return;
    s->isAllowToDrag = true;
    s->InteractedWith();
}

// ---- seed bag ---------------------------------------------------------------------

void SeedBag::start() {
    Bag = node().getComponent<Interactable>();
    if (Interactable* b = Bag.get()) b->OnTouchEnded.subscribe({this, &SeedBag::OnActionEnd});
}

void SeedBag::onDestroy() {
    if (Interactable* b = Bag.get()) b->OnTouchEnded.unsubscribe({this, &SeedBag::OnActionEnd});
}

void SeedBag::OnActionEnd() {
    if (Interactable* b = Bag.get()) b->isAllowToDrag = false;
    startTask(StartSeeding());
}

DelayedTask SeedBag::StartSeeding() {
    co_await wait(kSettle);
    Interactable* b = Bag.get();
    if (!b) co_return;
    MudDigging* found = MudDigging::bedAbove(node());
    // The place alone is not enough: the bed must also be dug and not yet filled in. Otherwise the
    // bag just becomes draggable again.
    if (!found || !MudDigging::placedIn(node(), found->def().seedArea.get()) || !found->isDigged || found->isReady) {
        b->isAllowToDrag = true;
        co_return;
    }
    Ref<MudDigging> bed = found;
    Mud = &found->node();
    // Not awaited, so the bag tilts while it moves; both take kTilt, and waiting for the move
    // covers the two.
    tween::rotate(node(), {0, 0, -95}, kTilt);
    co_await untilDone(tween::moveLocal(node(), {-0.646f, 0.49f, 0}, kTilt));

    SceneNode* seedsNode = node().child(0);
    Ref<ParticleEffect> seeds = seedsNode ? seedsNode->getComponent<ParticleEffect>() : nullptr;
    if (ParticleEffect* p = seeds.get()) p->play();
    if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(seedSound);
    // The turn back is delayed by the sprinkling time, and its start callback ends the particles.
    // From release to upright this makes about 0.5 + 0.5 + 2 + 0.5 = 3.5 seconds. The callback
    // copies the particle reference and tests it, as the effect may be gone by then.
    Tween back = tween::rotate(node(), {0, 0, 0}, kTilt).setDelay(kSprinkle).onStart([seeds] {
        if (ParticleEffect* p = seeds.get()) p->stop();
    });
    co_await untilDone(back);

    if (MudDigging* m = bed.get()) {
        m->chooseFlower(def_.numberOfBag);
        // The seeds now lie in the hole.
        if (SceneNode* hole = m->part(3))
            if (SceneNode* inHole = hole->child(0)) inHole->setActive(true);
        setShapeEnabled(m->def().seedArea.get(), false);
        // Hands the bed back to the shovel, whose fill test looks for this area.
        setShapeEnabled(m->def().afterDigArea.get(), true);
    }
    finish();
}

void SeedBag::finish() {
    Interactable* b = Bag.get();
    if (!b) return;
    b->isAllowToDrag = true;
    b->InteractedWith();
}

BOO_SCRIPT(ShovalCollision, s) {
    s.state("Shoval", &ShovalCollision::Shoval);
    s.state("Mud", &ShovalCollision::Mud);
    s.state("digSound", &ShovalCollision::digSound);
    s.op("OnActionEnd", &ShovalCollision::OnActionEnd);
}
BOO_SCRIPT(SeedBag, s) {
    s.state("Bag", &SeedBag::Bag);
    s.state("Mud", &SeedBag::Mud);
    s.field("numberOfBag", &SeedBagDef::numberOfBag);
    s.state("seedSound", &SeedBag::seedSound);
    s.op("OnActionEnd", &SeedBag::OnActionEnd);
}

}  // namespace boo
