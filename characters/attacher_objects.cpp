/*
 * Ties a draggable toy to an anchor with a thread built from a prefab, and decides where the toy
 * comes to rest when let go. Enabling the toy makes or shows the thread and pins its first point
 * to the anchor; after that the thread's own follow callback runs update(), which carries the last
 * point to the toy. A drop goes through InteractedWith(), which tries the listed areas it overlaps
 * and falls back to ResetAttacherObject(), which needs the local position that start() recorded.
 */
#include "characters/attacher_objects.hpp"

#include "objects/placing_object_data.hpp"
#include "platform/core/def.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/line_view.hpp"
#include "platform/render/sprite_view.hpp"

namespace boo {

// The thread is made once and shown and hidden with its toy; a toy switched on
// and off again keeps one thread, not a new one each time.
void AttacherObjects::onEnable() {
    if (!threadUsing) makeThread();
    if (ThreadRenderer* t = threadUsing.get()) {
        t->node().setActive(true);
        followAnchor();
    }
}

void AttacherObjects::onDisable() {
    if (ThreadRenderer* t = threadUsing.get()) t->node().setActive(false);
}

void AttacherObjects::onDestroy() {
    Interactable::onDestroy();
    // The thread has no parent, so destroying the toy's node would leave it behind in the scene.
    if (ThreadRenderer* t = threadUsing.get()) t->node().destroy();
}

void AttacherObjects::makeThread() {
    // The thread is a root of its own: dragging the toy does not drag it along, and
    // it is laid out after the finger has moved the toy this frame.
    SceneNode* made = def_.threadPrefab.instantiate(nullptr);
    // Without an instance threadUsing stays empty, so the next onEnable() tries again.
    if (!made) return;
    made->setName(node().name() + "Thread");
    made->setActive(true);
    threadUsing = made->getComponent<ThreadRenderer>();
    ThreadRenderer* t = threadUsing.get();
    if (!t) return;
    if (LineView* l = t->line()) {
        if (!def_.threadMaterial.empty()) l->material = def_.threadMaterial;
        // Alpha is fixed at 1, so the alpha of threadColor has no effect here.
        Color c{def_.threadColor.r, def_.threadColor.g, def_.threadColor.b, 1};
        l->startColor = l->endColor = c;
        l->startWidth = l->endWidth = def_.threadWidth;
    }
    endPoint = t->lastPoint();
    // The thread is a separate node that calls back into the toy, so the callback checks that the
    // toy still exists.
    Ref<AttacherObjects> self = this;
    t->follow = [self] {
        if (self) self->update();
    };
}

void AttacherObjects::followAnchor() {
    ThreadRenderer* t = threadUsing.get();
    SceneNode* first = t ? t->firstPoint() : nullptr;
    if (first && def_.startingStaticPoint) first->setPosition(def_.startingStaticPoint->position());
}

void AttacherObjects::start() {
    Interactable::start();
    initialPosition = node().localPosition();
}

void AttacherObjects::update() {
    SceneNode* end = endPoint.get();
    SceneNode* at = def_.endingMovingPoint.get();
    // World positions are used because the thread and the toy do not share a parent.
    if (end && at) end->setPosition(at->position());
}

void AttacherObjects::InteractedWith() {
    SceneNode& n = node();
    float width = 0;
    // The search radius is a quarter of the drawn width: a toy 2 units wide looks 0.5 around its
    // centre. Without a sprite the radius is 0.
    if (auto* sv = n.getComponentInChildren<SpriteView>()) width = sv->bounds().size().x;
    for (CollisionShape* s :
         Engine::current().system<Physics>().overlapCircle(n.position().xy(), kDropRadiusOfWidth * width)) {
        auto* area = s->node().getComponent<PlacingObjectData>();
        // An area carried by the toy itself is passed over; taking it would parent the toy under
        // its own child.
        if (!area || s->node().isDescendantOf(n)) continue;
        for (std::size_t k = 0; k < arrayOfAreasToCollideWith.size(); ++k) {
            if (arrayOfAreasToCollideWith[k].get() != s) continue;
            debugLog("Object is dragged inside an area");
            // An area without points takes the toy at once, with no tween to wait for, so the lock
            // is released here.
            if (area->arrayOfPoints.empty()) {
                n.setParent(&area->node(), true);
                n.setLocalScale(originalScale);
                PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType,
                                            area->myAudioSource.get());
                ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), kRestLayer);
                ChildOfPAO = true;
                releaseLock();
                return;
            }
            int i = FindNearestAvailableChildPointInArea(static_cast<int>(k));
            SceneNode* point = i < 0 ? nullptr : area->point(static_cast<std::size_t>(i));
            // No free point here: the search goes on, and if no other area takes the toy it is
            // reset.
            if (!point) continue;
            PlayARandomPlaceOrItemSound(area->arrayOfObjectPlacedSounds, area->isLoopType, area->myAudioSource.get());
            n.setParent(point, true);
            n.setLocalScale(originalScale);
            ChangeMySortingOrderAccordingToPlace(area->getSortingOrderToPlace(), kRestLayer);
            Ref<AttacherObjects> self = this;
            settle(tween::move(n, point->position(), kPointMoveTime).onComplete([self] {
                // If the toy is gone before the slide ends it cannot release its own lock, so the
                // orphaned lock is cleared instead.
                if (!self) {
                    ItemMover::pressLock().releaseOrphaned();
                    return;
                }
                self->ChildOfPAO = true;
                self->releaseLock();
            }),
                   true);
            return;
        }
    }
    ResetAttacherObject();
}

void AttacherObjects::ResetAttacherObject() {
    SceneNode& n = node();
    ChangeMySortingOrderAccordingToPlace(initialSortingOrder(), kRestLayer);
    // The parent comes before the tween because initialPosition is local to that parent.
    n.setParent(initialParent(), true);
    n.setLocalScale(originalScale);
    n.setLocalRotation(originalRotation);
    ChildOfPAO = initChildOfPAO;
    settle(tween::moveLocal(n, initialPosition, kPointMoveTime), false);
    releaseLock();
}

BOO_SCRIPT_DERIVED(AttacherObjects, Interactable, s) {
    s.field("startingStaticPoint", &AttacherObjectsDef::startingStaticPoint);
    s.field("endingMovingPoint", &AttacherObjectsDef::endingMovingPoint);
    s.field("ThreadPrefab", &AttacherObjectsDef::threadPrefab);
    s.field("threadMaterial", &AttacherObjectsDef::threadMaterial);
    s.field("threadColor", &AttacherObjectsDef::threadColor);
    s.field("threadWidth", &AttacherObjectsDef::threadWidth);
    s.op("InteractedWith", &AttacherObjects::InteractedWith);
    s.op("ResetAttacherObject", &AttacherObjects::ResetAttacherObject);
}

}  // namespace boo
