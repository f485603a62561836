/*
 * Runs a small canvas with one button through layout, pointer hits, clicks and selection. Every
 * test builds its own world, then moves the pointer in screen pixels or reads the layout straight
 * from the button's node. Clicks are counted by listeners, so a test compares the count before and
 * after a press and release.
 */
#include "platform/ui/ui.hpp"

#include <gtest/gtest.h>

#include "platform/core/scene.hpp"
#include "support/world.hpp"

using namespace boo;

namespace {

struct UiWorld : test::World {
    // Borrowed from the node that holds the component, so it is usable only while that node lives.
    UiButton* button = nullptr;
    // Goes up by two for one click, since two listeners are added.
    int clicks = 0;
    UiWorld() {
        engine.setScreenSize(1920, 1080);
        SceneNode& canvas = engine.activeScene().createNode("Canvas");
        canvas.addComponent<UiCanvas>();
        SceneNode& b = canvas.createChild("Button");
        auto& r = b.addComponent<UiRect>();
        r.size = {200, 100};
        r.anchor = {1, 1};  // top-right corner
        r.pivot = {1, 1};
        b.addComponent<UiImage>();
        button = &b.addComponent<UiButton>();
        // The listener keeps this world's address, so a UiWorld must stay where it was built and
        // not be copied or moved.
        button->addListener([this] { ++clicks; });
        button->addListener([this] { ++clicks; });  // duplicates allowed
    }
    Ui& ui() { return engine.system<Ui>(); }
};

TEST(UiControls, LayoutFollowsAnchorPivotAndScreenScale) {
    UiWorld w;
    // Anchor and pivot both at (1, 1) put the button's top-right corner on the screen's: x is 1920
    // - 200 = 1720 and y is 1080 - 100 = 980.
    UiLayout l = layoutOf(w.button->node());
    EXPECT_FLOAT_EQ(l.rect.x, 1720);
    EXPECT_FLOAT_EQ(l.rect.y, 980);
    // The scale becomes 540 / 1080 = 0.5, so the width is 100 and x is 960 - 100 = 860. The layout
    // has to be asked for again after the change.
    w.engine.setScreenSize(960, 540);  // half the reference height: half the size
    l = layoutOf(w.button->node());
    EXPECT_FLOAT_EQ(l.rect.w, 100);
    EXPECT_FLOAT_EQ(l.rect.x, 860);
}

TEST(UiControls, ClickOnReleaseInsideSelectsAndWorksAtTimeScaleZero) {
    UiWorld w;
    w.engine.setTimeScale(0);
    // The button covers x 1720 to 1920 and y 980 to 1080, so this point is inside it.
    EXPECT_TRUE(w.ui().isPointerOver({1900, 1060}));
    EXPECT_FALSE(w.ui().isPointerOver({100, 100}));
    w.press({1900, 1060});
    EXPECT_EQ(w.clicks, 0);
    w.release({1900, 1060});
    EXPECT_EQ(w.clicks, 2);
    EXPECT_EQ(w.ui().selected(), w.button);
    // Released outside: no click. A press off every control clears the selection.
    w.press({1900, 1060});
    w.release({500, 500});
    EXPECT_EQ(w.clicks, 2);
    w.press({500, 500});
    EXPECT_EQ(w.ui().selected(), nullptr);
}

TEST(UiControls, NotInteractableOrInactiveButtonsDoNotClick) {
    UiWorld w;
    w.button->interactable = false;
    w.press({1900, 1060});
    w.release({1900, 1060});
    EXPECT_EQ(w.clicks, 0);
    w.button->interactable = true;
    // Interactable is switched back on first, so that only the inactive node can be what stops the
    // click.
    w.button->node().setActive(false);
    EXPECT_FALSE(w.ui().isPointerOver({1900, 1060}));
    w.press({1900, 1060});
    w.release({1900, 1060});
    EXPECT_EQ(w.clicks, 0);
}

TEST(UiControls, FillAmountIsClamped) {
    UiWorld w;
    auto* img = w.button->node().getComponent<UiImage>();
    img->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->setFillAmount(-2);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
}

}  // namespace
