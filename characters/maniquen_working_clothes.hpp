#pragma once
// The hall's wardrobe: two mannequins, a child-sized and a parent-sized one, each
// stepped through its dresses and shoes by a pair of arrows, and four buttons that
// lead out to the garden, the playground, the toy room and the skull game.

#include <string>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "room/banner_hiders.hpp"

namespace boo {

class SceneNode;
class SpriteView;

class ManiquenWorkingClothes : public HidesBanner {
public:
    // Scene data.
    std::vector<Ref<SceneNode>> allManequinKIdsDress;
    std::vector<Ref<SceneNode>> allManequinKIdsShoes;
    std::vector<Ref<SceneNode>> allManequinParentDress;
    std::vector<Ref<SceneNode>> allManequinParentShoes;
    int DressCounter = 0, ShoesCounter = 0;
    int DressCounter1 = 0, ShoesCounter1 = 0;
    /// The four arrows; each one left unset is the wardrobe's child of that name.
    Ref<SceneNode> KidArrowLeft, KidArrowRight, ParentArrowLeft, ParentArrowRight;

    /// How an arrow looks with nothing more its way: its colours dimmed and faded by this.
    static constexpr Color kSpentArrow{0.5f, 0.5f, 0.55f, 0.55f};

    void start() override;

    void NewRight();
    void NewLeft();
    void NewRight1();
    void NewLeft1();

    void outdoorFunction();
    void PlayGroundFunction();
    void ToyFunction();
    void FishMiniGameFunction();

private:
    void playSound();
    /// The row has an entry `by` away from `counter`.
    static bool canStep(const std::vector<Ref<SceneNode>>& row, int counter, int by);
    /// Hides the shown entry of `row`, moves `counter` by `step` within the row and
    /// shows the new entry; a row at its end stays.
    static void step(std::vector<Ref<SceneNode>>& row, int& counter, int step);
    /// The counter names the entry the scene shows, whatever the data says.
    static void follow(const std::vector<Ref<SceneNode>>& row, int& counter);
    void leaveFor(const char* scene);
    /// Dims each arrow whose rows are both at their end that way.
    void showArrows();
    void showArrow(SceneNode* arrow, bool more);

    struct ArrowLook {
        Ref<SpriteView> view;
        Color color;
    };
    /// Each arrow's own colours, taken on the first frame.
    std::vector<ArrowLook> arrowLooks_;
};

}  // namespace boo
