#pragma once
// A post-processing bloom volume. Scripts read and write its strength every frame;
// the renderer adds a soft glow over bright parts scaled by intensity.

#include "platform/core/component.hpp"

namespace boo {

class BloomVolume : public Component {
public:
    float intensity = 1;
    float threshold = 0.9f;
    float softKnee = 0.5f;

    static BloomVolume* active();
};

}  // namespace boo
