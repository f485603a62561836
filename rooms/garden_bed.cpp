/*
 * Looks after a flower bed: keeps the grown flower drawn in front of things lying over it,
 * enlarges it, sets its picture, and tells which bed or area a tool belongs to. update() only
 * handles the drawing order, and only while isReady is set; growth happens when FlowerGrowing() is
 * called as an operation. While the scene loads, the field readers at the end also check that the
 * seed bags' flower numbers fit the beds' picture lists.
 */
#include "rooms/garden_bed.hpp"

#include <algorithm>
#include <cmath>

#include "objects/placing_object_data.hpp"
#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/layers.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/sprite_view.hpp"
#include "room/item_mover.hpp"
#include "rooms/garden_tools.hpp"

namespace boo {
namespace {

// The comparison is strict, so boxes that only touch do not overlap: with half-widths 1 and 2,
// centres 3 apart fail on x and centres 2.9 apart pass.
bool overlap2D(const Bounds& a, const Bounds& b) {
    return std::abs(a.center.x - b.center.x) < a.extents.x + b.extents.x &&
           std::abs(a.center.y - b.center.y) < a.extents.y + b.extents.y;
}

}  // namespace

void MudDigging::start() {
    if (SceneNode* f = def_.flower.get())
        if (auto* sv = f->getComponent<SpriteView>()) flowerOrder_ = sv->sortingOrder;
}

void MudDigging::update() {
    if (isReady) keepFlowerInFront();
}

void MudDigging::keepFlowerInFront() {
    // The grown flower is the prize: a tool or toy left lying over it is drawn
    // behind it. With nothing over it, it sits in the soil behind the bed's front.
    SceneNode* f = def_.flower.get();
    SpriteView* flower = f ? f->getComponent<SpriteView>() : nullptr;
    auto* bedShape = node().getComponent<CollisionShape>();
    if (!flower || !bedShape) return;
    // The painted flower, not the picture's empty margin.
    Bounds fb = flower->bounds();
    fb.extents = fb.extents * 0.7f;
    // Starts from the scene's own order every frame, so the flower falls back once nothing covers
    // it. With an order of 3, a toy sprite at 7 lifts it to 8, while one at 1 leaves it at 3.
    int order = flowerOrder_;
    for (CollisionShape* s :
         Engine::current().system<Physics>().overlapShape(*bedShape, LayerMask::of(layers::InteractableObject))) {
        SceneNode& toy = s->node();
        // The item in the finger is left out, so dragging it across the bed does not lift the
        // flower above it.
        if (!toy.getComponent<Holdable>() || &toy == ItemMover::selectedItem().get()) continue;
        for (SpriteView* sv : toy.getComponentsInChildren<SpriteView>(false))
            if (sv->sortingLayer == flower->sortingLayer && sv->color.a > 0 && overlap2D(sv->bounds(), fb))
                order = std::max(order, sv->sortingOrder + 1);
    }
    flower->sortingOrder = order;
}

// Each call adds one frame's share of growth, so the speed holds only if it is called once per
// frame. Only x is tested, and the last step may end slightly above 1.
void MudDigging::FlowerGrowing() {
    SceneNode* f = def_.flower.get();
    if (!isReady || !f) return;
    Vec3 s = f->localScale();
    if (s.x >= 1) return;
    float step = kGrowthPerSecond * deltaTime();
    f->setLocalScale({s.x + step, s.y + step, 1});
}

// Returns false and changes nothing when there is no flower or the number is outside the list;
// with 3 pictures, 0 to 2 are accepted.
bool MudDigging::chooseFlower(int number) {
    SceneNode* f = def_.flower.get();
    if (!f || number < 0 || static_cast<std::size_t>(number) >= def_.flowerImage.size()) return false;
    if (auto* sv = f->getComponent<SpriteView>())
        sv->sprite = def_.flowerImage.sprites[static_cast<std::size_t>(number)];
    return true;
}

SceneNode* MudDigging::part(std::size_t i) const { return node().child(i); }

// The search starts at the parent, so a bed is not its own answer, and a tagged node without a
// MudDigging does not stop the climb.
MudDigging* MudDigging::bedAbove(const SceneNode& n) {
    for (SceneNode* p = n.parent(); p; p = p->parent())
        if (p->compareTag(kTag))
            if (auto* bed = p->getComponent<MudDigging>()) return bed;
    return nullptr;
}

bool MudDigging::placedIn(const SceneNode& tool, const CollisionShape* area) {
    if (!area) return false;
    const SceneNode* areaNode = &area->node();
    // A tool sits at a point of the area, or in the area itself when it has none.
    for (const SceneNode* p = tool.parent(); p; p = p->parent()) {
        if (p == areaNode) return true;
        // Another placing area met first owns the tool, even if the wanted one lies further up.
        // This test must follow the comparison above, as the wanted area may carry the same
        // component.
        if (p->getComponent<PlacingObjectData>()) return false;
    }
    return false;
}

namespace {

template <class F>
void eachNode(const SceneNode& n, F&& f) {
    // The node comes first, then its children's subtrees, depth first.
    f(n);
    for (auto& c : n.children()) eachNode(*c, f);
}

}  // namespace

// Compares each loaded bag with each loaded bed and stops at the first misfit, which err then
// describes. With only bags or only beds loaded there is no pair, so it passes.
bool flowerChoicesFit(const SceneNode& anyNode, std::string& err) {
    const Scene* scene = anyNode.scene();
    if (!scene) return true;
    std::vector<const MudDigging*> beds;
    std::vector<const SeedBag*> bags;
    for (auto& root : scene->roots())
        eachNode(*root, [&](const SceneNode& n) {
            // A list not read yet is still empty and would make every bag look wrong, so only
            // fields marked as read take part.
            for (auto* b : n.getComponents<MudDigging>())
                if (b->def().flowerImage.read) beds.push_back(b);
            for (auto* b : n.getComponents<SeedBag>())
                if (b->def().numberOfBag.read) bags.push_back(b);
        });
    for (const MudDigging* bed : beds)
        for (const SeedBag* bag : bags) {
            int i = bag->def().numberOfBag.value;
            if (i >= 0 && static_cast<std::size_t>(i) < bed->def().flowerImage.size()) continue;
            err = "the seed bag " + bag->node().path() + " asks for flower " + std::to_string(i) + " but the bed " +
                  bed->node().path() + " has " + std::to_string(bed->def().flowerImage.size()) + " flower pictures";
            return false;
        }
    return true;
}

bool FieldCodec<FlowerPictures>::read(FlowerPictures& v, const Value& j, LoadContext& ctx, std::string& err) {
    if (!FieldCodec<std::vector<const Sprite*>>::read(v.sprites, j, ctx, err)) return false;
    // Must be set before the check, which passes over lists not marked as read.
    v.read = true;
    return flowerChoicesFit(ctx.self(), err);
}

bool FieldCodec<FlowerIndex>::read(FlowerIndex& v, const Value& j, LoadContext& ctx, std::string& err) {
    if (!FieldCodec<int>::read(v.value, j, ctx, err)) return false;
    // The same check from the bag's side: whichever of bag and bed is read last finds the other
    // already marked, so the loading order does not matter.
    v.read = true;
    return flowerChoicesFit(ctx.self(), err);
}

BOO_SCRIPT(MudDigging, s) {
    s.state("isDigged", &MudDigging::isDigged);
    s.state("isReady", &MudDigging::isReady);
    s.field("DigArea", &MudDiggingDef::digArea);
    s.field("SeedArea", &MudDiggingDef::seedArea);
    s.field("AfterDigArea", &MudDiggingDef::afterDigArea);
    s.field("Flower", &MudDiggingDef::flower);
    s.field("FlowerImage", &MudDiggingDef::flowerImage);
    s.op("FlowerGrowing", &MudDigging::FlowerGrowing);
}

}  // namespace boo
