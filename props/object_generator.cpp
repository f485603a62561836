/*
 * Hands out stock items in turn, one to a press, and takes them back when they are reset. start
 * gives the listed nodes a StockItem that records parent, pose and visibility; onPressBegan walks
 * the list from currentIndexToActive past locked items, and handOut frees the chosen one. A reset
 * runs the StockItem, after which inStock holds again and the item can be given out anew.
 */
#include "props/object_generator.hpp"

#include "objects/interactable.hpp"
#include "platform/core/def.hpp"
#include "platform/core/scene_node.hpp"
#include "room/camera_controller.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"
#include "room/press_rule.hpp"
#include "room/sound_manager.hpp"

namespace boo {
namespace {

/// Put on every stock item: its reset brings it back into the stock, where it was.
class StockItem : public Script, public ResetsWithInteractable {
public:
    Ref<SceneNode> home;
    Vec3 localPos, localScale{1, 1, 1};
    Quat localRot;
    bool shown = false;

    // The parent is set before the pose because the recorded values are local to home. If home is
    // gone, the item stays as it is.
    void onInteractableReset() override {
        SceneNode* h = home.get();
        if (!h) return;
        SceneNode& n = node();
        n.setParent(h, false);
        n.setLocalPosition(localPos);
        n.setLocalScale(localScale);
        n.setLocalRotation(localRot);
        if (auto* toy = n.getComponent<Interactable>()) {
            toy->isAllowToDrag = false;
            toy->ChildOfPAO = false;
        }
        n.setActive(shown);
    }
};

}  // namespace

void ObjectGenerator::start() {
    for (const Ref<SceneNode>& r : arrayOfObjectsHolding) {
        SceneNode* n = r.get();
        if (!n) continue;
        if (auto* toy = n->getComponent<Interactable>()) toy->isAllowToDrag = false;
        // Hiding comes before shown is read below, so an item hidden at the start also returns
        // hidden.
        if (def_.isObjectToHideAutoAtStart) n->setActive(false);
        auto& s = n->addComponent<StockItem>();
        s.home = n->parent();
        s.localPos = n->localPosition();
        s.localScale = n->localScale();
        s.localRot = n->localRotation();
        s.shown = n->activeSelf();
    }
}

bool ObjectGenerator::inStock(const SceneNode& item) const {
    auto* s = item.getComponent<StockItem>();
    // The parent alone does not decide: an item under home whose active flag differs from the
    // recorded one is not counted as stock.
    return s && item.parent() == s->home.get() && item.activeSelf() == s->shown;
}

// Stock items have dragging off, so inStock must be asked first or the whole stock would count as
// locked. An item out in the room that is visible, draggable and not held is not locked, and the
// dispenser may call it back.
bool ObjectGenerator::locked(const SceneNode& item, const Interactable& toy) const {
    if (inStock(item)) return false;
    return !toy.isAllowToDrag || !item.activeInHierarchy() || ItemMover::selectedItem().get() == &item;
}

void ObjectGenerator::onPressBegan() {
    if (!PressRule::allowsAtPointer(node())) return;  // a popup, a control, a toy in front, a held toy
    // A drop still sliding keeps the finger from taking anything: hand nothing out.
    if (isObjectPickWhenClick && ItemMover::pressLock().held()) return;
    CameraController::stop() = true;
    if (tappingSound)
        if (SoundManager* sm = SoundManager::instance().get()) sm->PlayEffect(tappingSound);

    int n = static_cast<int>(arrayOfObjectsHolding.size());
    // The bound ends the search when everything is locked. With three items and the index at 2, it
    // looks at 2, 0 and 1, then at 2 once more, and gives up.
    for (int tries = 0; tries <= n; ++tries) {
        if (currentIndexToActive >= n) {
            if (!isGenerateInfinite) {
                // The index stays at the end of the list, so later presses also come here for the
                // next spare.
                handOutSpare();
                return;
            }
            if (n == 0) return;
            currentIndexToActive = 0;
        }
        SceneNode* item = arrayOfObjectsHolding[static_cast<std::size_t>(currentIndexToActive)].get();
        Interactable* toy = item ? item->getComponent<Interactable>() : nullptr;
        if (!toy || locked(*item, *toy)) {
            ++currentIndexToActive;
            continue;
        }
        handOut(*item, *toy);
        ++currentIndexToActive;
        return;
    }
}

void ObjectGenerator::handOut(SceneNode& item, Interactable& toy) {
    item.setParent(nullptr, true);
    item.setActive(true);
    toy.isAllowToDrag = true;
    if (isObjectPickWhenClick) {
        // An item taken by the finger skips the output point; if the finger does not take it, it
        // is dropped there as in the other mode.
        if (ItemMover* m = ItemMover::instance().get(); m && m->putInFinger(toy)) return;
    }
    if (SceneNode* out = instantiationPoint.get()) item.setPosition(out->position());
    toy.InteractedWith();
}

// Child 0 is left alone, so at least two children are needed. Taking child 1 out moves the next
// one up, and repeated presses work through them in order.
void ObjectGenerator::handOutSpare() {
    if (node().childCount() < 2) return;
    SceneNode* spare = node().child(1);
    auto* toy = spare->getComponent<Interactable>();
    spare->setParent(nullptr, true);
    spare->setActive(true);
    if (SceneNode* out = instantiationPoint.get()) spare->setPosition(out->position());
    if (toy) {
        toy->isAllowToDrag = true;
        toy->InteractedWith();
    }
}

void ObjectGenerator::onPressEnded() {
    if (!GameManager::Instance().ForUI) CameraController::stop() = false;
}

BOO_SCRIPT(ObjectGenerator, s) {
    s.state("arrayOfObjectsHolding", &ObjectGenerator::arrayOfObjectsHolding);
    s.field("isObjectToHideAutoAtStart", &ObjectGeneratorDef::isObjectToHideAutoAtStart);
    s.state("currentIndexToActive", &ObjectGenerator::currentIndexToActive);
    s.state("instantiationPoint", &ObjectGenerator::instantiationPoint);
    s.state("isGenerateInfinite", &ObjectGenerator::isGenerateInfinite);
    s.state("isObjectPickWhenClick", &ObjectGenerator::isObjectPickWhenClick);
    s.state("tappingSound", &ObjectGenerator::tappingSound);
}

}  // namespace boo
