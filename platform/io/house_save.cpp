/*
 * Keeps the objects of each known room where the player left them, in one JSON file guarded by a
 * checksum. open() reads and checks the file into saved_, the copy in memory that write() puts out
 * whole. For a scene, restore() has to come first, on the freshly built tree: it gives the nodes
 * their ids and puts saved places back, and onSceneLoaded() then starts tracking those nodes and
 * hands components their own state. From there watch() runs in the engine's Destroys stage and
 * saves once the room has gone quiet, while leaving the scene or the app saves at once. While
 * open_ is false nothing is restored or written.
 */
#include "platform/io/house_save.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/log.hpp"
#include "platform/core/remember.hpp"
#include "platform/io/file_io.hpp"
#include "platform/io/settings_store.hpp"
#include "platform/render/drawable.hpp"

namespace boo {

namespace {

// 64-bit FNV-1a over the bytes, as 16 lower-case hex digits. It shows damage and casual edits; it
// is no signature, since anyone can compute it again.
std::string checksumOf(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    // Unsigned on purpose: a signed char above 127 would be sign-extended and change the upper
    // bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Sixteen digits and the terminating zero.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// Far past any room, and never a NaN: a hostile number cannot throw a node away.
constexpr double kMaxCoord = 1e5;

// Takes an array of exactly `n` finite numbers within kMaxCoord either way. On false, `out` may
// already hold the first few values, so callers must not use it.
bool readFloats(const Json& j, std::size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        double v = j[i].get<double>();
        // Tested as a double, before the narrowing: [1, 2, 1e300] is turned down at its third
        // number and never reaches the cast to float.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoord) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

// The shape of one remembered node; "" when it is sound.
std::string checkNode(const Json& n) {
    if (!n.is_object()) return "not an object";
    float f[4];
    // Keys not named here are let through unread, so an extra field does not cost the room.
    for (auto& [key, v] : n.items()) {
        if (key == "parent") {
            if (!v.is_string()) return "parent is not a node id";
        } else if (key == "position" || key == "scale") {
            if (!readFloats(v, 3, f)) return key + " is not three sound numbers";
        } else if (key == "rotation") {
            if (!readFloats(v, 4, f)) return "rotation is not four sound numbers";
        } else if (key == "order") {
            // One order for each drawable of the node, bounded by the node limit so that a damaged
            // list cannot grow without end.
            if (!v.is_array() || v.size() > HouseSave::kMaxNodes) return "order is not a short list";
            for (auto& o : v)
                if (!o.is_number_integer() || std::llabs(o.get<long long>()) > 1000000)
                    return "order is not whole numbers";
        } else if (key == "active") {
            if (!v.is_boolean()) return "active is not true or false";
        } else if (key == "state") {
            if (!v.is_object()) return "state is not an object";
            for (auto& [type, s] : v.items())
                if (!s.is_object() || s.dump().size() > HouseSave::kMaxStateBytes)
                    return "state of " + type + " is too big";
        }
    }
    // A fixed node keeps only its scripts' state; a moved one keeps its place as well.
    bool placed = n.contains("position") && n.contains("scale");
    // {"state": {...}} passes as a fixed node, and position with scale passes as a moved one.
    // Position without scale fails, and so does an empty object. restore() counts on this: it
    // looks only for "position" before it reads both.
    if (!placed && (n.contains("position") || n.contains("scale") || !n.contains("state")))
        return "no position or scale";
    return {};
}

// One bad node fails its whole room. A room that passes has a "nodes" object, which restore(),
// onSceneLoaded() and capture() fetch with at() without asking again.
std::string checkRoom(const Json& room) {
    if (!room.is_object()) return "not an object";
    auto it = room.find("nodes");
    if (it == room.end() || !it->is_object()) return "no nodes";
    if (it->size() > HouseSave::kMaxNodes) return std::to_string(it->size()) + " nodes, far more than a room has";
    for (auto& [id, n] : it->items()) {
        if (id.empty()) return "a node without an id";
        if (std::string why = checkNode(n); !why.empty()) return "node '" + id + "': " + why;
    }
    return {};
}

Json vec(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

}  // namespace

// The stage keeps a pointer to this object, so it has to stay in place for as long as the engine
// runs its stages.
HouseSave::HouseSave(Engine& engine) : engine_(engine) {
    // After the frame's animation and destroys: the tree as it will be drawn.
    engine_.addStage(Stage::Destroys, [this] { watch(); });
}

// Without a settings store there is no switch to ask, and an open file is enough.
bool HouseSave::enabled() const {
    if (!open_) return false;
    auto* settings = engine_.findSystem<SettingsStore>();
    return !settings || remembering(*settings);
}

bool HouseSave::isRoom(std::string_view scene) const {
    return std::find(rooms_.begin(), rooms_.end(), scene) != rooms_.end();
}

// ---- the file ---------------------------------------------------------------------

HouseSave::Parsed HouseSave::parse(std::string_view text) {
    Parsed p;
    auto bad = [&p](std::string why) {
        p.rooms = Json::object();
        p.error = std::move(why);
        p.unreadable = true;
        return p;
    };
    if (text.empty()) return bad("empty");
    if (text.size() > kMaxBytes) return bad("far too big");
    // The last argument turns exceptions off: broken text comes back as a discarded value.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return bad("not valid JSON (torn or damaged)");
    if (!doc.is_object()) return bad("not a JSON object");
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) return bad("no format version");
    // Compared before the rooms are looked at, so a file of another format is reported as that and
    // not as damaged.
    if (format->get<long long>() != kFormat)
        return bad("format " + format->dump() + ", this game reads " + std::to_string(kFormat));
    auto rooms = doc.find("rooms");
    auto sum = doc.find("checksum");
    if (rooms == doc.end() || !rooms->is_object()) return bad("no rooms");
    if (sum == doc.end() || !sum->is_string()) return bad("no checksum");
    // The sum is taken over the rooms written out again, not over the bytes of the file, so
    // different spacing does no harm while a changed value does. It has to be the same plain
    // dump() that serialize() uses.
    if (sum->get<std::string>() != checksumOf(rooms->dump()))
        return bad("the checksum does not match (edited or damaged)");
    if (rooms->size() > kMaxRooms) return bad(std::to_string(rooms->size()) + " rooms, far more than a house has");
    for (auto& [name, room] : rooms->items()) {
        if (std::string why = checkRoom(room); !why.empty()) {
            // Collected rather than returned: with three rooms of which one is bad, two are kept
            // and the message names the third.
            p.error += (p.error.empty() ? "" : "; ") + ("room '" + name + "': " + why);
            continue;
        }
        p.rooms[name] = room;
    }
    return p;
}

// The checksum covers the rooms alone, as it cannot cover itself.
std::string HouseSave::serialize(const Json& rooms) {
    Json doc = Json::object();
    doc["format"] = kFormat;
    doc["rooms"] = rooms;
    doc["checksum"] = checksumOf(rooms.dump());
    return doc.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

// True when rooms can be saved from here on, which includes a file that does not exist yet and a
// bad one that was set aside. Whatever was in memory before is dropped first.
bool HouseSave::open(const std::filesystem::path& file) {
    saved_ = Json::object();
    movedAside_.clear();
    open_ = false;
    file_ = file;
    std::error_code ec;
    // A bare file name has an empty parent path, which stands for the current folder.
    std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
    if (!std::filesystem::is_directory(dir, ec)) {
        logError("house: cannot use folder {}; rooms are not remembered", dir.string());
        return false;
    }
    // A process that died between writing and renaming leaves its temporary file.
    std::string prefix = atomicTempPrefix(file);
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) std::filesystem::remove(it->path(), ec);
    // Set before the file is read, because moveAside() takes it back when the old content cannot
    // be preserved.
    open_ = true;
    if (!std::filesystem::exists(file, ec)) return true;
    std::string text, err;
    if (!readTextFile(file, text, err, kMaxBytes)) {
        moveAside(err, false);
        return open_;
    }
    Parsed p = parse(text);
    // Empty when the file was unreadable, otherwise the sound rooms, which stay in use even though
    // the file is then copied aside.
    saved_ = std::move(p.rooms);
    if (p.unreadable)
        moveAside(p.error, false);
    else if (!p.error.empty())
        moveAside(p.error, true);
    return open_;
}

// Keeps a file that did not read under the first free name: "x.json" becomes "x.json.unread-1", or
// "x.json.unread-2" when that is taken. An unreadable file is renamed; one with some sound rooms
// is copied, so that those stay in place until the next write.
void HouseSave::moveAside(const std::string& why, bool copy) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        std::filesystem::path aside = file_;
        aside += ".unread-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        if (copy)
            std::filesystem::copy_file(file_, aside, ec);
        else
            std::filesystem::rename(file_, aside, ec);
        // Another number would hardly help when the folder refuses the copy or the rename, so it
        // goes straight to giving up.
        if (ec) break;
        movedAside_ = aside;
        logError("house: {} does not read ({}); kept it as {} and {}", file_.string(), why, aside.string(),
                 copy ? "those rooms start fresh" : "the house starts fresh");
        return;
    }
    // Writing over it would lose the only copy: the house is played unremembered.
    open_ = false;
    logError("house: {} does not read ({}) and cannot be set aside; rooms are not remembered", file_.string(), why);
}

// Writes all rooms, not just the current one. Only a change between working and failing is logged,
// so a full disk gives one error and not one for each try.
void HouseSave::write() {
    if (!open_) return;
    std::string err;
    bool wasOk = lastWriteOk_;
    // The mode lets only the file's owner read and write it.
    lastWriteOk_ = writeFileAtomically(file_, serialize(saved_), err, 0600);
    lastSave_ = engine_.unscaledTime();
    if (!lastWriteOk_ && wasOk) logError("house: cannot save ({}); trying again at the next save", err);
    if (lastWriteOk_ && !wasOk) logInfo("house: saved again");
}

// Null when the room was never saved. The pointer leads into saved_, so callers finish with it
// before they store a new room.
const Json* HouseSave::savedRoom(std::string_view scene) const {
    auto it = saved_.find(std::string(scene));
    return it == saved_.end() ? nullptr : &*it;
}

// Tracking stops as well; otherwise the next watch() would write the current room straight back.
// The room is followed again only after another restore() and onSceneLoaded(). Memory is cleared
// even when no file is open.
void HouseSave::newHouse() {
    saved_ = Json::object();
    tracking_ = nullptr;
    tracked_.clear();
    ids_.clear();
    if (!open_) return;
    std::error_code ec;
    std::filesystem::remove(file_, ec);
    if (ec) logError("house: cannot remove {} ({})", file_.string(), ec.message());
    logInfo("house: a new house");
}

// ---- which nodes, and their ids ------------------------------------------------------

bool HouseSave::remembered(const SceneNode& n) const {
    for (auto& c : n.components())
        for (const TypeDesc* t : types_)
            if (t->isInstance && t->isInstance(*c)) return true;
    return false;
}

bool HouseSave::keepsOwnState(const SceneNode& n) {
    // Scripts only: an animation on a fixed node starts as the room has it.
    for (auto& c : n.components())
        if (dynamic_cast<const Script*>(c.get()) && dynamic_cast<const Remembers*>(c.get())) return true;
    return false;
}

// An id is the path of names from the root, with a number for later siblings of the same name: two
// roots "chair", each holding "cushion", give "chair", "chair/cushion", "chair[1]" and
// "chair[1]/cushion". The ids must be taken before anything is moved, or the same object would get
// another id than in the last session. Renaming a node in the scene, or reordering same-named
// siblings, changes its id too.
std::vector<std::pair<SceneNode*, std::string>> HouseSave::assignIds(Scene& s) const {
    std::vector<std::pair<SceneNode*, std::string>> out;
    struct Walk {
        static void siblings(const std::vector<std::unique_ptr<SceneNode>>& list, const std::string& prefix,
                             std::vector<std::pair<SceneNode*, std::string>>& out) {
            std::map<std::string, int, std::less<>> seen;
            for (auto& ch : list) {
                // Counted for each list of siblings, so equal names under different parents need
                // no number.
                int k = seen[ch->name()]++;
                std::string id = prefix + ch->name() + (k ? "[" + std::to_string(k) + "]" : "");
                out.emplace_back(ch.get(), id);
                siblings(ch->children(), id + "/", out);
            }
        }
    };
    Walk::siblings(s.roots(), "", out);
    return out;
}

// Collects the drawables that move with this node, depth first. Saved orders are matched to them
// by index alone, so the walk has to give the same sequence when saving and when restoring.
void HouseSave::ownDrawables(const SceneNode& n, std::vector<Component*>& out, bool top) const {
    // A remembered node below this one keeps its own orders.
    if (!top && remembered(n)) return;
    for (auto& c : n.components())
        if (c->isKind(Component::kDrawable)) out.push_back(c.get());
    for (auto& ch : n.children()) ownDrawables(*ch, out, false);
}

// Refreshes the cached drawables when the tree's structure has changed, since the old pointers may
// then lead to components that are gone.
HouseSave::NodeState HouseSave::stateOf(Tracked& t) {
    if (t.drawablesVersion != engine_.structureVersion()) {
        t.drawables.clear();
        ownDrawables(*t.node, t.drawables, true);
        t.drawablesVersion = engine_.structureVersion();
    }
    return stateOf(*t.node, t.drawables);
}

// The cheap test before a full stateOf(). False means only "look closer": a structure change
// anywhere in the tree gives it too, and watch() then compares complete states.
bool HouseSave::unchanged(Tracked& t) {
    // Every frame for every remembered node: nothing here may allocate.
    if (t.drawablesVersion != engine_.structureVersion()) return false;
    const SceneNode& n = *t.node;
    const NodeState& s = t.last;
    if (n.parent() != s.parentNode || n.activeSelf() != s.active) return false;
    Vec3 p = n.localPosition(), sc = n.localScale();
    Quat q = n.localRotation();
    // Exact comparison, so even the slow end of an easing movement counts as moving.
    if (p.x != s.position.x || p.y != s.position.y || p.z != s.position.z || sc.x != s.scale.x || sc.y != s.scale.y ||
        sc.z != s.scale.z || q.x != s.rotation.x || q.y != s.rotation.y || q.z != s.rotation.z || q.w != s.rotation.w)
        return false;
    if (t.drawables.size() != s.orders.size()) return false;
    bool dragged = false;
    for (std::size_t i = 0; i < t.drawables.size(); ++i) {
        // The cast holds because ownDrawables() takes only components of the drawable kind.
        auto* d = static_cast<const Drawable*>(t.drawables[i]);
        if (d->sortingOrder != s.orders[i]) return false;
        dragged = dragged || d->sortingLayer == kDragLayer;
    }
    return dragged == s.dragged;
}

HouseSave::NodeState HouseSave::stateOf(const SceneNode& n, const std::vector<Component*>& drawables) const {
    NodeState st;
    st.parentNode = n.parent();
    if (SceneNode* p = n.parent()) {
        auto it = ids_.find(p);
        // An empty parent means a root. "?" means the parent has no id from loading, such as a
        // node made during play, or that a new node now sits at the address of a dead one, which
        // the stored reference reveals. Such a place cannot be found again next time, so it is not
        // saved.
        st.parent = it == ids_.end() || it->second.first.get() != p ? "?" : it->second.second;
    }
    st.position = n.localPosition();
    st.rotation = n.localRotation();
    st.scale = n.localScale();
    st.active = n.activeSelf();
    for (Component* c : drawables) {
        auto* d = static_cast<Drawable*>(c);
        st.orders.push_back(d->sortingOrder);
        if (d->sortingLayer == kDragLayer) st.dragged = true;
    }
    return st;
}

// ---- restore -------------------------------------------------------------------------

void HouseSave::restore(Scene& built) {
    restored_ = nullptr;
    pendingIds_.clear();
    if (!enabled() || !isRoom(built.name())) return;
    std::vector<std::pair<SceneNode*, std::string>> ids = assignIds(built);
    // Held as references, since a node may be gone by the time onSceneLoaded() uses the list.
    for (auto& [node, id] : ids) pendingIds_.emplace_back(Ref<SceneNode>(node), id);
    restored_ = &built;
    const Json* room = savedRoom(built.name());
    if (!room) return;
    std::unordered_map<std::string, SceneNode*> byId;
    // All nodes of the room, not only the remembered ones: a cup may have been left on a fixed
    // table.
    for (auto& [node, id] : ids) byId.emplace(id, node);
    const Json& nodes = room->at("nodes");
    int skipped = 0;
    for (auto& [node, id] : ids) {
        if (!remembered(*node)) continue;
        auto it = nodes.find(id);
        if (it == nodes.end()) continue;  // new to the room: its scene place
        const Json& e = *it;
        if (!e.contains("position")) continue;  // only its scripts' state was kept
        SceneNode* parent = nullptr;
        if (auto p = e.find("parent"); p != e.end()) {
            auto found = byId.find(p->get<std::string>());
            // The descent is checked in the tree as moved so far. A skipped node keeps its scene
            // parent, place, orders and active flag together, as half of a saved state could leave
            // it somewhere odd.
            if (found == byId.end() || found->second == node || found->second->isDescendantOf(*node)) {
                ++skipped;  // what it was on is gone, or it would hold itself
                continue;
            }
            parent = found->second;
        }
        float pos[3], scale[3], rot[4] = {0, 0, 0, 1};
        readFloats(e.at("position"), 3, pos);
        readFloats(e.at("scale"), 3, scale);
        if (auto r = e.find("rotation"); r != e.end()) readFloats(*r, 4, rot);
        // No "parent" in the entry means a root, so null is meant here. The parent goes first
        // because the saved position, scale and rotation are relative to it.
        if (node->parent() != parent) node->setParent(parent, false);
        node->setLocalPosition({pos[0], pos[1], pos[2]});
        node->setLocalScale({scale[0], scale[1], scale[2]});
        Quat q{rot[0], rot[1], rot[2], rot[3]};
        float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        // Brought back to unit length: 0, 0, 0, 2 becomes 0, 0, 0, 1. One of almost no length has
        // no direction to keep, and the node stays as the scene turned it.
        if (len > 1e-6f) node->setLocalRotation({q.x / len, q.y / len, q.z / len, q.w / len});
        if (auto a = e.find("active"); a != e.end()) node->setActive(a->get<bool>());
        if (auto o = e.find("order"); o != e.end()) {
            std::vector<Component*> drawables;
            ownDrawables(*node, drawables, true);
            // A node whose look changed since the save keeps its scene orders.
            if (drawables.size() == o->size())
                for (std::size_t i = 0; i < drawables.size(); ++i)
                    static_cast<Drawable*>(drawables[i])->sortingOrder = static_cast<int>((*o)[i].get<long long>());
        }
    }
    if (skipped)
        logWarn("house: {} of {}'s saved objects had nowhere to go and keep their scene place", skipped, built.name());
}

// Begins tracking, but only for the scene restore() has just prepared; any other scene is left
// unwatched and so is never saved.
void HouseSave::onSceneLoaded(Scene& s) {
    tracking_ = nullptr;
    tracked_.clear();
    ids_.clear();
    quietFrames_ = 0;
    if (restored_ != &s) return;
    restored_ = nullptr;
    for (auto& [ref, id] : pendingIds_) {
        SceneNode* node = ref.get();
        if (!node || !node->alive()) continue;
        // Entered for fixed nodes too, as they can be parents. The list has to be complete before
        // the next loop, where stateOf() looks parents up in it.
        ids_.emplace(node, std::make_pair(ref, id));
        if (remembered(*node))
            tracked_.push_back({Ref<SceneNode>(node), id, {}, {}, false, 0});
        else if (keepsOwnState(*node)) {
            Tracked t{Ref<SceneNode>(node), id, {}, {}, false, 0};
            t.stateOnly = true;
            tracked_.push_back(std::move(t));
        }
    }
    pendingIds_.clear();
    tracking_ = &s;
    // Counts as a save, so the first look by watch() waits the full gap after loading.
    lastSave_ = engine_.unscaledTime();
    const Json* room = savedRoom(s.name());
    for (Tracked& t : tracked_) {
        t.last = t.rest = stateOf(t);
        t.hasRest = !t.rest.dragged && t.rest.parent != "?";
        // Nodes begin as already at rest, so leaving the room at once saves them where they are.
        t.still = kQuietFrames;
        if (!room) continue;
        const Json& nodes = room->at("nodes");
        auto it = nodes.find(t.id);
        if (it == nodes.end()) continue;
        auto state = it->find("state");
        if (state == it->end()) continue;
        // Each component of a type once per node, by its registered name.
        for (auto& c : t.node->components()) {
            auto* r = dynamic_cast<Remembers*>(c.get());
            if (!r) continue;
            auto own = state->find(std::string(c->typeName()));
            if (own == state->end()) continue;
            Engine::guarded("recall", [&] { r->recall(StateReader(*own)); });
        }
    }
}

// ---- taking the state ------------------------------------------------------------------

Json HouseSave::capture(bool settle) {
    Json nodes = Json::object();
    const Json* before = tracking_ ? savedRoom(tracking_->name()) : nullptr;
    for (Tracked& t : tracked_) {
        SceneNode* n = t.node.get();
        if (!n || n->destroying()) continue;
        if (t.stateOnly) {
            if (Json state = ownState(*n); !state.empty()) nodes[t.id] = Json{{"state", std::move(state)}};
            continue;
        }
        NodeState now = stateOf(t);
        // Something in flight or in a hand settles where it last came to rest.
        const NodeState* st = &now;
        if (now.dragged || now.parent == "?" || (settle && t.still < 2)) {
            if (!t.hasRest) {
                // It never came to rest in this visit, so the entry of the previous save is
                // carried over. Without one the node is left out and starts at its scene place
                // next time.
                if (before && before->at("nodes").contains(t.id)) nodes[t.id] = before->at("nodes").at(t.id);
                continue;
            }
            st = &t.rest;
        }
        Json e = Json::object();
        if (!st->parent.empty()) e["parent"] = st->parent;
        e["position"] = vec(st->position);
        e["rotation"] = Json::array({st->rotation.x, st->rotation.y, st->rotation.z, st->rotation.w});
        e["scale"] = vec(st->scale);
        e["order"] = st->orders;
        e["active"] = st->active;
        // Taken as it is now, even when the place comes from the earlier rest.
        if (Json state = ownState(*n); !state.empty()) e["state"] = std::move(state);
        nodes[t.id] = std::move(e);
    }
    return Json{{"nodes", std::move(nodes)}};
}

// Asks each component that remembers something and files the answer under its type name.
// Components without a name or with nothing to say leave no entry, so an empty result means there
// is nothing to save.
Json HouseSave::ownState(const SceneNode& n) {
    Json state = Json::object();
    for (auto& c : n.components()) {
        auto* r = dynamic_cast<const Remembers*>(c.get());
        if (!r || c->typeName().empty()) continue;
        Json own = Json::object();
        StateWriter w(own);
        Engine::guarded("remember", [&] { r->remember(w); });
        if (!own.empty()) state[std::string(c->typeName())] = std::move(own);
    }
    return state;
}

void HouseSave::watch() {
    if (!tracking_ || tracking_ != &engine_.activeScene() || !enabled()) return;
    bool allStill = true;
    for (Tracked& t : tracked_) {
        if (!t.node || t.stateOnly) continue;
        if (unchanged(t)) {
            // Counted no further than kQuietFrames, which is all the test below needs. A node that
            // moves in one frame and then stands gets 0, 1, 2, and at 2 its place becomes the new
            // rest.
            if (t.still < kQuietFrames) ++t.still;
            // Unmoved two frames: where it came to rest.
            if (t.still == 2 && !t.last.dragged && t.last.parent != "?") {
                t.rest = t.last;
                t.hasRest = true;
            }
        } else {
            NodeState now = stateOf(t);
            if (now == t.last) {
                if (t.still < kQuietFrames) ++t.still;  // only the tree's shape changed elsewhere
            } else {
                t.still = 0;
                t.last = std::move(now);
            }
        }
        // One moving or held object holds back the whole room, since a room is saved as one piece.
        // An object held motionless counts as well.
        if (t.still < kQuietFrames || t.last.dragged) allStill = false;
    }
    // A look at most every few seconds: a script's own state may change without a move.
    if (!allStill || engine_.unscaledTime() - lastSave_ < kMinSaveGap) return;
    // Set even when nothing turns out to have changed: the gap limits how often the room is
    // captured, not just how often it is written.
    lastSave_ = engine_.unscaledTime();
    Json room = capture(false);
    const Json* before = savedRoom(tracking_->name());
    if (before && *before == room) return;
    saved_[tracking_->name()] = std::move(room);
    write();
}

// Saves without waiting for quiet or for the gap, and so lets capture() settle what is still
// moving.
void HouseSave::saveNow() {
    if (!tracking_ || tracking_ != &engine_.activeScene() || !enabled()) return;
    Json room = capture(true);
    const Json* before = savedRoom(tracking_->name());
    // After a failed write saved_ is ahead of the file, so an unchanged room is written all the
    // same.
    if (before && *before == room && lastWriteOk_) return;
    saved_[tracking_->name()] = std::move(room);
    write();
}

// Has to be called while the scene is still the active one, as saveNow() does nothing otherwise.
// Saving comes before the clearing because capture() reads the tracked nodes and their ids.
void HouseSave::onSceneLeaving(Scene& s) {
    if (&s == tracking_) saveNow();
    tracking_ = nullptr;
    tracked_.clear();
    ids_.clear();
}

// Tracking goes on, so a game that comes back to the front continues as before.
void HouseSave::onAppLeaving() { saveNow(); }

}  // namespace boo
