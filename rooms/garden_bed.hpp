#pragma once
// The garden bed: dug by the shovel, seeded by a bag, filled again by the shovel,
// then watered until its flower is grown. Its three placing areas (dig, seed, fill)
// are switched on one after the other, so the bed only takes the tool of its next
// step.

#include <string>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class CollisionShape;
class SceneNode;

/// The flowers a bed can grow. Read from scene data, where a seed bag asking for a
/// flower the bed does not have is reported as a fault of the scene.
struct FlowerPictures {
    std::vector<const Sprite*> sprites;
    bool read = false;
    std::size_t size() const { return sprites.size(); }
};

/// A seed bag's flower: an index into the bed's pictures.
struct FlowerIndex {
    int value = 0;
    bool read = false;
    operator int() const { return value; }
};

struct MudDiggingDef {
    Ref<CollisionShape> digArea;
    Ref<CollisionShape> seedArea;
    Ref<CollisionShape> afterDigArea;
    Ref<SceneNode> flower;
    FlowerPictures flowerImage;
};

class MudDigging : public Script {
public:
    const MudDiggingDef& def() const { return def_; }
    static constexpr const char* kTag = "MudArea";
    static constexpr float kGrowthPerSecond = 0.1f;

    bool isDigged = false;
    bool isReady = false;

    MudDigging() { wantsUpdate(); }
    void start() override;
    /// Once the flower is ready, nothing resting on the bed is drawn over it.
    void update() override;

    /// Called while water falls on the bed: the ready flower grows by the step's time.
    void FlowerGrowing();
    /// Shows the flower of bag `number`; false when the bed has no such picture.
    bool chooseFlower(int number);
    /// Child i of the bed (its soil pictures), or nullptr.
    SceneNode* part(std::size_t i) const;

    /// The bed a tool has landed in: its nearest ancestor tagged "MudArea" with a bed
    /// script (the bed sits under the room, so the root of the tree is never it).
    static MudDigging* bedAbove(const SceneNode& n);
    /// The tool was placed at a point of the placing area whose shape is `area`.
    static bool placedIn(const SceneNode& tool, const CollisionShape* area);

private:
    friend struct DefAccess;
    MudDiggingDef def_;
    void keepFlowerInFront();
    int flowerOrder_ = 0;
};

/// Every seed bag of the scene asks for a flower that every bed of the scene has;
/// otherwise a message naming the bag. Nodes outside a scene are not checked.
bool flowerChoicesFit(const SceneNode& anyNode, std::string& err);

template <>
struct FieldCodec<FlowerPictures> {
    static bool read(FlowerPictures& v, const Value& j, LoadContext& ctx, std::string& err);
    static Value write(const FlowerPictures& v) { return FieldCodec<std::vector<const Sprite*>>::write(v.sprites); }
};

template <>
struct FieldCodec<FlowerIndex> {
    static bool read(FlowerIndex& v, const Value& j, LoadContext& ctx, std::string& err);
    static Value write(const FlowerIndex& v) { return v.value; }
};

}  // namespace boo
