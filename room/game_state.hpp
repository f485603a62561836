#pragma once
// Everything of the game that lives longer than one scene: the flags a panel raises,
// the room's press lock, what is in the finger, the touch hub's events, the counters
// of the loading screens and the games, and the handle of each class's one instance.
// It is a system of the engine, made with it and gone with it: a new engine is a new
// game, so test cases that share a process never see each other's state.

#include <any>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/game_manager.hpp"
#include "room/grown_up_ask.hpp"
#include "room/press_lock.hpp"

namespace boo {

class GameState : public System {
public:
    explicit GameState(Engine&) {}

    /// The running engine's state (an engine must be running).
    static GameState& get() { return Engine::current().system<GameState>(); }

    GameManager flags;

    // --- the room ---------------------------------------------------------------
    /// While held a press picks nothing up. Taken for the object in the finger and
    /// freed once it has come to rest.
    PressLock pressLock;
    /// Held by whatever is handling a press, so the room does not slide under it.
    /// Not one holder's: every lift of the finger frees it.
    bool cameraStopped = false;
    /// The object in the finger; empty when nothing is held.
    Ref<SceneNode> selectedItem;
    /// World position of the held object when it was picked up.
    Vec3 previousPosition;
    /// Half the room background's height in world units.
    float maxHeightFromCenter = 0;
    /// The touch hub's events (see MainScript).
    Event<Vec3> onMouseDown;
    Event<> onMouseMoved;
    Event<> onMouseEnded;
    Event<> onMouseCanceled;

    // --- the way between scenes ---------------------------------------------------
    /// The exit of the running scene that claimed its one leave.
    Ref<Script> sceneLeaveHolder;
    /// The scene the loading menu goes on to; never cleared.
    std::string loadingTarget;
    /// Visits of the loading menu.
    int loadingMenuVisits = 0;
    /// The build index the loading screen loads next, its advert turn and count.
    int sceneToLoad = 0;
    bool loadingAd = false;
    int loadingAdCounter = 0;
    /// How the scene's grown-up gate is asked (set by the gate).
    GrownUpGateFn grownUpGate;
    /// The settings panel of the running scene, if it has one.
    Ref<SceneNode> settingsPanel;
    /// The main menu may open its exit popup.
    bool exitIsOk = false;
    /// The store page of the maker's other apps.
    std::string googlePackageLoc;

    // --- the games ------------------------------------------------------------------
    /// Jigsaw pieces placed so far.
    int jigsawPiecesPlaced = 0;
    /// Dirty clothes put into the laundry machine, and clean ones taken out, this stage.
    int laundryDirtyIn = 0;
    int laundryCleanOut = 0;
    /// The children's touch controller does nothing while set.
    bool touchesStopped = false;

    /// One value per type: what a script class keeps for the whole game (its one
    /// instance's handle, its counters). Starts as T{} with every new engine.
    template <class T>
    T& slot() {
        auto it = slots_.find(typeid(T));
        if (it == slots_.end()) it = slots_.emplace(typeid(T), std::any(T{})).first;
        return *std::any_cast<T>(&it->second);
    }

private:
    std::unordered_map<std::type_index, std::any> slots_;
};

/// The running game's state.
inline GameState& gameState() { return GameState::get(); }

}  // namespace boo
