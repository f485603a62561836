#pragma once
// A toy tied to a fixed anchor by a thread (a balloon on its string). The thread
// runs from the anchor to a point on the toy and follows it while it is dragged;
// let go where nothing takes it, the toy slides back to where it was tied.

#include "characters/node_template.hpp"
#include "characters/thread_renderer.hpp"
#include "objects/interactable.hpp"

namespace boo {

struct AttacherObjectsDef {
    Ref<SceneNode> startingStaticPoint;
    Ref<SceneNode> endingMovingPoint;
    NodeTemplateOf<ThreadRenderer> threadPrefab;
    std::string threadMaterial;
    Color threadColor{1, 1, 1, 1};
    float threadWidth = 0.03f;
};

class AttacherObjects : public Interactable {
public:
    const AttacherObjectsDef& def() const { return def_; }
    static constexpr float kDropRadiusOfWidth = 0.25f;

    // Working state.
    Ref<ThreadRenderer> threadUsing;

    AttacherObjects() { wantsUpdate(); }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void start() override;
    void update() override;

    void InteractedWith() override;
    void ResetAttacherObject();

private:
    friend struct DefAccess;
    AttacherObjectsDef def_;
    void makeThread();
    void followAnchor();
    Ref<SceneNode> endPoint;
    Vec3 initialPosition;
};

}  // namespace boo
