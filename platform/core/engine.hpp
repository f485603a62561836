#pragma once
// The engine: one running scene (plus the nodes that survive scene loads), the
// frame loop, game time, the delayed-task scheduler and the systems that the
// other platform libraries plug in.
//
// One frame runs these stages in this order (each system adds its own):
//
//   Input      the binding's touches, pointer and keys for this frame
//   Ui         canvas layout, control clicks and selection (not on game time)
//   Physics    fixed 0.02 s steps of game time with trigger enter/stay/exit
//   Presses    press began/drag/ended on nodes' own shapes
//   Starts     pending start() calls, all before any update
//   Updates    update() of every active script, in scene-tree pre-order
//   Tasks      delayed tasks and delayed operation calls
//   Tweens     tweens on game time
//   Animation  animation players, particles, IK
//   Destroys   nodes destroyed this frame leave the tree
//   SceneSwitch a requested scene load replaces the scene
//   Render     the draw list (bindings only)
//
// Creation and activation of a loaded scene run in scene-tree pre-order, component
// order within a node, so every `instance` field is set before any start() runs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/random.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/task.hpp"

namespace boo {

enum class Stage {
    Input,
    Ui,
    Physics,
    Presses,
    Starts,
    Updates,
    Tasks,
    Tweens,
    Animation,
    Destroys,
    SceneSwitch,
    Render,
    Count
};

/// A piece of the engine that lives as long as the engine (physics world, tweens…).
class System {
public:
    virtual ~System() = default;
    /// The old scene is about to go: its hooks already ran, its nodes still exist.
    virtual void onSceneUnloading(Scene&) {}
    /// A new scene has just come to life.
    virtual void onSceneLoaded(Scene&) {}
    /// The running scene is about to be replaced, before any of its hooks run.
    virtual void onSceneLeaving(Scene&) {}
    /// The app is going to the background or ending: what must last is kept now.
    virtual void onAppLeaving() {}
};

/// Builds a scene by name; the loader in io/ provides it. Errors are values.
struct SceneBuildResult {
    std::unique_ptr<Scene> scene;
    std::string error;
};
using SceneFactory = std::function<SceneBuildResult(const std::string& name)>;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine of this process (exactly one exists while the game or a test runs).
    static Engine& current();
    static Engine* tryCurrent();

    // --- time -------------------------------------------------------------
    float deltaTime() const { return dt_; }
    float unscaledDeltaTime() const { return unscaledDt_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    std::uint64_t frameCount() const { return frame_; }
    static constexpr float kFixedStep = 0.02f;
    /// A huge delta (the app resumed) is cut to this many seconds.
    static constexpr float kMaxDelta = 0.1f;
    /// The physics stage may override the frame delta inside trigger callbacks.
    void setStepDeltaOverride(std::optional<float> dt) { stepDt_ = dt; }

    // --- screen (set by the binding) ------------------------------------------
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void setScreenSize(int w, int h) {
        screenW_ = w;
        screenH_ = h;
    }

    // --- frames -------------------------------------------------------------
    /// Runs one whole frame with `unscaledDelta` seconds of real time.
    void frame(float unscaledDelta);
    void addStage(Stage s, std::function<void()> fn);

    // --- systems ------------------------------------------------------------
    template <class T>
    T& system() {
        auto it = systems_.find(typeid(T));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        auto p = std::make_unique<T>(*this);
        T& ref = *p;
        systemOrder_.push_back(p.get());
        systems_.emplace(typeid(T), std::move(p));
        return ref;
    }
    template <class T>
    T* findSystem() {
        auto it = systems_.find(typeid(T));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // --- scenes -------------------------------------------------------------
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    void setSceneFactory(SceneFactory f) { factory_ = std::move(f); }
    /// Asks for `name` to replace the scene at the end of this frame.
    void requestLoad(std::string name) { pendingLoad_ = std::move(name); }
    bool loadPending() const { return pendingLoad_.has_value(); }
    /// Asked before a requested scene replaces the current one; false keeps the request
    /// waiting (the current scene plays on) and asks again next frame. The web page uses
    /// it while a scene's pictures are still on their way.
    void setSceneGate(std::function<bool(const std::string&)> ready) { sceneGate_ = std::move(ready); }
    /// Replaces the scene now (used at start-up and by tests). False with `error` set
    /// when the scene cannot be built; the old scene then stays.
    bool loadNow(const std::string& name, std::string* error = nullptr);
    /// Brings a freshly built scene to life in place of the current one.
    void replaceScene(std::unique_ptr<Scene> scene);
    const std::string& lastLoadError() const { return lastLoadError_; }
    /// The app goes to the background or is about to end (the binding says so).
    void appLeaving();

    // --- look-ups -------------------------------------------------------------
    /// Every node in pre-order: the running scene, then the surviving nodes.
    const std::vector<SceneNode*>& treeOrder();
    /// First active node with the name, or nullptr.
    SceneNode* find(std::string_view name);
    std::vector<SceneNode*> findAllWithTag(std::string_view tag);
    SceneNode* findWithTag(std::string_view tag);
    /// Scripts and drawables of the whole tree (any state), in tree order and component
    /// order within a node, kept from one structural change to the next.
    const std::vector<Script*>& scriptsInTreeOrder() {
        treeOrder();
        return scriptList_;
    }
    const std::vector<Component*>& drawablesInTreeOrder() {
        treeOrder();
        return drawableList_;
    }
    template <class T>
    T* findObjectOfType() {
        for (void* p : typeList<T>())
            if (T* c = static_cast<T*>(p); live(*c)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() {
        std::vector<T*> out;
        for (void* p : typeList<T>())
            if (T* c = static_cast<T*>(p); live(*c)) out.push_back(c);
        return out;
    }
    /// Bumped by every change of the tree's shape, activation or components.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void structureChanged() { ++structureVersion_; }

    // --- tasks ----------------------------------------------------------------
    void startTask(Script& owner, DelayedTask task);
    void invokeLater(Script& owner, std::string operation, float delay);
    std::size_t runningTasks() const;
    /// Real seconds until the soonest delayed task waiting on time is due (a very large
    /// number when none is, or while time stands still), so an idle loop may sleep till then.
    double secondsToNextTask();
    void stopTasksOf(const Script& owner);

    Random& random() { return random_; }

    // --- lifecycle hooks used by nodes -------------------------------------------
    void queueStart(Script& s);
    void queueDestroy(SceneNode& n);
    void bury(std::unique_ptr<Component> c) { graveyardComps_.push_back(std::move(c)); }
    void flushDestroys();

    /// Runs `fn`, logging instead of letting a script's fault end the frame.
    static void guarded(const char* what, const std::function<void()>& fn);

private:
    void runStarts();
    void runUpdates();
    void runTasks();
    void switchScene();
    void unloadScene(Scene& s);

    static Engine* current_;

    float dt_ = 0, unscaledDt_ = 0, timeScale_ = 1;
    std::optional<float> stepDt_;
    double time_ = 0, unscaledTime_ = 0;
    std::uint64_t frame_ = 0;
    int screenW_ = 1280, screenH_ = 720;

    std::vector<std::function<void()>> stages_[static_cast<int>(Stage::Count)];
    std::map<std::type_index, std::unique_ptr<System>> systems_;
    std::vector<System*> systemOrder_;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    SceneFactory factory_;
    std::optional<std::string> pendingLoad_;
    std::function<bool(const std::string&)> sceneGate_;
    std::string lastLoadError_;

    std::vector<Ref<Script>> startQueue_;
    std::vector<SceneNode*> destroyQueue_;
    std::vector<std::unique_ptr<Component>> graveyardComps_;
    std::vector<std::unique_ptr<SceneNode>> graveyardNodes_;

    struct RunningTask {
        Ref<Script> owner;
        DelayedTask task;
        std::uint64_t waitFrame = 0;
    };
    std::vector<RunningTask> tasks_;

    // Alive, on an active node, not destroyed (what the finds report).
    template <class T>
    static bool live(const T& c) {
        const SceneNode& n = c.node();
        return n.alive() && n.activeInHierarchy() && c.alive();
    }
    struct TypeList {
        std::vector<void*> items;
        std::uint64_t version = 0;
        bool valid = false;
    };
    std::unordered_map<std::type_index, TypeList> typeLists_;
    // Every component of type T (or a subclass) in the tree, any state, in tree order,
    // as T*; looked up once per structural change.
    template <class T>
    const std::vector<void*>& typeList() {
        const auto& nodes = treeOrder();
        TypeList& slot = typeLists_[typeid(T)];
        if (slot.version != structureVersion_ || !slot.valid) {
            slot.items.clear();
            for (SceneNode* n : nodes)
                for (auto& c : n->components())
                    if (auto* p = dynamic_cast<T*>(c.get())) slot.items.push_back(p);
            slot.version = structureVersion_;
            slot.valid = true;
        }
        return slot.items;
    }
    std::vector<Script*> scriptList_;
    std::vector<Script*> updateOrder_;  // reused each frame
    std::vector<Component*> drawableList_;
    std::vector<SceneNode*> treeCache_;
    std::uint64_t treeCacheVersion_ = ~0ull;
    std::uint64_t structureVersion_ = 0;
    Random random_;

public:
    /// Frame delta as scripts see it (the physics step inside trigger callbacks).
    float scriptDelta() const { return stepDt_ ? *stepDt_ : dt_; }
};

/// Shorthand for the frame delta a script should use.
inline float deltaTime() { return Engine::current().scriptDelta(); }

}  // namespace boo
