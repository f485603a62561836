#pragma once
// A dispenser (a fruit basket, a jar, a box): each press on it hands out the next
// item of its stock, either straight into the finger, so that the child drags it
// away in the same gesture, or dropped at an output point. Items handed out go back
// into the stock when they are reset (a juiced fruit returns to its basket).

#include <vector>

#include "platform/audio/sound_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace boo {

class Interactable;
class SceneNode;

struct ObjectGeneratorDef {
    bool isObjectToHideAutoAtStart = true;
};

class ObjectGenerator : public Script {
public:
    const ObjectGeneratorDef& def() const { return def_; }
    std::vector<Ref<SceneNode>> arrayOfObjectsHolding;
    int currentIndexToActive = 0;
    Ref<SceneNode> instantiationPoint;
    bool isGenerateInfinite = true;
    bool isObjectPickWhenClick = true;
    const SoundClip* tappingSound = nullptr;

    ObjectGenerator() { wantsPress(); }
    void start() override;
    void onPressBegan() override;
    void onPressEnded() override;

    /// The item lies in the stock (a child of the generator, as the stock keeps it).
    bool inStock(const SceneNode& item) const;

private:
    friend struct DefAccess;
    ObjectGeneratorDef def_;
    void handOut(SceneNode& item, Interactable& toy);
    /// While the stock is used up: the generator node's child 1, dropped at the output point.
    void handOutSpare();
    /// Out of the stock and held where it lies (a running juicer, a closed cupboard).
    bool locked(const SceneNode& item, const Interactable& toy) const;
};

}  // namespace boo
