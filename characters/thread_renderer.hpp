#pragma once
// A thread drawn through a chain of points, from the first to the last, every frame.

#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace boo {

class LineView;
class SceneNode;

struct ThreadRendererDef {
    std::vector<Ref<SceneNode>> arrayOfThreadPoints;
};

class ThreadRenderer : public Script {
public:
    const ThreadRendererDef& def() const { return def_; }
    static constexpr const char* kTypeName = "ThreadRenderer";
    static constexpr std::string_view kTag = "Thread";

    // Working state.
    /// Run before the line is laid, so that it follows what moved earlier this frame.
    std::function<void()> follow;
    int length = 0;

    ThreadRenderer() { wantsUpdate(); }
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override { putDown(); }

    /// The LineView, taken when the thread wakes (before its first frame).
    LineView* line() const { return myThreadRenderer.get(); }
    SceneNode* firstPoint() const;
    SceneNode* lastPoint() const;
    /// Puts the line on the drag layer while a press lasts, and back afterwards.
    void lift();
    void putDown();

private:
    friend struct DefAccess;
    ThreadRendererDef def_;
    std::string restLayer_;
    bool lifted_ = false;
    Ref<LineView> myThreadRenderer;
};

/// On a draggable tied by threads: while a press on it lasts, every thread of the
/// room is drawn on the drag layer, over whatever it crosses.
class ThreadHandler : public Script {
public:
    ThreadHandler() { wantsPress(); }
    void onPressBegan() override;
    void onPressEnded() override;
    void onDisable() override;

private:
    bool pressed_ = false;
};

/// A two-point line from a fixed start to a moving end.
class LineDraw : public Script {
public:
    Ref<LineView> line;
    Ref<SceneNode> StartingPoint;
    Ref<SceneNode> EndingPoint;

    LineDraw() { wantsUpdate(); }
    void start() override;
    void update() override;
};

}  // namespace boo
