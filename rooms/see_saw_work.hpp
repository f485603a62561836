#pragma once
// The see-saw's script in the playground. For now it carries the playground's exits
// (the hall sign and the photo stand into the tile puzzle); the ride comes later.

#include "platform/core/component.hpp"

namespace boo {

class SeeSawWork : public Script {
public:
    void HallFunction();
    void PhotoFunction();
};

}  // namespace boo
