#pragma once
// A glass that juice is poured into; its reset empties it.

#include "objects/interactable.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class SpriteView;

struct FillingGlassDef {
    Ref<SpriteView> myFillingLayer;
};

class FillingGlass : public Script, public ResetsWithInteractable {
public:
    const FillingGlassDef& def() const { return def_; }
    static constexpr float kFull = 0.33f;
    static constexpr float kFillRate = 0.1f;  // per second

    bool isFilled = false;

    /// One pouring step: the juice rises; at the brim the glass is full.
    void FillMe();
    void ResetMe();
    void onInteractableReset() override { ResetMe(); }
    float level() const;

private:
    friend struct DefAccess;
    FillingGlassDef def_;
};

}  // namespace boo
