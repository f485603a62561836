/*
 * Lays lines through scene nodes by copying the nodes' positions into a LineView each frame.
 * ThreadRenderer takes its view in awake, sizes it in start and refreshes it in update;
 * ThreadHandler turns a press into lift and putDown calls on the threads found by tag. LineDraw is
 * a separate two-point line whose update refreshes only the end.
 */
#include "characters/thread_renderer.hpp"

#include "platform/core/def.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_node.hpp"
#include "platform/render/line_view.hpp"
#include "room/item_mover.hpp"

namespace boo {

void ThreadRenderer::awake() {
    myThreadRenderer = node().getComponent<LineView>();
    if (LineView* l = line()) restLayer_ = l->sortingLayer;
}

void ThreadRenderer::start() {
    length = static_cast<int>(def_.arrayOfThreadPoints.size());
    if (LineView* l = line()) l->setPositionCount(static_cast<std::size_t>(length));
    update();
}

void ThreadRenderer::update() {
    if (follow) follow();
    LineView* l = line();
    if (!l) return;
    if (l->positionCount() != static_cast<std::size_t>(length)) l->setPositionCount(static_cast<std::size_t>(length));
    // A missing point is passed over but keeps its index, so the points after it still land on
    // their own vertices.
    for (int i = 0; i < length; ++i)
        if (SceneNode* p = def_.arrayOfThreadPoints[static_cast<std::size_t>(i)].get())
            l->setPosition(static_cast<std::size_t>(i), p->position());
}

SceneNode* ThreadRenderer::firstPoint() const {
    return def_.arrayOfThreadPoints.empty() ? nullptr : def_.arrayOfThreadPoints.front().get();
}

SceneNode* ThreadRenderer::lastPoint() const {
    return def_.arrayOfThreadPoints.empty() ? nullptr : def_.arrayOfThreadPoints.back().get();
}

void ThreadRenderer::lift() {
    LineView* l = line();
    if (!l) return;
    // The rest layer is read only on the first lift; a second lift would otherwise record the drag
    // layer, and putDown would leave the line there.
    if (!lifted_) restLayer_ = l->sortingLayer;
    lifted_ = true;
    l->sortingLayer = std::string(ItemMover::kDragLayer);
}

void ThreadRenderer::putDown() {
    LineView* l = line();
    if (!l || !lifted_) return;
    lifted_ = false;
    l->sortingLayer = restLayer_;
}

// --- ThreadHandler ------------------------------------------------------------------

namespace {

void forEachThread(void (ThreadRenderer::*op)()) {
    for (SceneNode* n : Engine::current().findAllWithTag(ThreadRenderer::kTag))
        if (auto* t = n->getComponent<ThreadRenderer>()) (t->*op)();
}

}  // namespace

void ThreadHandler::onPressBegan() {
    pressed_ = true;
    forEachThread(&ThreadRenderer::lift);
}

void ThreadHandler::onPressEnded() {
    // Without a press of its own the handler puts nothing down. onDisable comes through here too,
    // so that a press cut short does not leave the threads lifted.
    if (!pressed_) return;
    pressed_ = false;
    forEachThread(&ThreadRenderer::putDown);
}

void ThreadHandler::onDisable() { onPressEnded(); }

// --- LineDraw -----------------------------------------------------------------------

void LineDraw::start() {
    LineView* l = line.get();
    if (!l) return;
    if (l->positionCount() < 2) l->setPositionCount(2);
    // The start is read once here; update moves only index 1.
    if (SceneNode* s = StartingPoint.get()) l->setPosition(0, s->position());
    update();
}

void LineDraw::update() {
    LineView* l = line.get();
    SceneNode* e = EndingPoint.get();
    if (!l || !e) return;
    if (l->positionCount() < 2) l->setPositionCount(2);
    l->setPosition(1, e->position());
}

BOO_SCRIPT(ThreadRenderer, s) { s.field("arrayOfThreadPoints", &ThreadRendererDef::arrayOfThreadPoints); }
BOO_SCRIPT(ThreadHandler, s) {}
BOO_SCRIPT(LineDraw, s) {
    s.state("line", &LineDraw::line);
    s.state("StartingPoint", &LineDraw::StartingPoint);
    s.state("EndingPoint", &LineDraw::EndingPoint);
}

}  // namespace boo
