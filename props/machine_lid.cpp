/*
 * Reads and sets a lid through whatever its node offers: a script implementing LidControl first,
 * then a LockerObject, and the two pictures only when neither is there. Reading, setting and tap
 * switching share one lookup, so they agree on which script speaks for the lid. A null lid reads
 * as open and ignores writes.
 */
#include "props/machine_lid.hpp"

#include "objects/locker_object.hpp"
#include "platform/core/scene_node.hpp"

namespace boo::machine_lid {
namespace {

SceneNode* picture(const SceneNode* lid, std::string_view name) { return lid ? lid->findChild(name) : nullptr; }

LockerObject* roomLocker(const SceneNode* lid) { return lid ? lid->getComponent<LockerObject>() : nullptr; }

}  // namespace

Script* lockerOn(const SceneNode* lid) {
    if (!lid) return nullptr;
    // LidControl has no Script base, so this casts across from one base of the component to the
    // other; the first match in component order wins.
    for (auto& c : lid->components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && dynamic_cast<LidControl*>(s)) return s;
    return roomLocker(lid);
}

LidState state(const SceneNode* lid) {
    if (!lid) return LidState::open;
    if (Script* s = lockerOn(lid)) {
        if (auto* l = dynamic_cast<const LidControl*>(s)) return l->lidState();
        if (auto* l = dynamic_cast<const LockerObject*>(s)) return static_cast<LidState>(l->CurrentState());
    }
    SceneNode* closed = picture(lid, "Closed");
    return closed && closed->activeSelf() ? LidState::close : LidState::open;
}

void setState(SceneNode* lid, LidState s) {
    if (!lid) return;
    if (Script* locker = lockerOn(lid)) {
        if (auto* l = dynamic_cast<LidControl*>(locker)) l->setLidState(s);
        if (auto* l = dynamic_cast<LockerObject*>(locker)) l->CurrentState(static_cast<lockerState>(s));
        return;
    }
    // The pictures have no look for mid, so they stay as they were.
    if (s == LidState::mid) return;
    if (SceneNode* open = picture(lid, "Open")) open->setActive(s == LidState::open);
    if (SceneNode* closed = picture(lid, "Closed")) closed->setActive(s == LidState::close);
}

void setTapsEnabled(SceneNode* lid, bool on) {
    if (Script* s = lockerOn(lid)) s->setEnabled(on);
}

}  // namespace boo::machine_lid
