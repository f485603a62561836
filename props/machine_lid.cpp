#include "props/machine_lid.hpp"

#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene_node.hpp"

namespace boo::machine_lid {
namespace {

constexpr std::string_view kLockerType = "LockerObject";

/// Lockers that do not implement LidControl are reached through their registered
/// state field and their open and close operations; writing a field needs a load
/// context, though an enumeration reads none of it.
class NoLoad : public LoadContext {
public:
    explicit NoLoad(SceneNode& self) : self_(self) {}
    SceneNode* resolveNode(std::string_view) override { return nullptr; }
    SceneNode& self() override { return self_; }

private:
    SceneNode& self_;
};

const FieldDesc* stateField(const Component& c) {
    const TypeDesc* t = Registry::instance().typeOf(c);
    return t ? t->field("currentState") : nullptr;
}

SceneNode* picture(const SceneNode* lid, std::string_view name) { return lid ? lid->findChild(name) : nullptr; }

}  // namespace

Script* lockerOn(const SceneNode* lid) {
    if (!lid) return nullptr;
    for (auto& c : lid->components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && dynamic_cast<LidControl*>(s)) return s;
    const TypeDesc* locker = Registry::instance().find(kLockerType);
    if (!locker) return nullptr;
    for (auto& c : lid->components())
        if (auto* s = dynamic_cast<Script*>(c.get()); s && isInstanceOf(locker, *s)) return s;
    return nullptr;
}

LidState state(const SceneNode* lid) {
    if (!lid) return LidState::open;
    if (Script* s = lockerOn(lid)) {
        if (auto* l = dynamic_cast<const LidControl*>(s)) return l->lidState();
        if (const FieldDesc* f = stateField(*s)) {
            Json v = f->write(*s);
            if (v.is_number_integer()) return static_cast<LidState>(v.get<int>());
        }
        logWarn("{}: the locker's state cannot be read", describe(lid));
    }
    SceneNode* closed = picture(lid, "Closed");
    return closed && closed->activeSelf() ? LidState::close : LidState::open;
}

void setState(SceneNode* lid, LidState s) {
    if (!lid) return;
    if (Script* locker = lockerOn(lid)) {
        if (auto* l = dynamic_cast<LidControl*>(locker)) {
            l->setLidState(s);
            return;
        }
        if (const FieldDesc* f = stateField(*locker)) {
            NoLoad ctx(*lid);
            std::string err;
            if (!f->read(*locker, Json(static_cast<int>(s)), ctx, err)) logWarn("locker state: {}", err);
        }
        if (s == LidState::close) Registry::instance().call(*locker, "CloseTheLocker");
        if (s == LidState::open) Registry::instance().call(*locker, "OpenTheLocker");
        return;
    }
    if (s == LidState::mid) return;
    if (SceneNode* open = picture(lid, "Open")) open->setActive(s == LidState::open);
    if (SceneNode* closed = picture(lid, "Closed")) closed->setActive(s == LidState::close);
}

void setTapsEnabled(SceneNode* lid, bool on) {
    if (Script* s = lockerOn(lid)) s->setEnabled(on);
}

}  // namespace boo::machine_lid
