#pragma once
// Quarter turns of the tile puzzles. Rotations read back from a node come in
// whatever range the engine's Euler decomposition gives (359.99 for a tile that has
// turned a full circle), so the puzzles compare and snap angles here.

#include <cmath>

namespace boo::puzzle {

/// The angle in (-180, 180].
inline float normalised(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a <= -180) a += 360;
    if (a > 180) a -= 360;
    return a;
}

/// The nearest multiple of 90 degrees, in (-180, 180].
inline float snappedToQuarter(float degrees) { return normalised(std::round(degrees / 90.0f) * 90.0f); }

/// Within a degree of upright.
inline bool upright(float degrees) { return std::fabs(normalised(degrees)) < 1.0f; }

}  // namespace boo::puzzle
