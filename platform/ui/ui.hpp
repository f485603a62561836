#pragma once
// On-screen controls. A root node with a UiCanvas holds them; every node below it is
// laid out in canvas units (the canvas scales its reference height to the screen).
// A node's UiRect gives its size, the anchor point in its parent's rectangle and its
// pivot; the node's local position is the offset from the anchor, its local scale
// scales it and its children. Nodes without a UiRect are empty rectangles anchored
// at their parent's centre. Screen rectangles are in pixels, origin bottom-left.
//
// The Ui stage runs after input and before any script: it presses and clicks
// buttons on real time (clicks work at time scale 0), keeps the selected control,
// and clears the selection when a press lands off every control.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/codec.hpp"
#include "platform/core/component.hpp"
#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/event.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/render/render_backend.hpp"
#include "platform/render/sprite.hpp"

namespace boo {

class DrawContext;

struct UiScreenRect {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, origin bottom-left
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

class UiCanvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortOrder = 0;
    /// Pixels per canvas unit at the current screen height.
    float scale() const;
};

class UiRect : public Component {
public:
    Vec2 size{100, 100};
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
};

/// Layout of any node under a canvas: its screen rectangle and pixel scale.
struct UiLayout {
    UiScreenRect rect;
    Vec2 scale{1, 1};  // pixels per canvas unit along x and y
    bool underCanvas = false;
};
UiLayout layoutOf(const SceneNode& n);

class UiImage : public Component {
public:
    const Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    /// With `filled` the image shows only the left part, fillAmount of its width.
    bool filled = false;
    bool raycastTarget = true;
    bool preserveAspect = false;

    /// Always within [0, 1]: the setter clamps.
    float fillAmount() const { return fill_; }
    void setFillAmount(float f);

private:
    float fill_ = 1;
};

class UiText : public Component {
public:
    std::string text;
    float fontSize = 48;  // canvas units
    Color color{1, 1, 1, 1};
    int alignment = 1;  // 0 left, 1 centre, 2 right
    bool raycastTarget = false;
};

/// An operation bound in scene data: {"target": "path#Type", "op": "Name", "arg": 3}.
struct BoundCall {
    std::string target;  // as written, resolved at load
    Ref<Component> component;
    Ref<SceneNode> node;  // "path" without #Type: every script on the node
    std::string op;
    OpArg arg;
    void invoke() const;
};
template <>
struct FieldCodec<BoundCall> {
    static bool read(BoundCall& v, const Value& j, LoadContext& ctx, std::string& err);
    static Value write(const BoundCall& v);
};

class UiButton : public Component {
public:
    bool interactable = true;
    /// Operations scene data binds to the click; they run before run-time listeners.
    std::vector<BoundCall> onClick;

    /// Adds a run-time click listener (order kept, duplicates allowed).
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void removeAllListeners() { listeners_.clear(); }
    /// Runs the click as if the child had pressed it.
    void click();
    bool pressed() const { return pressed_; }

private:
    friend class Ui;
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
};

class Ui : public System {
public:
    explicit Ui(Engine& e);

    /// True when the point (pixels, origin bottom-left) is over an active control:
    /// a button, or an image or text that is a raycast target.
    bool isPointerOver(Vec2 px) const;
    /// The same at the primary pointer's position (the first finger).
    bool isPointerOverControl() const;
    /// The control selected by the last click, if it is still there and active.
    UiButton* selected() const;
    bool hasSelection() const { return selected() != nullptr; }
    void clearSelection() { selected_.reset(); }

    /// The Ui stage: presses and clicks.
    void step();
    void draw(DrawContext& ctx);

private:
    std::vector<SceneNode*> controlsTopFirst() const;
    Ref<UiButton> pressed_;
    Ref<UiButton> selected_;
};

}  // namespace boo
