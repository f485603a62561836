// The one press rule every room prop applies, on a cupboard with a toy in front.
#include "room/press_rule.hpp"

#include "objects/action_handler.hpp"
#include "objects/press_action.hpp"
#include "objects/rooms.hpp"

namespace boo::test {
namespace {

// Sandbox views carry no picture; the rule only counts what is drawn.
void paint(Sandbox& r, SceneNode& n) {
    for (SpriteView* v : n.getComponentsInChildren<SpriteView>(true))
        v->sprite = r.engine.system<SpriteLibrary>().get("room/background");
}

// A 4 by 4 box around the origin at order 2, and a 1 by 1 toy at (1, 1) with order 5. The toy
// covers x and y from 0.5 to 1.5, so it lies wholly within the cupboard's box, which runs from -2
// to 2. Each test chooses with its press point whether both are under the finger or the cupboard
// alone.
struct Cupboard : Sandbox {
    SceneNode* cupboard = nullptr;
    Interactable* toy = nullptr;
    int presses = 0;

    Cupboard() {
        cupboard = &room->createChild("Cupboard");
        cupboard->setPosition({0, 0, 0});
        cupboard->addComponent<SpriteView>().sortingOrder = 2;
        cupboard->addComponent<CollisionShape>().size = {4, 4};
        auto& counter = cupboard->addComponent<ActionHandler>();
        // Captures `this`, so a Cupboard has to stay where it was built: the handler counts into
        // that very object.
        counter.OnMouseDown = [this] { ++presses; };
        auto& action = cupboard->addComponent<PressAction>();
        BoundCall call;
        call.component = &counter;
        call.op = "Down";
        action.onPress.push_back(call);
        // The qualified name is needed because the member `toy` hides the helper of the same name
        // in Sandbox.
        toy = &this->Sandbox::toy("Toy", {1, 1, 0}, {1, 1}, {5});
        paint(*this, *cupboard);
        paint(*this, toy->node());
        // Hands the finished scene to the engine, which moves it out of `pending`. Everything is
        // added above this call, and tests using Cupboard don't call begin() again.
        begin();
    }
};

TEST(PressRule, APressGoesToTheToyInFrontNotTheCupboardBehind) {
    Cupboard r;
    r.pressAt({1, 1, 0});
    EXPECT_EQ(r.presses, 0);
    EXPECT_EQ(ItemMover::selectedItem().get(), &r.toy->node());
    r.liftAt({1, 1, 0});
    r.seconds(1);

    r.pressAt({-1.5f, -1.5f, 0});  // the bare cupboard
    EXPECT_EQ(r.presses, 1);
    EXPECT_EQ(ItemMover::selectedItem().get(), nullptr);
}

TEST(PressRule, AToyOfTheSameOrderLaterInTheTreeIsInFront) {
    Cupboard r;
    r.toy->node().getComponent<SpriteView>()->sortingOrder = 2;  // the cupboard's own order
    r.pressAt({1, 1, 0});
    EXPECT_EQ(r.presses, 0);
    EXPECT_EQ(ItemMover::selectedItem().get(), &r.toy->node());
}

TEST(PressRule, ALockedOrHiddenToyDoesNotShieldTheCupboard) {
    for (bool hide : {false, true}) {
        Cupboard r;
        if (hide)
            r.toy->node().setActive(false);
        else
            r.toy->isAllowToDrag = false;
        // The same point that picks the toy up in the first test; now the press has to reach the
        // cupboard.
        r.pressAt({1, 1, 0});
        EXPECT_EQ(r.presses, 1) << (hide ? "hidden" : "locked");
    }
}

TEST(PressRule, NothingReactsWhileAPanelIsOpen) {
    Cupboard r;
    GameManager::Instance().ForUI = true;
    r.pressAt({-1.5f, -1.5f, 0});
    EXPECT_EQ(r.presses, 0);
    GameManager::Instance().ForUI = false;
    // Ends the press that was ignored, so that the next pressAt() is a new press and not the old
    // one going on.
    r.liftAt({-1.5f, -1.5f, 0});
    r.pressAt({-1.5f, -1.5f, 0});
    EXPECT_EQ(r.presses, 1);
}

TEST(PressRule, DrawKeyLeavesOutToysLyingOnTheProp) {
    Sandbox r;
    SceneNode& shelf = r.room->createChild("Shelf");
    shelf.addComponent<SpriteView>().sortingOrder = 3;
    // The toy is a child of the shelf and drawn at 9. If it counted as part of the prop, the key
    // would hold 9 instead of 3.
    r.toy("OnShelf", {}, {1, 1}, {9}, &shelf);
    paint(r, shelf);
    r.begin();
    EXPECT_EQ(PressRule::frontOf(shelf), (DrawKey{sorting::layerIndex("Default"), 3}));
}

// A prop that listens to the touch hub, as doors and lockers do, and asks the rule.
struct HubProp : Script {
    int presses = 0;
    void onEnable() override { MainScript::OnMouseDown().subscribe(this, &HubProp::down); }
    void onDisable() override { MainScript::OnMouseDown().unsubscribe(this, &HubProp::down); }
    void down(Vec3 px) {
        Vec3 w = Camera::main()->screenToWorld(px);
        auto* shape = node().getComponent<CollisionShape>();
        if (shape->tapBoundsContain({w.x, w.y}) && PressRule::allows(node(), {px.x, px.y})) ++presses;
    }
};

// A knob hung on a cupboard: a 1 × 1 picture at order 6 with a touch shape a finger
// wide (3 × 3 units) at (1.5, 1.5), hearing presses on its shape. The cupboard hears
// them either on its own shape too (`Cupboard`) or through the touch hub, as doors and
// lockers do (`hubPresses`).
struct KnobOnCupboard : Cupboard {
    SceneNode* knob = nullptr;
    HubProp* hub = nullptr;
    int knobPresses = 0;
    int hubPresses() const { return hub ? hub->presses : 0; }

    explicit KnobOnCupboard(bool cupboardOnTheHub) {
        toy->node().setActive(false);  // no toy here
        knob = &room->createChild("Knob");
        knob->setPosition({1.5f, 1.5f, 0});
        auto& pic = knob->addComponent<SpriteView>();
        pic.sortingOrder = 6;
        pic.sprite = engine.system<SpriteLibrary>().get("room/background");
        pic.drawMode = DrawMode::Sliced;
        pic.size = {1, 1};
        knob->addComponent<CollisionShape>().size = {3, 3};
        auto& counter = knob->addComponent<ActionHandler>();
        counter.OnMouseDown = [this] { ++knobPresses; };
        auto& action = knob->addComponent<PressAction>();
        BoundCall call;
        call.component = &counter;
        call.op = "Down";
        action.onPress.push_back(call);
        if (cupboardOnTheHub) {
            SceneNode& c = room->createChild("HubCupboard");
            c.addComponent<SpriteView>().sortingOrder = 3;
            c.addComponent<CollisionShape>().size = {4, 4};
            hub = &c.addComponent<HubProp>();
            paint(*this, c);
            cupboard->setActive(false);
        }
        frames();
    }
    Vec3 onKnob() { return knob->position(); }
    /// Inside the knob's touch shape, off its picture, on the cupboard's.
    Vec3 knobMargin() { return knob->position() + Vec3{-1.2f, -1.2f, 0}; }
    void tap(Vec3 w) {
        pressAt(w);
        liftAt(w);
    }
};

TEST(PressRule, AKnobDrawnInFrontOfAHubListeningCupboardTakesThePressAlone) {
    KnobOnCupboard r(true);
    r.tap(r.onKnob());
    EXPECT_EQ(r.knobPresses, 1);
    EXPECT_EQ(r.hubPresses(), 0) << "the cupboard behind the knob stays as it is";
    r.tap({-1.5f, -1.5f, 0});
    EXPECT_EQ(r.hubPresses(), 1) << "the bare cupboard still answers";
    EXPECT_EQ(r.knobPresses, 1);
}

TEST(PressRule, APictureDrawnAtThePressOutranksATouchMarginReachingThere) {
    KnobOnCupboard r(true);
    ASSERT_FALSE(r.knob->getComponent<SpriteView>()->bounds().contains2D(r.knobMargin()));
    r.tap(r.knobMargin());
    EXPECT_EQ(r.hubPresses(), 1) << "the cupboard drawn there takes it";
    EXPECT_EQ(r.knobPresses, 0);
}

TEST(PressRule, BetweenTwoPropsOnTheirOwnShapesTheEnginesChoiceStands) {
    // Both hear presses on their shapes: the engine gives each press to the knob, drawn
    // in front, and the rule leaves no press in its margin unanswered.
    KnobOnCupboard r(false);
    for (Vec3 at : {r.onKnob(), r.knobMargin()}) {
        int before = r.knobPresses + r.presses;
        r.tap(at);
        EXPECT_EQ(r.knobPresses + r.presses, before + 1) << "exactly one of them answers";
    }
}

TEST(PressRule, TheItemMoverHearsPressesFirstEvenAfterOthersResubscribe) {
    Cupboard r;
    ItemMover* mover = ItemMover::instance().get();
    ASSERT_NE(mover, nullptr);
    mover->node().setActive(false);
    mover->node().setActive(true);
    // A later subscriber that re-subscribes must not get in front of it.
    struct Late : Script {
        bool sawHeld = false;
        void onEnable() override { MainScript::OnMouseDown().subscribe(this, &Late::down); }
        void onDisable() override { MainScript::OnMouseDown().unsubscribe(this, &Late::down); }
        void down(Vec3) { sawHeld = ItemMover::selectedItem().get() != nullptr; }
    };
    auto& late = r.room->addComponent<Late>();
    r.room->setActive(false);
    r.room->setActive(true);
    r.pressAt({1, 1, 0});
    EXPECT_TRUE(late.sawHeld);
}

TEST(TapBounds, ADisabledShapeOrAnInactiveNodeContainsNothing) {
    Sandbox r;
    SceneNode& n = r.room->createChild("Box");
    n.setPosition({2, 2, 0});
    auto& s = n.addComponent<CollisionShape>();
    s.size = {2, 2};
    r.begin();
    // The box covers 1 to 3 on both axes, so 2.5 is inside until the shape or its node is switched
    // off.
    EXPECT_TRUE(s.tapBoundsContain({2.5f, 2.5f}));
    s.setEnabled(false);
    EXPECT_FALSE(s.tapBounds().has_value());
    EXPECT_FALSE(s.tapBoundsContain({2.5f, 2.5f}));
    // Enabled again first, so that the inactive node alone accounts for the next two results.
    s.setEnabled(true);
    n.setActive(false);
    EXPECT_FALSE(s.tapBoundsContain({2.5f, 2.5f}));
    EXPECT_FALSE(s.tapBoundsContain({0, 0}));  // never a zero box at the origin
}

}  // namespace
}  // namespace boo::test

namespace boo::test {
namespace {

TEST(ShapePresses, OfTwoPropsDrawnAtTheSameOrderTheLaterInTheTreeTakesThePress) {
    Sandbox r;
    int first = 0, second = 0;
    // Builds props that match in place, box and order, which leaves the order of the two calls
    // below as the only difference.
    auto prop = [&r](const char* name, int& count) {
        SceneNode& n = r.room->createChild(name);
        n.addComponent<SpriteView>().sortingOrder = 4;
        n.addComponent<CollisionShape>().size = {2, 2};
        auto& h = n.addComponent<ActionHandler>();
        // `count` is itself a reference, so the stored handler reaches `first` or `second`
        // directly and stays valid after prop() returns.
        h.OnMouseDown = [&count] { ++count; };
        auto& a = n.addComponent<PressAction>();
        BoundCall c;
        c.component = &h;
        c.op = "Down";
        a.onPress.push_back(c);
        paint(r, n);
    };
    prop("Behind", first);
    prop("InFront", second);
    r.begin();
    r.pressAt({0, 0, 0});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace boo::test
