#pragma once
// Animation clips: keyframed tracks on nodes below an AnimationPlayer and events
// that call scripts' operations by name. A clip is written as JSON, inline in a
// scene or in its own file (assets/anim/<name>.json):
//
//   { "name": "Open", "length": 1.0, "loop": false, "next": "Idle",
//     "tracks": [ { "target": "Door", "property": "localPosition",
//                   "keys": [ { "t": 0, "value": [0, 0] }, { "t": 1, "value": [1.5, 0] } ] } ],
//     "events": [ { "t": 0.5, "function": "PlayCreak", "arg": 2 } ] }
//
// Properties: position (world) and localPosition ([x, y] keeps z, or [x, y, z]),
// rotation (local Euler degrees: a number turns z only, or [x, y, z]), scale (a
// number sets x and y, or [x, y] / [x, y, z]), color (the target's SpriteView),
// sprite (a sprite path or null; step keys) and active (true/false; step keys).
// Numeric keys are mixed linearly. A missing length is the last key or event time,
// a missing name the file's own name. Keys may come in any order.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/def.hpp"
#include "platform/core/math.hpp"

namespace boo {

struct Sprite;

enum class AnimProperty { Position, LocalPosition, Rotation, Scale, Color, Sprite, Active };

struct AnimKey {
    float t = 0;
    float v[4] = {0, 0, 0, 0};  // numeric value, `count` of them used
    const Sprite* sprite = nullptr;
    bool on = false;
};

struct AnimTrack {
    std::string target;  // path below the player's node; "" is the node itself
    AnimProperty property = AnimProperty::LocalPosition;
    int count = 0;              // numeric components each key carries
    std::vector<AnimKey> keys;  // sorted by time
};

struct AnimEvent {
    float t = 0;
    std::string function;
    OpArg arg;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string next;  // state played when a non-looping clip ends; "" holds the last pose
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;  // sorted by time
    std::string source;             // asset path it was read from, "" when inline

    bool empty() const { return name.empty(); }
};

/// Reads a clip object. `fallbackName` names it when it has no "name".
bool parseAnimationClip(const Json& j, AnimationClip& out, std::string& err, std::string_view fallbackName = "");
/// Reads a clip from its asset path ("anim/door_open" or with ".json") under the asset roots.
bool loadAnimationClip(std::string_view assetPath, AnimationClip& out, std::string& err);
Json animationClipToJson(const AnimationClip& c);

/// A clip in scene data: an object, an asset path string, or null (no clip).
template <>
struct FieldCodec<AnimationClip> {
    static bool read(AnimationClip& v, const Value& j, LoadContext& ctx, std::string& err);
    static Value write(const AnimationClip& v);
};

}  // namespace boo
