/*
 * Turns animation clips from JSON into AnimationClip values and back. Reading narrows step by
 * step: the codec tells null, path and object apart, a path leads to a file that is parsed, and
 * the object passes through the clip, track, key and event readers. A reader that fails returns
 * false with a message in err, and its caller puts the place in front, as in "clip 'Open': track
 * 0: key 1: expected true or false". Keys and events come out sorted by time and no track is left
 * without keys; the length calculation and playback build on both.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <variant>

#include "platform/core/engine.hpp"
#include "platform/io/file_io.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

namespace {

struct PropertyName {
    const char* name;
    AnimProperty property;
};
// Serves both directions, parseTrack from name to value and propertyName from value to name, so a
// written clip reads back as the same property. A new property needs a row here, a case in
// readKeyValue and in the player's sample, and a mention in parseTrack's two messages, which list
// the names by hand.
constexpr PropertyName kProperties[] = {
    {"position", AnimProperty::Position}, {"localPosition", AnimProperty::LocalPosition},
    {"rotation", AnimProperty::Rotation}, {"scale", AnimProperty::Scale},
    {"color", AnimProperty::Color},       {"sprite", AnimProperty::Sprite},
    {"active", AnimProperty::Active},
};

// The "?" is reached only for a property without a row in kProperties, and parseTrack would refuse
// it on reading.
const char* propertyName(AnimProperty p) {
    for (auto& e : kProperties)
        if (e.property == p) return e.name;
    return "?";
}

// Clip files name no nodes; the colour reader asks for none.
class NoSceneContext : public LoadContext {
public:
    SceneNode* resolveNode(std::string_view) override { return nullptr; }
    // Must return a reference, so there is no null to hand back; a value reader that asks for its
    // own node ends in this exception.
    SceneNode& self() override { throw std::logic_error("a clip value has no node"); }
};

// A Json value built in code can hold NaN or infinity and still count as a number. A NaN time
// would break the ordering that sorting and the player's binary search need.
bool finiteNumber(const Json& j) { return j.is_number() && std::isfinite(j.get<double>()); }

// Sets t only on success. Zero is allowed, since playback starts there; a negative time could
// never be reached.
bool readTime(const Json& obj, const char* what, float& t, std::string& err) {
    auto it = obj.find("t");
    if (it == obj.end() || !finiteNumber(*it) || it->get<float>() < 0) {
        err = std::string(what) + " needs a time \"t\" of 0 or more";
        return false;
    }
    t = it->get<float>();
    return true;
}

// Sets count only on success, but out may already hold the leading numbers when a later entry
// fails, so the caller has to drop the key on false.
bool readNumbers(const Json& j, float* out, int& count, std::string& err) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) {
        err = "expected a list of 2 or 3 numbers";
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!finiteNumber(j[i])) {
            err = "expected a list of 2 or 3 numbers";
            return false;
        }
        out[i] = j[i].get<float>();
    }
    count = static_cast<int>(j.size());
    return true;
}

// Reads one key's value; every key of a track must carry the same shape.
bool readKeyValue(AnimTrack& tr, AnimKey& k, const Json& j, std::string& err) {
    // Stays 0 for sprite and active keys, which carry no numeric components, so the shape check at
    // the end holds for them by itself.
    int count = 0;
    switch (tr.property) {
        case AnimProperty::Position:
        case AnimProperty::LocalPosition:
            if (!readNumbers(j, k.v, count, err)) return false;
            break;
        case AnimProperty::Rotation:
            if (finiteNumber(j)) {
                k.v[0] = j.get<float>();
                count = 1;
            } else if (!j.is_array() || j.size() != 3 || !readNumbers(j, k.v, count, err)) {
                // Replaces whatever readNumbers reported: that text offers 2 or 3 numbers, while a
                // rotation list must have exactly 3.
                err = "expected an angle or [x, y, z] angles";
                return false;
            }
            break;
        case AnimProperty::Scale:
            if (finiteNumber(j)) {
                // A single number has the same shape as a pair: 2 becomes (2, 2) with count 2. One
                // track may therefore mix 2 and [2, 3], but not 2 and [1, 1, 1].
                k.v[0] = k.v[1] = j.get<float>();
                count = 2;
            } else if (!readNumbers(j, k.v, count, err)) {
                err = "expected a number or a list of 2 or 3 numbers";
                return false;
            }
            break;
        case AnimProperty::Color: {
            Color c;
            NoSceneContext none;
            if (!FieldCodec<Color>::read(c, j, none, err)) return false;
            k.v[0] = c.r;
            k.v[1] = c.g;
            k.v[2] = c.b;
            k.v[3] = c.a;
            count = 4;
            break;
        }
        case AnimProperty::Sprite:
            // Null is a valid key that shows no picture; k.sprite keeps its null default.
            if (j.is_null()) break;
            if (!j.is_string()) {
                err = "expected a sprite path or null";
                return false;
            }
            // A missing picture shows as the placeholder; the loader reports it.
            k.sprite = Engine::current().system<SpriteLibrary>().getOrPlaceholder(j.get<std::string>());
            break;
        case AnimProperty::Active:
            if (!j.is_boolean()) {
                err = "expected true or false";
                return false;
            }
            k.on = j.get<bool>();
            break;
    }
    // The first key fixes the component count for the track. Playback mixes tr.count components of
    // two neighbouring keys, so a [x, y] key beside a [x, y, z] one would blend z with a zero
    // nobody wrote.
    if (tr.keys.empty()) {
        tr.count = count;
    } else if (count != tr.count) {
        err = "every key of a track needs a value of the same shape";
        return false;
    }
    return true;
}

bool parseTrack(const Json& j, AnimTrack& tr, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object with target, property and keys";
        return false;
    }
    // Without a target the path stays "", which the player takes as its own node.
    if (auto it = j.find("target"); it != j.end()) {
        if (!it->is_string()) {
            err = "target: expected a node path below the player (\"\" for itself)";
            return false;
        }
        tr.target = it->get<std::string>();
    }
    auto prop = j.find("property");
    if (prop == j.end() || !prop->is_string()) {
        err = "needs a property (position, localPosition, rotation, scale, color, sprite or active)";
        return false;
    }
    auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                              [&](const PropertyName& p) { return *prop == p.name; });
    if (known == std::end(kProperties)) {
        err = "unknown property '" + prop->get<std::string>() +
              "' (position, localPosition, rotation, scale, color, sprite or active)";
        return false;
    }
    tr.property = known->property;
    auto keys = j.find("keys");
    // An empty list is refused because the length calculation in parseAnimationClip calls
    // keys.back() without asking.
    if (keys == j.end() || !keys->is_array() || keys->empty()) {
        err = "needs a list of keys";
        return false;
    }
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const Json& kj = (*keys)[i];
        // Counts from 0 in the order of the file, since sorting happens only after the loop; the
        // number in a message can be looked up directly.
        std::string what = "key " + std::to_string(i);
        if (!kj.is_object()) {
            err = what + ": expected an object { \"t\": ..., \"value\": ... }";
            return false;
        }
        AnimKey k;
        if (!readTime(kj, what.c_str(), k.t, err)) return false;
        auto v = kj.find("value");
        if (v == kj.end()) {
            err = what + ": needs a value";
            return false;
        }
        if (!readKeyValue(tr, k, *v, err)) {
            err = what + ": " + err;
            return false;
        }
        // Added only after readKeyValue has run, because that function recognises the first key by
        // tr.keys still being empty.
        tr.keys.push_back(k);
    }
    // Stable, so keys with equal times keep the order of the file, which allows a sudden jump.
    // With values 0 at t 0, 0 at t 1 and 5 at t 1, playback stays at 0 until just before 1 and
    // shows 5 from 1 on.
    std::stable_sort(tr.keys.begin(), tr.keys.end(), [](const AnimKey& a, const AnimKey& b) { return a.t < b.t; });
    return true;
}

bool parseEvent(const Json& j, AnimEvent& ev, std::string& err) {
    if (!j.is_object()) {
        err = "expected an object { \"t\": ..., \"function\": ... }";
        return false;
    }
    if (!readTime(j, "an event", ev.t, err)) return false;
    auto fn = j.find("function");
    if (fn == j.end() || !fn->is_string() || fn->get<std::string>().empty()) {
        err = "needs the name of the operation to call in \"function\"";
        return false;
    }
    ev.function = fn->get<std::string>();
    // A missing or null arg leaves ev.arg as constructed. Integers are tested before numbers in
    // general, which include them: 2 is passed on as an int, 2.5 as a float.
    if (auto a = j.find("arg"); a != j.end() && !a->is_null()) {
        if (a->is_boolean())
            ev.arg = a->get<bool>();
        else if (a->is_number_integer())
            ev.arg = a->get<int>();
        else if (finiteNumber(*a))
            ev.arg = a->get<float>();
        else if (a->is_string())
            ev.arg = a->get<std::string>();
        else {
            err = "arg: expected a number, a string or true/false";
            return false;
        }
    }
    return true;
}

}  // namespace

bool parseAnimationClip(const Json& j, AnimationClip& out, std::string& err, std::string_view fallbackName) {
    if (!j.is_object()) {
        err = "an animation clip must be an object";
        return false;
    }
    static const char* const kKeys[] = {"name", "length", "loop", "next", "tracks", "events"};
    // A misspelt field is reported here instead of being silently ignored, so a new clip field
    // must be added to kKeys as well.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; })) {
            err = "unknown clip field '" + it.key() + "'";
            return false;
        }
    AnimationClip c;
    if (auto it = j.find("name"); it != j.end()) {
        // The fallback stands in only for a missing name. One that is present but empty is an
        // error, because an empty name is how AnimationClip::empty() marks "no clip".
        if (!it->is_string() || it->get<std::string>().empty()) {
            err = "name: expected the state's name";
            return false;
        }
        c.name = it->get<std::string>();
    } else {
        c.name = std::string(fallbackName);
    }
    if (c.name.empty()) {
        err = "a clip needs a name";
        return false;
    }
    std::string where = "clip '" + c.name + "': ";
    // Needed beside c.length because 0 is both the default and a length a clip may ask for; an
    // explicit 0 must not be replaced by the last key's time.
    bool hasLength = false;
    if (auto it = j.find("length"); it != j.end()) {
        if (!finiteNumber(*it) || it->get<float>() < 0) {
            err = where + "length: expected seconds, 0 or more";
            return false;
        }
        c.length = it->get<float>();
        hasLength = true;
    }
    if (auto it = j.find("loop"); it != j.end()) {
        if (!it->is_boolean()) {
            err = where + "loop: expected true or false";
            return false;
        }
        c.loop = it->get<bool>();
    }
    if (auto it = j.find("next"); it != j.end() && !it->is_null()) {
        if (!it->is_string()) {
            err = where + "next: expected a state name";
            return false;
        }
        c.next = it->get<std::string>();
    }
    if (auto it = j.find("tracks"); it != j.end()) {
        if (!it->is_array()) {
            err = where + "tracks: expected a list";
            return false;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            AnimTrack tr;
            if (!parseTrack((*it)[i], tr, err)) {
                err = where + "track " + std::to_string(i) + ": " + err;
                return false;
            }
            c.tracks.push_back(std::move(tr));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        if (!it->is_array()) {
            err = where + "events: expected a list";
            return false;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            AnimEvent ev;
            if (!parseEvent((*it)[i], ev, err)) {
                err = where + "event " + std::to_string(i) + ": " + err;
                return false;
            }
            c.events.push_back(std::move(ev));
        }
        // Playback stops at the first event past its time window, so the order matters. Events
        // with equal times keep their listed order and fire in it.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const AnimEvent& a, const AnimEvent& b) { return a.t < b.t; });
    }
    // The keys are sorted, so back() is the latest of each track. Tracks ending at 1 and 0.8 with
    // an event at 1.5 give a length of 1.5, so the event still falls inside the clip.
    if (!hasLength) {
        for (auto& tr : c.tracks) c.length = std::max(c.length, tr.keys.back().t);
        for (auto& ev : c.events) c.length = std::max(c.length, ev.t);
    }
    // Assigned only once everything has been read; on failure the caller's clip stays as it was.
    out = std::move(c);
    return true;
}

// A clip is keys and curves; a file near this size is broken or hostile.
constexpr std::size_t kMaxClipFileBytes = 4u << 20;

bool loadAnimationClip(std::string_view assetPath, AnimationClip& out, std::string& err) {
    std::filesystem::path file = Engine::current().system<SpriteLibrary>().resolveFile(assetPath, ".json");
    std::string shown(assetPath);
    if (file.empty()) {
        err = "missing animation clip file '" + shown + "'";
        return false;
    }
    std::string text;
    if (!readFile(file, text, err, kMaxClipFileBytes)) {
        err = "animation clip file '" + shown + "': " + err;
        return false;
    }
    // The last argument turns exceptions off, so malformed text yields a discarded value, which
    // the next check catches.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        err = "animation clip file '" + shown + "' is not valid JSON";
        return false;
    }
    // The stem names a clip that has no name of its own: door_open.json becomes "door_open".
    if (!parseAnimationClip(j, out, err, file.stem().string())) {
        err = "animation clip file '" + shown + "': " + err;
        return false;
    }
    // Has to follow the parse, which replaces the whole of out, source included. With source set,
    // the codec writes the clip back as this path instead of its contents.
    out.source = shown;
    return true;
}

Json animationClipToJson(const AnimationClip& c) {
    // The length is always written, so one worked out from the keys becomes a fixed one when the
    // result is read again. The source path is left out.
    Json j = {{"name", c.name}, {"length", c.length}, {"loop", c.loop}};
    if (!c.next.empty()) j["next"] = c.next;
    Json tracks = Json::array();
    for (auto& tr : c.tracks) {
        Json keys = Json::array();
        for (auto& k : tr.keys) {
            Json v;
            // The value's form must be one readKeyValue accepts for the same property. A rotation
            // with one component is written as a bare number because a list of one would be
            // refused; a scale given as 2 comes out as [2, 2], which reads back the same.
            if (tr.property == AnimProperty::Sprite)
                v = k.sprite ? Json(k.sprite->path) : Json(nullptr);
            else if (tr.property == AnimProperty::Active)
                v = k.on;
            else if (tr.property == AnimProperty::Rotation && tr.count == 1)
                v = k.v[0];
            else
                v = Json(std::vector<float>(k.v, k.v + tr.count));
            keys.push_back({{"t", k.t}, {"value", v}});
        }
        tracks.push_back({{"target", tr.target}, {"property", propertyName(tr.property)}, {"keys", keys}});
    }
    j["tracks"] = tracks;
    Json events = Json::array();
    for (auto& ev : c.events) {
        Json e = {{"t", ev.t}, {"function", ev.function}};
        // The monostate alternative stands for "no argument" and writes no "arg" field, which
        // parseEvent takes as a missing one.
        std::visit(
            [&](const auto& a) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) e["arg"] = a;
            },
            ev.arg);
        events.push_back(e);
    }
    j["events"] = events;
    return j;
}

bool FieldCodec<AnimationClip>::read(AnimationClip& v, const Value& j, LoadContext&, std::string& err) {
    if (j.isNull()) {
        v = AnimationClip{};
        return true;
    }
    if (j.isString()) return loadAnimationClip(j.asString(), v, err);
    if (!j.isObject()) {
        err = "expected an animation clip: an object or the path of a clip file";
        return false;
    }
    // No fallback name exists for an inline clip, so it has to carry its own "name".
    return parseAnimationClip(j.json(), v, err);
}

Value FieldCodec<AnimationClip>::write(const AnimationClip& v) {
    // A nameless clip goes out as null and one with a source as its path; only the rest are
    // written in full.
    if (v.empty()) return nullptr;
    if (!v.source.empty()) return v.source;
    return Value::copyOf(animationClipToJson(v));
}

}  // namespace boo
