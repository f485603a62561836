#pragma once
// A post-processing bloom volume. Scripts read and write its strength every frame.
// While one is on, the renderer draws a halo behind every GlowLight at least as
// bright as the threshold, as strong as intensity and the soft-knee value say.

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
