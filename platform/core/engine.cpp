/*
 * Drives a running game frame by frame: it advances the clocks, then goes through the stages in
 * enum order, running the built-in step of a stage before the functions systems have added to it.
 * Scripts pass through a start queue, are updated in tree order and may leave coroutines behind
 * that the task stage resumes. Destroyed nodes and requested scene loads wait for their own late
 * stages, so pointers taken earlier in the frame stay usable. The tree lists are caches keyed on
 * the structure version, which every change of the tree must bump.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/core/lifecycle.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"

namespace boo {

Engine* Engine::current_ = nullptr;

// The coroutine calls this from inside its own catch, so the bare throw raises the current
// exception again to get at its message. Nothing leaves this function, so resume() returns
// normally to startTask or runTasks.
void DelayedTask::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError("delayed task ended by a fault: {}", e.what());
    } catch (...) {
        logError("delayed task ended by an unknown fault");
    }
}

Engine::Engine() {
    assert(current_ == nullptr && "one engine at a time");
    current_ = this;
    active_ = std::make_unique<Scene>("Empty");
    active_->live_ = true;
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->live_ = true;
}

// The order matters: systems are told of leaving while both scenes are whole, hooks run next, and
// nodes and components are freed before the systems they may still reach. The current engine is
// cleared last, so current() works throughout.
Engine::~Engine() {
    appLeaving();
    // Scripts hear onDisable/onDestroy so that class-wide events are left clean.
    unloadScene(*active_);
    unloadScene(*persistent_);
    tasks_.clear();
    flushDestroys();
    active_.reset();
    persistent_.reset();
    graveyardComps_.clear();
    graveyardNodes_.clear();
    systems_.clear();
    current_ = nullptr;
}

Engine& Engine::current() {
    assert(current_ && "no engine is running");
    return *current_;
}

Engine* Engine::tryCurrent() { return current_; }

void Engine::guarded(const char* what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logError("script fault in {}: {}", what, e.what());
    } catch (...) {
        logError("script fault in {}", what);
    }
}

void Engine::addStage(Stage s, std::function<void()> fn) { stages_[static_cast<int>(s)].push_back(std::move(fn)); }

void Engine::frame(float unscaledDelta) {
    // A negative delta becomes 0 and a long one is cut: 0.5 s counts as 0.1 s, which at a time
    // scale of 0.5 moves game time by 0.05 s. The unscaled clock adds the cut value too.
    unscaledDt_ = std::clamp(unscaledDelta, 0.0f, kMaxDelta);
    dt_ = unscaledDt_ * timeScale_;
    time_ += dt_;
    unscaledTime_ += unscaledDt_;
    ++frame_;
    for (int i = 0; i < static_cast<int>(Stage::Count); ++i) {
        switch (static_cast<Stage>(i)) {
            case Stage::Starts:
                runStarts();
                break;
            case Stage::Updates:
                runUpdates();
                break;
            case Stage::Tasks:
                runTasks();
                break;
            case Stage::Destroys:
                flushDestroys();
                break;
            case Stage::SceneSwitch:
                switchScene();
                break;
            default:
                break;
        }
        // By index over copies: a system created during a frame may add stages.
        for (std::size_t k = 0; k < stages_[i].size(); ++k) {
            // Calling a copy keeps the function alive if it adds to this same stage and the vector
            // reallocates.
            auto fn = stages_[i][k];
            fn();
        }
    }
}

// ---- lifecycle ------------------------------------------------------------------

void Engine::queueStart(Script& s) { startQueue_.emplace_back(&s); }

void Engine::runStarts() {
    // Starts queued by a start run in this same pass, before any update.
    while (!startQueue_.empty()) {
        std::vector<Ref<Script>> batch;
        batch.swap(startQueue_);
        for (auto& r : batch) {
            Script* s = r.get();
            // An entry skipped here is dropped, not put back, so an inactive script needs a new
            // queueStart to get its start().
            if (!s || s->started_ || !s->isActiveAndEnabled()) continue;
            // Set before the call, so a second entry for the same script does nothing and a script
            // whose start() throws still gets updates.
            s->started_ = true;
            guarded("start", [s] { s->start(); });
        }
    }
}

void Engine::runUpdates() {
    // A copy: an update may add or remove scripts (the list is rebuilt after that).
    updateOrder_.clear();
    for (Script* s : scriptsInTreeOrder())
        if (s->receivesUpdate_) updateOrder_.push_back(s);
    std::vector<Script*> order;
    order.swap(updateOrder_);
    for (Script* s : order) {
        // Destroyed objects keep their memory until the frame's end, so the pointer is
        // still good; alive() tells whether it may still be called.
        if (!s->alive() || !s->started_ || !s->isActiveAndEnabled()) continue;
        guarded("update", [s] { s->update(); });
    }
    order.clear();
    // Hands the storage back to the member, so the next frame can fill it without allocating
    // again.
    updateOrder_.swap(order);
}

// Returns the cached list itself. A call after a structural change refills it in place, so a loop
// whose body may change the tree should walk a copy, as replaceScene and runUpdates do.
const std::vector<SceneNode*>& Engine::treeOrder() {
    if (treeCacheVersion_ != structureVersion_) {
        treeCache_.clear();
        scriptList_.clear();
        drawableList_.clear();
        struct Walk {
            static void run(SceneNode& n, Engine& e) {
                n.treeIndex_ = static_cast<std::uint32_t>(e.treeCache_.size());
                e.treeCache_.push_back(&n);
                for (auto& c : n.components()) {
                    if (c->isKind(Component::kScript)) e.scriptList_.push_back(static_cast<Script*>(c.get()));
                    if (c->isKind(Component::kDrawable)) e.drawableList_.push_back(c.get());
                }
                for (auto& ch : n.children()) run(*ch, e);
            }
        };
        // The running scene comes first, so find() and findWithTag() prefer its nodes to surviving
        // ones of the same name or tag.
        for (auto& r : active_->roots()) Walk::run(*r, *this);
        for (auto& r : persistent_->roots()) Walk::run(*r, *this);
        treeCacheVersion_ = structureVersion_;
    }
    return treeCache_;
}

SceneNode* Engine::find(std::string_view name) {
    for (SceneNode* n : treeOrder())
        if (n->alive() && n->activeInHierarchy() && n->name() == name) return n;
    return nullptr;
}

std::vector<SceneNode*> Engine::findAllWithTag(std::string_view tag) {
    std::vector<SceneNode*> out;
    for (SceneNode* n : treeOrder())
        if (n->alive() && n->activeInHierarchy() && n->tag() == tag) out.push_back(n);
    return out;
}

SceneNode* Engine::findWithTag(std::string_view tag) {
    for (SceneNode* n : treeOrder())
        if (n->alive() && n->activeInHierarchy() && n->tag() == tag) return n;
    return nullptr;
}

// ---- destroys -------------------------------------------------------------------

void Engine::queueDestroy(SceneNode& n) { destroyQueue_.push_back(&n); }

void Engine::flushDestroys() {
    // Hooks run by retire may queue further destroys; the loop takes them in the same flush.
    while (!destroyQueue_.empty()) {
        std::vector<SceneNode*> batch;
        batch.swap(destroyQueue_);
        for (SceneNode* n : batch) {
            // A destroyed ancestor takes its subtree with it.
            if (n->parent() && n->parent()->destroying()) continue;
            Lifecycle::retire(*n);
            // Detached nodes are kept until the whole queue is done, because later entries of the
            // batch are raw pointers that may lie inside them.
            if (auto owned = n->detachFromParent()) graveyardNodes_.push_back(std::move(owned));
        }
    }
    // Bumped before the memory goes, so the next look-up rebuilds the lists instead of returning
    // freed nodes.
    if (!graveyardNodes_.empty() || !graveyardComps_.empty()) structureChanged();
    graveyardNodes_.clear();
    graveyardComps_.clear();
}

// ---- scenes ---------------------------------------------------------------------

void Engine::unloadScene(Scene& s) {
    // Retires the nodes without freeing them, so the systems told next can still look at them; the
    // caller frees them afterwards.
    for (auto& r : s.roots()) Lifecycle::retire(*r);
    // By index: a callback during unloading may be the first to make a system.
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onSceneUnloading(s);
    s.live_ = false;
}

void Engine::replaceScene(std::unique_ptr<Scene> scene) {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onSceneLeaving(*active_);
    unloadScene(*active_);
    // Its tasks end with it; tasks of the surviving nodes go on.
    std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner; });
    flushDestroys();
    active_ = std::move(scene);  // the old scene's nodes are freed here
    structureChanged();
    // Swept again now that the old nodes are freed, for owner references that have become empty
    // since the first sweep.
    std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner; });
    active_->live_ = true;
    // References instead of raw pointers, since activating one node may destroy others further
    // down the list. Surviving nodes are left out, as they are not part of the new scene.
    std::vector<Ref<SceneNode>> order;
    for (SceneNode* n : treeOrder())
        if (n->scene() == active_.get()) order.emplace_back(n);
    for (auto& r : order)
        if (SceneNode* n = r.get(); n && n->activeInHierarchy()) Lifecycle::activate(*n);
    // A duplicate that destroyed itself on creation is gone before any first frame.
    flushDestroys();
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onSceneLoaded(*active_);
}

void Engine::appLeaving() {
    for (std::size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->onAppLeaving();
}

// The factory builds the new scene before the old one is touched, so a failure leaves the game
// running as it was. `error` is written only on failure.
bool Engine::loadNow(const std::string& name, std::string* error) {
    if (!factory_) {
        lastLoadError_ = "no scene loader is installed";
    } else {
        SceneBuildResult r = factory_(name);
        if (r.scene) {
            lastLoadError_.clear();
            replaceScene(std::move(r.scene));
            return true;
        }
        lastLoadError_ = r.error;
    }
    logError("cannot load scene '{}': {}", name, lastLoadError_);
    if (error) *error = lastLoadError_;
    return false;
}

void Engine::switchScene() {
    if (!pendingLoad_) return;
    // A closed gate leaves the request in place, so it is asked again next frame.
    if (sceneGate_ && !sceneGate_(*pendingLoad_)) return;
    // Taken out before loading, so a load requested by the new scene's hooks is kept for a later
    // frame, and a failed load is not tried again each frame.
    std::string name = std::move(*pendingLoad_);
    pendingLoad_.reset();
    loadNow(name);
}

// ---- tasks ----------------------------------------------------------------------

void Engine::startTask(Script& owner, DelayedTask task) {
    if (!task.valid()) return;
    if (!owner.alive() || !owner.node().activeInHierarchy() || owner.node().destroying()) {
        logWarn("a delayed task on inactive {} was not started", owner.node().path());
        return;
    }
    task.resume();  // runs up to its first wait
    if (task.done()) return;
    // Stamped with this frame, so a task started by an update in frame 7 is first looked at in
    // frame 8, although the task stage of frame 7 is still to come.
    tasks_.push_back(RunningTask{Ref<Script>(&owner), std::move(task), frame_});
}

namespace {
// The parameters are taken by value because they must live in the coroutine across the wait. The
// owner is checked and the operation looked up only once the delay is over.
DelayedTask invokeRoutine(Ref<Script> target, std::string operation, float delay) {
    co_await wait(delay);
    if (Script* s = target.get())
        if (!Registry::instance().call(*s, operation))
            logWarn("{} has no operation '{}' to call", s->node().path(), operation);
}
}  // namespace

void Engine::invokeLater(Script& owner, std::string operation, float delay) {
    startTask(owner, invokeRoutine(Ref<Script>(&owner), std::move(operation), delay));
}

// Only empties the owner and leaves the entry for runTasks to erase. That way a task may stop its
// own script's tasks without shifting the list being walked.
void Engine::stopTasksOf(const Script& owner) {
    for (auto& t : tasks_)
        if (t.owner.get() == &owner) t.owner.reset();
}

std::size_t Engine::runningTasks() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const RunningTask& t) { return t.owner && !t.task.done(); }));
}

// Waits count game time, so the rest is divided by the time scale: a 2 s wait with 0.5 s elapsed
// at scale 0.5 is due in 3 real seconds. Condition waits do not shorten the result.
double Engine::secondsToNextTask() {
    double soonest = 1e9;
    if (timeScale_ <= 0) return soonest;
    for (auto& t : tasks_) {
        if (!t.owner || t.task.done()) continue;
        const TaskWait& w = t.task.waitState();
        if (w.kind == TaskWait::Kind::Seconds)
            soonest = std::min(soonest, std::max(0.0, static_cast<double>(w.seconds - w.elapsed)) / timeScale_);
        else if (w.kind != TaskWait::Kind::Until)
            return 0;  // it goes on next frame (a condition is looked at whenever a frame runs)
    }
    return soonest;
}

void Engine::runTasks() {
    // New tasks may be added while resuming (they wait for later frames), so walk
    // by index over the count at the start.
    std::size_t n = tasks_.size();
    for (std::size_t i = 0; i < n && i < tasks_.size(); ++i) {
        if (!tasks_[i].owner || tasks_[i].task.done() || tasks_[i].waitFrame == frame_) continue;
        TaskWait& w = tasks_[i].task.waitState();
        bool ready = false;
        switch (w.kind) {
            case TaskWait::Kind::Seconds:
                // Time is added in whole frames: a 0.05 s wait at 0.02 s a frame is ready on the
                // third, at 0.06 s.
                w.elapsed += dt_;
                ready = w.elapsed >= w.seconds;
                break;
            case TaskWait::Kind::Frame:
                ready = true;
                break;
            case TaskWait::Kind::Until:
                // An empty condition counts as met, so such a task goes on instead of waiting for
                // ever.
                ready = !w.until || w.until();
                break;
            case TaskWait::Kind::None:
                ready = true;
                break;
        }
        if (!ready) continue;
        // Move the coroutine out while it runs: it may start tasks (growing tasks_).
        DelayedTask running = std::move(tasks_[i].task);
        running.resume();
        // Indexed afresh, since a task started during the resume may have moved the vector's
        // storage.
        tasks_[i].task = std::move(running);
        tasks_[i].waitFrame = frame_;
    }
    std::erase_if(tasks_, [](const RunningTask& t) { return !t.owner || t.task.done(); });
}

}  // namespace boo
