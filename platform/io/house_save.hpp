#pragma once
// The house save: every room as the child left it, in one file in the data folder
// (house.json beside settings.json), replaced atomically at each save:
//
//   { "format": 1, "checksum": "<fnv-1a 64 of the rooms' text, hex>",
//     "rooms": { "HallScene": { "nodes": { "<id>": {
//         "parent": "<id of the node it is on>" (absent: a root of the scene),
//         "position": [x, y, z], "rotation": [x, y, z, w], "scale": [x, y, z] (all local),
//         "order": [sorting order of each drawable of its own part, in tree order],
//         "active": true, "state": { "<Type>": { … its own remembered state } } } } } } }
//
// A node's id is its path in the freshly built scene ("Room/Shelf/Cup"; a second
// sibling of the same name is "Cup[1]"), so it stays the same wherever the child
// puts the node. What a room remembers: the nodes of the scenes listed as rooms
// that carry a remembered type of component (the holdable scripts and the types
// build.json names, see SceneLoader); mini-games and menus start fresh.
//
// A save that does not read (torn, damaged, a hostile edit, an older format, a
// count past any real house) is moved aside with one log line and the house starts
// fresh; a room of the wrong shape alone is dropped, the other rooms kept. An
// object named in a save that the scene no longer has is skipped; one the save does
// not know keeps its scene place.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/io/settings_store.hpp"

namespace boo {

class HouseSave : public System {
public:
    static constexpr int kFormat = 1;
    /// The settings key: 0 turns remembering off (every visit a fresh room).
    static constexpr std::string_view kSettingKey = "RememberHouse";
    static constexpr std::string_view kFileName = "house.json";
    /// What a node being carried is drawn on; it is never saved as carried.
    static constexpr std::string_view kDragLayer = "Drag_Layer";
    // Bounds no real house comes near: past them the file is not ours.
    static constexpr std::size_t kMaxBytes = 8u << 20;
    static constexpr std::size_t kMaxRooms = 256;
    static constexpr std::size_t kMaxNodes = 4096;
    static constexpr std::size_t kMaxStateBytes = 4096;
    /// A quiet moment: every remembered node unmoved this many frames…
    static constexpr int kQuietFrames = 20;
    /// …and at least this many seconds since the last save.
    static constexpr double kMinSaveGap = 3.0;

    explicit HouseSave(Engine& engine);

    /// Backs the house with `file` and reads it; a file that does not read is moved
    /// aside. False when the folder cannot be used (nothing is remembered then).
    bool open(const std::filesystem::path& file);
    bool isOpen() const { return open_; }
    const std::filesystem::path& file() const { return file_; }
    /// Where the last open() moved an unreadable save; empty when it did not.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    /// Open, and the grown-up has not switched remembering off.
    bool enabled() const;
    /// The grown-up's switch as stored: missing means on.
    static bool remembering(const SettingsStore& s) { return s.getInt(kSettingKey, 1) != 0; }

    /// The scenes that are rooms, and the component types that make a node remembered.
    void setRooms(std::vector<std::string> sceneNames) { rooms_ = std::move(sceneNames); }
    void setRememberedTypes(std::vector<const TypeDesc*> types) { types_ = std::move(types); }
    bool isRoom(std::string_view scene) const;

    /// Puts a freshly built room (not yet live) as it was saved.
    void restore(Scene& built);
    /// Takes the running room's state and writes the house now.
    void saveNow();
    /// Forgets every room (the file goes too); the running room is not saved again
    /// until it is built anew.
    void newHouse();

    /// The saved state of a room, or null.
    const Json* savedRoom(std::string_view scene) const;

    void onSceneLoaded(Scene& s) override;
    void onSceneLeaving(Scene& s) override;
    void onAppLeaving() override;

    // --- the file's text ------------------------------------------------------
    struct Parsed {
        /// The rooms that read; empty when the whole file did not.
        Json rooms = Json::object();
        /// Why the file, or some of its rooms, did not read; empty when all did.
        std::string error;
        /// The whole file is unusable (as opposed to some rooms of it).
        bool unreadable = false;
    };
    static Parsed parse(std::string_view text);
    static std::string serialize(const Json& rooms);

private:
    struct NodeState {
        std::string parent;                     // "" for a root, "?" when the parent has no id (made at run time)
        const SceneNode* parentNode = nullptr;  // to tell a move cheaply, never followed
        Vec3 position, scale;
        Quat rotation;
        std::vector<int> orders;
        bool active = true;
        bool dragged = false;
        bool operator==(const NodeState& o) const {
            return parent == o.parent && position.x == o.position.x && position.y == o.position.y &&
                   position.z == o.position.z && scale.x == o.scale.x && scale.y == o.scale.y && scale.z == o.scale.z &&
                   rotation.x == o.rotation.x && rotation.y == o.rotation.y && rotation.z == o.rotation.z &&
                   rotation.w == o.rotation.w && orders == o.orders && active == o.active && dragged == o.dragged;
        }
    };
    struct Tracked {
        Ref<SceneNode> node;
        std::string id;
        NodeState last, rest;
        bool hasRest = false;
        int still = 0;
        // Its own drawables, looked up again after each change of the tree's shape.
        std::vector<Component*> drawables;
        std::uint64_t drawablesVersion = ~0ull;
        /// Fixed in the room (a lamp, a cupboard): only its scripts' own state is kept.
        bool stateOnly = false;
    };

    bool remembered(const SceneNode& n) const;
    /// A node that stays where the room has it but carries a script with a state of its own.
    static bool keepsOwnState(const SceneNode& n);
    /// What the node's components keep of their own, by type name.
    static Json ownState(const SceneNode& n);
    /// Ids of every node of the scene as built.
    std::vector<std::pair<SceneNode*, std::string>> assignIds(Scene& s) const;
    NodeState stateOf(const SceneNode& n, const std::vector<Component*>& drawables) const;
    NodeState stateOf(Tracked& t);
    /// The node is as `t.last` says, told without building a state.
    bool unchanged(Tracked& t);
    void ownDrawables(const SceneNode& n, std::vector<Component*>& out, bool top) const;
    void watch();
    Json capture(bool settle);
    void write();
    void moveAside(const std::string& why, bool copy);

    Engine& engine_;
    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    bool open_ = false;
    bool lastWriteOk_ = true;
    Json saved_ = Json::object();
    std::vector<std::string> rooms_;
    std::vector<const TypeDesc*> types_;

    // The running room.
    const Scene* tracking_ = nullptr;
    const Scene* restored_ = nullptr;  // built by restore(), waiting to come to life
    // Handles: a node may destroy itself while the room comes to life.
    std::vector<std::pair<Ref<SceneNode>, std::string>> pendingIds_;
    std::unordered_map<const SceneNode*, std::pair<Ref<SceneNode>, std::string>> ids_;
    std::vector<Tracked> tracked_;
    int quietFrames_ = 0;
    double lastSave_ = 0;
};

}  // namespace boo
