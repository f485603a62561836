#pragma once
// A sheet of paper: a pencil rubbed on it brings a picture out, an eraser wipes it
// away, and a wiped sheet gets a new picture to draw.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class SpriteView;

struct ForPaperCollisionDef {
    std::vector<const Sprite*> myChangingImages;
};

class ForPaperCollision : public Script {
public:
    const ForPaperCollisionDef& def() const { return def_; }
    static constexpr float kDrawRate = 0.25f;  // alpha per second: 4 s to a full picture
    static constexpr float kEraseRate = 0.5f;  // 2 s to a blank sheet

    void start() override;
    void onTriggerStay(CollisionShape& other) override;

    std::string dataFault() const;

private:
    friend struct DefAccess;
    ForPaperCollisionDef def_;
    void newPicture();
    Ref<SpriteView> myRenderer;
};

}  // namespace boo
