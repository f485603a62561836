#include "monkey.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

#include "platform/core/scene.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/input/input.hpp"
#include "platform/io/scene_dump.hpp"
#include "platform/io/scene_loader.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/sprite_view.hpp"
#include "platform/ui/ui.hpp"
#include "room/game_manager.hpp"
#include "room/item_mover.hpp"

namespace boo::monkey {

namespace {

constexpr float kEps = 0.05f;
// A prop let go within this distance of a floor shape stays where it is (the drop
// rules look for the floor in a small circle around the prop).
constexpr float kFloorReach = 0.1f;
constexpr int kActionsAway = 40;
// Long enough for any drop to land and its slide to free the press lock.
constexpr int kLandFrames = 60;

// Climbs from the named type through its bases, so derived types count as well. A name the
// registry does not know gives false.
bool isProp(const std::string& type) {
    for (const TypeDesc* t = Registry::instance().find(type); t; t = t->base())
        if (t->name == "Interactable") return true;
    return false;
}

Vec3 vec(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

// An index of a dump by node path. It points into the dump, which must outlive it; if two nodes
// share a path, the later one wins.
struct DumpView {
    std::map<std::string, const Json*> byPath;
    explicit DumpView(const Json& d) {
        for (const Json& n : d["nodes"]) byPath[n["path"].get<std::string>()] = &n;
    }
    const Json* node(const std::string& p) const {
        auto it = byPath.find(p);
        return it == byPath.end() ? nullptr : it->second;
    }
};

// Matches the exact type name, without looking at base types as hasProp does. Null when the node
// has no such component.
const Json* component(const Json& node, std::string_view type) {
    for (const Json& c : node["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

bool hasProp(const Json& node) {
    for (const Json& c : node["components"])
        if (isProp(c["type"].get<std::string>())) return true;
    return false;
}

bool onDragLayer(const Json& node) {
    const Json* sv = component(node, "SpriteView");
    return sv && (*sv)["fields"].value("sortingLayer", std::string()) == "Drag_Layer";
}

// The lowest bottom edge of the scene's floor shapes, or +inf without any.
float floorBottom(const Json& dump) {
    // Infinity survives when no active Ground shape is found, and checkDump then skips its floor
    // test.
    float lowest = INFINITY;
    for (const Json& n : dump["nodes"]) {
        if (n["tag"] != "Ground" || !n["activeInHierarchy"].get<bool>()) continue;
        const Json* cs = component(n, "CollisionShape");
        if (!cs) continue;
        const Json& f = (*cs)["fields"];
        float y = n["position"][1].get<float>() + f.value("offset", Json::array({0, 0}))[1].get<float>();
        // The absolute value keeps a mirrored shape's height positive: size 2 at scale -1.5 gives
        // 3. A shape without a size counts as flat, so its middle is its edge.
        float h = f.contains("size") ? f["size"][1].get<float>() * std::abs(n["scale"][1].get<float>()) : 0;
        lowest = std::min(lowest, y - h / 2);
    }
    return lowest;
}

}  // namespace

// Returns one sentence for each broken rule, or an empty list. The start dump serves as the
// excuse: a prop that was already at the root, on the drag layer or beyond a bound is not blamed
// for it.
std::vector<std::string> checkDump(const Json& start, const Json& final) {
    std::vector<std::string> out;
    DumpView before(start), after(final);
    float floorY = floorBottom(final);
    // The item mover's stops bound the room sideways.
    float left = -INFINITY, right = INFINITY;
    // A stop that is not set or not found leaves its side infinite, which switches that side's
    // test off. With several movers, the last one that names a stop decides.
    for (const Json& n : final["nodes"])
        if (const Json* im = component(n, "ItemMover")) {
            const Json& f = (*im)["fields"];
            if (f["leftStop"].is_string())
                if (const Json* l = after.node(f["leftStop"].get<std::string>()))
                    left = (*l)["position"][0].get<float>();
            if (f["rightStop"].is_string())
                if (const Json* r = after.node(f["rightStop"].get<std::string>()))
                    right = (*r)["position"][0].get<float>();
        }
    for (const Json& n : final["nodes"]) {
        if (n["survives"].get<bool>()) continue;
        std::string path = n["path"].get<std::string>();
        const Json* was = before.node(path);
        if (onDragLayer(n) && !(was && onDragLayer(*was))) out.push_back(path + " is still drawn on Drag_Layer");
        if (!hasProp(n)) continue;
        // Props are found again by name where they moved in the tree.
        if (!was)
            for (const Json& m : start["nodes"])
                if (m["name"] == n["name"] && hasProp(m)) {
                    // The first prop of that name is taken. Asking for a prop keeps an unrelated
                    // node with the same name from serving as the earlier state.
                    was = &m;
                    break;
                }
        if (n["parent"].is_null() && !(was && was->at("parent").is_null()))
            out.push_back(path + " was left at the root of the scene");
        // Hidden props still have to pass the layer and parent rules above, but their position
        // does not matter.
        if (!n["activeInHierarchy"].get<bool>()) continue;
        Vec3 p = vec(n["position"]);
        // A prop with no earlier state is compared with itself, so the two range tests below
        // cannot fail for it.
        Vec3 p0 = was ? vec((*was)["position"]) : p;
        // With the left stop at -8, a prop that began at 0 may lie as far out as -8.05, and one
        // that began at -9 as far as -9.05.
        if (p.x < std::min(left, p0.x) - kEps || p.x > std::max(right, p0.x) + kEps)
            out.push_back(path + " is outside the room's stops (x " + std::to_string(p.x) + ")");
        // With the floor at -4, a prop that began above it may rest as low as -4.15: 0.1 of reach
        // plus 0.05 of slack.
        if (std::isfinite(floorY) && p.y < std::min(floorY - kFloorReach, p0.y) - kEps)
            out.push_back(path + " is below the floor (y " + std::to_string(p.y) + ")");
        // Comparisons with NaN are false, so a NaN position slips through both tests above and
        // needs this one.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) out.push_back(path + " has no finite position");
    }
    return out;
}

namespace {

struct Target {
    Vec2 px;
    SceneNode* node;
};

// Props whose shape's middle is on screen, in tree order.
std::vector<Target> propsOnScreen(Engine& e) {
    std::vector<Target> out;
    Camera* cam = Camera::main();
    if (!cam) return out;
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    for (SceneNode* n : e.treeOrder()) {
        if (!n->alive() || !n->activeInHierarchy()) continue;
        auto* hold = n->getComponent<Holdable>();
        auto* shape = n->getComponent<CollisionShape>();
        // Props that may not be dragged are left out, so checkPressLock does not expect a press to
        // pick them up.
        if (!hold || !shape || !hold->isAllowToDrag) continue;
        Vec3 s = cam->worldToScreen(shape->worldBounds().center);
        if (s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h) out.push_back({{s.x, s.y}, n});
    }
    return out;
}

// The middles of what the room's containers show (a curtain, a cell's tap regions,
// a door's pictures, the oven), on screen: where a child taps to open them.
std::vector<Vec2> containersOnScreen(Engine& e) {
    static constexpr std::string_view kKinds[] = {"LockerObject", "CurtainHandler", "CellDoorHandler", "ForBaking"};
    std::vector<Vec2> out;
    Camera* cam = Camera::main();
    if (!cam) return out;
    float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
    auto add = [&](Vec3 world) {
        Vec3 s = cam->worldToScreen(world);
        if (s.x >= 0 && s.y >= 0 && s.x <= w && s.y <= h) out.push_back({s.x, s.y});
    };
    auto spotsOf = [&](SceneNode& n) {
        if (!n.activeInHierarchy() || n.getComponent<Holdable>()) return;
        if (auto* sv = n.getComponent<SpriteView>()) add(sv->bounds().center);
        if (auto* cs = n.getComponent<CollisionShape>(); cs && cs->enabled() && !cs->isTrigger)
            add(cs->worldBounds().center);
    };
    for (SceneNode* n : e.treeOrder()) {
        if (!n->alive() || !n->activeInHierarchy()) continue;
        bool container = false;
        for (auto& c : n->components())
            if (const TypeDesc* td = Registry::instance().typeOf(*c))
                for (std::string_view k : kKinds) container = container || td->name == k;
        if (!container) continue;
        spotsOf(*n);
        for (auto& child : n->children()) spotsOf(*child);
    }
    return out;
}

// Needed before checkPressLock, which would otherwise report the suspended world input of a panel
// that was merely left open. ForUI is read again before each call.
void closeOpenPanels(Engine& e) {
    // A settings panel the monkey left open: closed as its close button would.
    for (SceneNode* n : e.treeOrder())
        for (auto& c : n->components())
            if (const TypeDesc* td = Registry::instance().typeOf(*c); td && td->name == "SettingPopup")
                if (GameManager::Instance().ForUI) Registry::instance().call(*c, "settingPanelClose");
}

class Session {
public:
    Session(Engine& e, std::uint64_t seed) : e_(e), in_(e.system<Input>()), rng_(seed) {}

    float dt() {
        // Mostly a steady 60 Hz, now and then the odd frames a phone produces.
        static constexpr float odd[] = {0.0f, 1.0f / 240, 1.0f / 30, 0.1f, 0.5f, 3.0f};
        // One frame in ten is odd, so each of the six lengths comes up in about 1.7% of frames.
        // They include a frame in which no time passes and a three-second stall.
        return chance(0.9) ? 1.0f / 60 : odd[pick(std::size(odd))];
    }
    void frame() {
        e_.frame(dt());
        ++frames_;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    // The count must be at least 1, since 0 - 1 wraps to a huge upper bound; somewhere tests for
    // an empty list first.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

    Vec2 somewhere() {
        float w = static_cast<float>(e_.screenWidth()), h = static_cast<float>(e_.screenHeight());
        // Six times in ten it aims within 8 pixels of a prop's middle. With no prop on screen it
        // falls through to a random point.
        if (chance(0.6)) {
            auto props = propsOnScreen(e_);
            if (!props.empty()) return props[pick(props.size())].px + Vec2{uniform(-8, 8), uniform(-8, 8)};
        }
        // Now and then a little off the screen's edge, as a finger sliding off it.
        return {uniform(-10, w + 10), uniform(-10, h + 10)};
    }

    void down(int f, Vec2 p) {
        in_.fingerDown(f, p);
        downs_.insert(f);
        last_[f] = p;
    }
    void move(int f, Vec2 p) {
        in_.fingerMove(f, p);
        last_[f] = p;
    }
    // Lifts the finger where it was last seen, so it must have gone down before.
    void up(int f) {
        in_.fingerUp(f, last_[f]);
        downs_.erase(f);
    }

    void action() {
        std::size_t kind = pick(14);
        if (kind == 6 && chance(0.5)) kind = 12;  // the back key, but not so often that the room is always left
        switch (kind) {
            case 0:
            case 1: {  // a fast tap
                Vec2 p = somewhere();
                down(0, p);
                if (chance(0.5)) frame();
                up(0);
                frames(1 + static_cast<int>(pick(3)));
                break;
            }
            case 2:
            case 3: {  // a long drag
                Vec2 p = somewhere(), q = somewhere();
                down(0, p);
                frame();
                int steps = 5 + static_cast<int>(pick(40));
                for (int i = 1; i <= steps; ++i) {
                    move(0, p + (q - p) * (static_cast<float>(i) / static_cast<float>(steps)));
                    frame();
                }
                up(0);
                frames(1 + static_cast<int>(pick(20)));
                break;
            }
            case 4: {  // several fingers at once
                int n = 2 + static_cast<int>(pick(3));
                for (int f = 0; f < n; ++f) down(f, somewhere());
                frame();
                for (int i = 0; i < 6; ++i) {
                    for (int f = 0; f < n; ++f) move(f, last_[f] + Vec2{uniform(-30, 30), uniform(-30, 30)});
                    frame();
                }
                for (int f = n - 1; f >= 0; --f) {
                    up(f);
                    if (chance(0.5)) frame();
                }
                frame();
                break;
            }
            case 5: {  // a thumb that rests on the screen while other fingers play
                if (downs_.count(4)) {
                    up(4);
                } else {
                    down(4, somewhere());
                }
                frame();
                break;
            }
            case 6: {  // back-key mashing
                int n = 1 + static_cast<int>(pick(5));
                for (int i = 0; i < n; ++i) {
                    in_.backKey(true);
                    if (chance(0.5)) frame();
                    in_.backKey(false);
                    frame();
                }
                break;
            }
            case 7: {  // lifts and cancels of fingers that never went down
                int f = 5 + static_cast<int>(pick(3));
                if (chance(0.5))
                    in_.fingerUp(f, somewhere());
                else
                    in_.fingerCancel(f);
                if (chance(0.5)) in_.fingerMove(f, somewhere());
                frame();
                break;
            }
            case 8: {  // a drag the phone takes away (a call, the app sent away)
                Vec2 p = somewhere();
                down(0, p);
                frame();
                for (int i = 0; i < 4; ++i) {
                    move(0, p + Vec2{uniform(-60, 60), uniform(-60, 60)});
                    frame();
                }
                in_.fingerCancel(0);
                downs_.erase(0);
                frames(1 + static_cast<int>(pick(10)));
                break;
            }
            case 9: {  // a binding that lost the lift: the finger goes down again
                down(0, somewhere());
                frame();
                down(0, somewhere());
                frame();
                up(0);
                frame();
                break;
            }
            case 10: {  // a finger resting still on one spot
                down(0, somewhere());
                frames(10 + static_cast<int>(pick(60)));
                up(0);
                frame();
                break;
            }
            case 13: {  // a press on a curtain, a door or the oven that the phone takes away
                auto spots = containersOnScreen(e_);
                Vec2 p = spots.empty() ? somewhere() : spots[pick(spots.size())] + Vec2{uniform(-6, 6), uniform(-6, 6)};
                down(0, p);
                frames(1 + static_cast<int>(pick(4)));
                if (chance(0.3)) {
                    move(0, p + Vec2{uniform(-20, 20), uniform(-20, 20)});
                    frame();
                }
                in_.fingerCancel(0);
                downs_.erase(0);
                frames(1 + static_cast<int>(pick(10)));
                lockOutlivesCancel();
                break;
            }
            default:  // nothing for a while
                frames(1 + static_cast<int>(pick(30)));
                break;
        }
    }

    // Every finger leaves, the back key is up, and the room comes to rest.
    void settle() {
        // Loops over a copy, because up erases from downs_ and would invalidate the iterator of a
        // loop over the set itself.
        for (int f : std::set<int>(downs_)) up(f);
        in_.backKey(false);
        // Four seconds of steady frames, then two more after the panels close. They bypass frame()
        // so that no odd length is drawn, and are therefore counted by hand.
        for (int i = 0; i < 240; ++i) {
            e_.frame(1.0f / 60);
            ++frames_;
        }
        closeOpenPanels(e_);
        for (int i = 0; i < 120; ++i) {
            e_.frame(1.0f / 60);
            ++frames_;
        }
    }

    long framesRun() const { return frames_; }
    /// Breaks seen during the session (the final checks come on top).
    const std::vector<std::string>& breaks() const { return breaks_; }

    // With no finger down, a cancelled press may not keep the press lock once every
    // drop has had time to land: a room that takes no toy looks broken to a child.
    // (With the settings panel open, game time stands still and drops wait with it.)
    void lockOutlivesCancel() {
        if (!downs_.empty() || !ItemMover::instance()) return;
        if (GameManager::Instance().worldInputSuspended() || e_.timeScale() == 0) return;
        std::string scene = e_.activeScene().name();
        for (int i = 0; i < kLandFrames; ++i) {
            e_.frame(1.0f / 60);
            ++frames_;
        }
        if (e_.activeScene().name() != scene || !ItemMover::pressLock().held() || ItemMover::selectedItem()) return;
        if (GameManager::Instance().worldInputSuspended() || e_.timeScale() == 0) return;
        std::string line = scene + ": the press lock outlived a press the phone took away";
        if (std::find(breaks_.begin(), breaks_.end(), line) == breaks_.end()) breaks_.push_back(line);
    }

private:
    Engine& e_;
    Input& in_;
    std::mt19937_64 rng_;
    std::set<int> downs_;
    std::map<int, Vec2> last_;
    long frames_ = 0;
    std::vector<std::string> breaks_;
};

}  // namespace

std::string checkPressLock(Engine& e) {
    if (!ItemMover::instance()) return {};
    if (ItemMover::selectedItem()) return "a prop is still held: " + ItemMover::selectedItem()->path();
    if (ItemMover::pressLock().held()) return "the press lock is still held by " + ItemMover::pressLock().describe();
    if (GameManager::Instance().worldInputSuspended()) return "world input is still suspended (GameManager.ForUI)";
    if (e.timeScale() == 0) return "game time still stands still";
    auto props = propsOnScreen(e);
    Ui& ui = e.system<Ui>();
    Input& in = e.system<Input>();
    int tried = 0;
    for (const Target& t : props) {
        if (ui.isPointerOver(t.px)) continue;
        ++tried;
        in.fingerDown(0, t.px);
        e.frame(1.0f / 60);
        bool picked = static_cast<bool>(ItemMover::selectedItem());
        in.fingerUp(0, t.px);
        for (int i = 0; i < 90; ++i) e.frame(1.0f / 60);
        if (picked) return {};
        if (tried == 8) break;
    }
    if (tried == 0) return {};
    return "a fresh press picks nothing up (" + std::to_string(tried) + " props tried)";
}

Result run(Engine& engine, const std::string& scene, const Options& options) {
    Result r;
    r.startScene = scene;
    if (!engine.loadNow(scene)) {
        r.breaks.push_back("scene '" + scene + "' does not load");
        return r;
    }
    Session s(engine, options.seed);
    s.frames(2);
    std::string current = engine.activeScene().name();
    Json start = dumpScene(engine);
    int away = 0;  // actions played since a button or the back key led elsewhere
    auto arrived = [&] {
        if (engine.activeScene().name() == current) return;
        current = engine.activeScene().name();
        ++r.sceneChanges;
        away = current == scene ? 0 : 1;
        start = dumpScene(engine);  // the new scene is the one to judge
    };
    for (int i = 0; i < options.actions; ++i) {
        s.action();
        ++r.actions;
        arrived();
        // A child who wandered off comes back: the session is about its own scene.
        if (away > 0 && ++away > kActionsAway) {
            SceneLoader::load(scene);
            s.frames(2);
            arrived();
        }
    }
    if (current != scene) {
        SceneLoader::load(scene);
        s.frames(2);
        arrived();
    }
    s.settle();
    if (engine.activeScene().name() != current) {
        ++r.sceneChanges;
        current = engine.activeScene().name();
        s.frames(2);
        start = dumpScene(engine);
    }
    r.finalScene = current;
    r.breaks = checkDump(start, dumpScene(engine));
    if (std::string why = checkPressLock(engine); !why.empty()) r.breaks.push_back(why);
    r.frames = s.framesRun();
    for (auto& b : r.breaks) b = r.finalScene + ": " + b;
    r.breaks.insert(r.breaks.end(), s.breaks().begin(), s.breaks().end());
    return r;
}

}  // namespace boo::monkey
