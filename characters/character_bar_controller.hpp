#pragma once
// The character bar: a strip below the room holding a row of standing points, one
// character on each. A screen button slides it in (the room moves up, the bar comes
// into view, the characters grow and may be dragged) and out again. While it is
// open a finger scrolls it sideways, characters dragged along it make room for one
// another, and a character let go over it takes the nearest free point.
//
// The scenes hang the bar under the camera: the camera's slide down and the bar's
// slide up together keep the bar at the bottom of the view, and it follows the
// room's sideways pan.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/game_state.hpp"

namespace boo {

class Camera;
class CharacterManager;
class SceneNode;
class SpriteView;
struct Sprite;
class UiButton;

struct CharacterBarControllerDef {
    bool isAutoGetStandingPoints = false;
    bool makeScalingUpFactorCharacterScale = false;
    Ref<SceneNode> characterPanelTransform;
    float buttonYPositionWithHiddenPanel = 0;
    float buttonYPositionWithShowingPanel = 0;
    float characterScalingUpFactor = 0.7f;
    float characterScalingDownFactor = 0.1f;
    /// Optional pictures of the button for each state (its arrow points the way the
    /// bar will go); without them the button keeps its own picture.
    const Sprite* buttonSpriteWithHiddenPanel = nullptr;
    const Sprite* buttonSpriteWithShowingPanel = nullptr;
};

class CharacterBarController : public Script {
public:
    const CharacterBarControllerDef& def() const { return def_; }
    static Ref<CharacterBarController>& instance() { return gameState().slot<Ref<CharacterBarController>>(); }
    static constexpr float kSlideTime = 0.8f;
    static constexpr float kMakeRoomTime = 0.25f;
    /// What a taken point scores in the free-point search.
    static constexpr float kTakenPoint = 100;

    // Scene data.
    bool isScrollingOff = false;
    bool isCharacterPanelOpen = false;
    std::vector<Ref<SceneNode>> arrayOfStandingPoints;

    // Working state.
    Ref<UiButton> characterPanelButton;
    Ref<SpriteView> myBarRenderer;
    bool stop = true;
    Vec3 location;
    float panelHeight = 0;
    float minimum_CameraX = 0, maximum_CameraX = 0;
    bool isFirstTime = false;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    int FindTheNearestChild_WithoutParent(SceneNode* objectDragged);
    int FindTheNearestChildPoint(SceneNode* objectDragged);
    void OpenPanel();
    void ClosePanel();
    void PanelButtonFunction();
    void CalculatePositionsData();

    void OnTouchBegin(Vec3 mosPosition);
    void OnTouchMoved();
    void OnTouchEnded();

    /// Takes a character onto the nearest free standing point: bar layer and scale,
    /// first pose, hands emptied and closed, what it carries put back. False, changing
    /// nothing, when every point is taken.
    bool TakeIn(CharacterManager& c);
    /// A world y at or below the bar's top edge: picked up in the bar.
    bool inBarZone(float worldY) const;
    /// The bar's drawn area in the world.
    bool barContains(Vec3 world) const;
    /// The character on point i, if any.
    CharacterManager* characterOn(std::size_t i) const;
    bool moving() const { return moving_; }
    /// Open, or sliding open: where the bar is going, not where it is.
    bool headedOpen() const { return moving_ ? slidingOpen_ : isCharacterPanelOpen; }
    /// Hangs the bar just below the room and works out its scroll limits.
    void SetPanelRelatedSettings();

private:
    friend struct DefAccess;
    CharacterBarControllerDef def_;
    void ScaleUpCharacter();
    void ScaleDownCharacter();
    void slide(float buttonY, float barY, float cameraY, bool opening);
    void makeRoomFor(SceneNode& held);
    /// The closed bar's look for a character on a point: tiny, still, hands hidden.
    void closeOn(CharacterManager& c, bool tweened);
    void showButtonFor(bool open);
    SceneNode* point(std::size_t i) const;
    Camera* camera();
    bool worldInputSuspended() const;

    bool moving_ = false;
    bool slidingOpen_ = false;
    bool settledOnce_ = false;
    Ref<Camera> myCamera;
    bool onTouchMove = false;
    float originalPositionY = 0;
    float cameraInitPositionY = 0;
    Vec3 TouchStartingPosition;
    Vec3 currentTouchPosition;
    Vec3 PanelStartingPostion;
};

}  // namespace boo
