#pragma once
// The real garden: its bed, tools, can and tap, and the steps a child takes there.

#include "objects/interactable.hpp"
#include "platform/physics/collision_shape.hpp"
#include "platform/render/sprite_view.hpp"
#include "rooms/garden_bed.hpp"
#include "rooms/garden_tap.hpp"
#include "rooms/garden_tools.hpp"
#include "rooms/room_world.hpp"
#include "rooms/watering_can.hpp"

namespace boo::test {

inline constexpr const char* kBed = "Room/GardenBed";
inline constexpr const char* kCan = "Room/GardenTap/CanSpot/Point0/WaterCan";
inline constexpr const char* kCanPoint = "Room/GardenTap/CanSpot/Point0";

struct Garden : RoomWorld {
    Garden() : RoomWorld("HouseOutDoor") {}

    MudDigging& bed() { return script<MudDigging>(kBed); }
    SceneNode& shovel() { return *engine.find("Shovel"); }
    SceneNode& bag(const char* name) { return *engine.find(name); }
    SceneNode& can() { return *engine.find("WaterCan"); }
    WaterCan& water() { return *can().getComponent<WaterCan>(); }
    WaterCanFill& tapScript() { return script<WaterCanFill>("Room/GardenTap"); }
    SceneNode& flower() { return at("Room/GardenBed/Flower"); }
    static bool draggable(SceneNode& n) { return n.getComponent<Interactable>()->isAllowToDrag; }
    bool areaOn(const char* name) {
        return at(std::string(kBed) + "/" + name).getComponent<CollisionShape>()->enabled();
    }

    /// Where a tool let go lands in the bed's areas.
    Vec3 bedSpot() { return at(kBed).position() + Vec3{0, 0.1f, 0}; }
    Vec3 handle() { return at("Room/GardenTap/TapToPress").position(); }
    /// The can held so that its water trigger lies over the bed (at the back floor line,
    /// where a can let go stays put).
    Vec3 overBed() { return {at(kBed).position().x + 1.2f, -2.45f, 0}; }

    void dig() {
        panTo(-8);
        carry(shovel(), bedSpot());
        seconds(3.6f);
    }
    void seed(const char* name) {
        panTo(-8);
        carry(bag(name), bedSpot());
        seconds(3.4f);
    }
    void fillHole() { dig(); }
    void turnTap() {
        panTo(-16);
        tap(handle());
    }
    void fillCan(float secs = 7.6f) {
        turnTap();
        seconds(secs);
        turnTap();
    }
    /// Holds the can over the bed for `secs`, lets go and puts it back under the tap.
    void water(float secs) {
        panTo(-14);
        pickAndHold(can(), overBed());
        seconds(secs);
        letGo();
        seconds(1);
        panTo(-14);
        carry(can(), at("Room/GardenTap/CanSpot").position() + Vec3{0, -0.5f, 0});
    }
};

}  // namespace boo::test
