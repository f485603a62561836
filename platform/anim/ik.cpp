/*
 * Adjusts chains of nodes in x and y once the animation players have posed them for the frame.
 * IkChain turns bones until the last one reaches a target, while DistanceChain moves points so
 * that neighbours stay within a set length. Both improve the result over a bounded number of
 * passes.
 */
#include "platform/anim/ik.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/animators.hpp"
#include "platform/core/scene_node.hpp"

namespace boo {

namespace {
constexpr int kMaxIterations = 100;
}

void IkChain::onEnable() { Engine::current().system<Animators>().add(this); }

void IkChain::onDisable() {
    if (Animators* a = Animators::find()) a->remove(this);
}

// Bones run from root to tip. The tip is only measured, not turned, and an empty entry between is
// skipped.
void IkChain::solve() {
    SceneNode* goal = target.get();
    if (!goal || bones.size() < 2) return;
    SceneNode* tip = bones.back().get();
    if (!tip) return;
    Vec2 want = goal->position().xy();
    int rounds = std::clamp(iterations, 1, kMaxIterations);
    float tol = std::isfinite(tolerance) ? std::max(tolerance, 0.0f) : 0.0f;
    for (int it = 0; it < rounds; ++it) {
        // From the joint next to the tip back to the root.
        for (std::size_t i = bones.size() - 1; i-- > 0;) {
            SceneNode* bone = bones[i].get();
            if (!bone) continue;
            // Positions are read anew for each bone, because the turn before may have moved the
            // tip.
            Vec2 pivot = bone->position().xy();
            Vec2 toEnd = tip->position().xy() - pivot;
            Vec2 toGoal = want - pivot;
            // A vector this short has no usable direction.
            if (toEnd.length() < 1e-6f || toGoal.length() < 1e-6f) continue;
            // Cross and dot product give the signed angle without normalising: from (1, 0) to (0,
            // 1) it is atan2(1, 0), a quarter turn counterclockwise.
            float turn = std::atan2(toEnd.x * toGoal.y - toEnd.y * toGoal.x, toEnd.x * toGoal.x + toEnd.y * toGoal.y);
            if (std::fabs(turn) < 1e-7f) continue;
            bone->setRotation(Quat::axisAngle({0, 0, 1}, turn * kRad2Deg) * bone->rotation());
        }
        // Tested after a whole pass, so at least one is made; a goal out of reach uses them all.
        if ((tip->position().xy() - want).length() <= tol) break;
    }
}

void DistanceChain::onEnable() { Engine::current().system<Animators>().add(this); }

void DistanceChain::onDisable() {
    if (Animators* a = Animators::find()) a->remove(this);
}

void DistanceChain::solve() {
    std::vector<SceneNode*> nodes;
    for (auto& r : points)
        if (SceneNode* n = r.get()) nodes.push_back(n);
    if (nodes.empty()) return;
    std::vector<Vec3> pos;
    for (SceneNode* n : nodes) pos.push_back(n->position());
    float len = std::isfinite(segmentLength) ? std::max(segmentLength, 0.0f) : 0.0f;
    // Keeps point i within `len` of point j in x and y; z stays the point's own.
    auto pull = [&](std::size_t i, std::size_t j) {
        // Works like a rope, so slack is left alone. With len 1, a point at (3, 0) pulled to one
        // at (0, 0) lands on (1, 0).
        Vec2 d = pos[i].xy() - pos[j].xy();
        float dist = d.length();
        if (dist <= len) return;
        Vec2 p = dist > 1e-9f ? pos[j].xy() + d * (len / dist) : pos[j].xy();
        pos[i].x = p.x;
        pos[i].y = p.y;
    };
    SceneNode* a = anchor.get();
    std::size_t last = pos.size() - 1;
    bool pinned = pinLast && last > 0;
    // Without a pin one pass is enough, as each point follows one already settled.
    int rounds = pinned ? std::clamp(iterations, 1, kMaxIterations) : 1;
    for (int r = 0; r < rounds; ++r) {
        // Works back from the pinned end; the pass from the front then follows, so a chain
        // stretched too far keeps its gap before the last point.
        if (pinned)
            for (std::size_t i = last; i-- > 1;) pull(i, i + 1);
        if (a) pos[0] = {a->position().x, a->position().y, pos[0].z};
        for (std::size_t i = 1; i <= last; ++i)
            if (!(pinned && i == last)) pull(i, i - 1);
    }
    // Compared with the node's position now, since moving an earlier point may have carried this
    // one along.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!(pos[i] == nodes[i]->position())) nodes[i]->setPosition(pos[i]);
}

}  // namespace boo
