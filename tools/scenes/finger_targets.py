#!/usr/bin/env python3
"""Grows the rooms' small touch shapes to a finger's width and wires the hall's
frames and pouf; the pictures stay as they are.

    python3 tools/scenes/finger_targets.py

A finger is 1.2 world units across (7 mm on a 6.1-inch phone, 80 px of a screen
720 px tall); shapes are made 1.26 so that rounding never drops one below. Where
two targets sit close (the drawers, the fireplace's knobs) they grow away from each
other so that neither covers the other. Running it again changes nothing.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from set_fields import apply, load, save  # noqa: E402

SCENES = os.path.join(os.path.dirname(__file__), "..", "..", "scenes")

F = 1.26  # a finger, with room for rounding

EDITS = {
    "HallScene": [
        (f"Room/Wardrobe/{who}Arrow{side}#CollisionShape", {"radius": F / 2})
        for who in ("Kid", "Parent") for side in ("Left", "Right")
    ],
    "HouseOutDoor": [
        ("Room/GardenTap/TapToPress#CollisionShape", {"size": [F, F]}),
        ("Room/LampPostLeft#CollisionShape", {"size": [F, F]}),
        ("Room/LampPostRight#CollisionShape", {"size": [F, F]}),
    ],
    "PlayGroundScene": [
        # The raised lid shuts from the chest's body too: the open lid's shape reaches
        # down over the body, as the shut lid's does.
        ("Room/ToyChest/ChestLid#CollisionShape", {"size": [2.9, 2.3], "offset": [1.363, -0.6]}),
    ],
    "ToyandKitchenScene": [
        ("Room/ToyRoom/Bed#CollisionShape", {"size": [4.6, F]}),
        # The lamp's head is drawn at 0.8: 1.575 local is a finger.
        ("Room/ToyRoom/DrawingTable/DeskLamp/Arm1/Arm2/Head#CollisionShape",
         {"size": [F / 0.8, F / 0.8], "offset": [0.3905, -0.1]}),
        ("Room/Kitchen/KitchenTable/FruitBasket#CollisionShape", {"size": [1.4, F], "offset": [0, 0.47]}),
        ("Room/Kitchen/Fridge/FridgeDoor/Open#CollisionShape", {"size": [F, 5.3], "offset": [-F / 2, 2.65]}),
        # The two drawers grow away from each other: the top one up, the bottom one down.
        ("Room/Kitchen/DrawerUnit/DrawerTop/Closed#CollisionShape", {"size": [2.28, F], "offset": [0, (F - 0.8) / 2]}),
        ("Room/Kitchen/DrawerUnit/DrawerBottom/Closed#CollisionShape",
         {"size": [2.28, F], "offset": [0, -(F - 0.8) / 2]}),
        # The dial strip grows up from its lower edge, away from the oven door.
        ("Room/Kitchen/Oven#CollisionShape", {"size": [2.0, F], "offset": [0, 1.62 + F / 2]}),
        ("Room/Kitchen/Oven/OvenDoor/Open#CollisionShape", {"size": [2.3, F], "offset": [0, -F / 2]}),
        ("Room/Kitchen/Juicer/Cap/Closed#CollisionShape", {"size": [F, F], "offset": [0, F / 2]}),
        ("Room/Kitchen/Juicer/Cap/Open#CollisionShape", {"size": [F, F], "offset": [0, F / 2]}),
        ("Room/Kitchen/WallCabinetLeft/DoorLeft#CollisionShape", {"size": [F, 1.6], "offset": [F / 2, 0]}),
        ("Room/Kitchen/WallCabinetLeft/DoorRight#CollisionShape", {"size": [F, 1.6], "offset": [-F / 2, 0]}),
        ("Room/Kitchen/WallCabinetRight/DoorLeft#CollisionShape", {"size": [F, 1.6], "offset": [F / 2, 0]}),
        ("Room/Kitchen/WallCabinetRight/DoorRight#CollisionShape", {"size": [F, 1.6], "offset": [-F / 2, 0]}),
        # The fireplace's knobs sit a finger apart so their shapes never overlap.
        ("Room/Kitchen/Fireplace/GreenBtn", {"position": [1.3, 2.55]}),
        ("Room/Kitchen/Fireplace/GreenBtn#CollisionShape", {"radius": F / 2}),
        ("Room/Kitchen/Fireplace/RedBtn", {"position": [1.3, 1.25]}),
        ("Room/Kitchen/Fireplace/RedBtn#CollisionShape", {"radius": F / 2}),
    ],
    "WashroomScene": [
        ("Room/Shelf#CollisionShape", {"size": [3.2, F], "offset": [0, 0.075 - F / 2]}),
        # The tap is drawn at 1.3.
        ("Room/Vanity/WaterTap#CollisionShape", {"size": [F / 1.3, F / 1.3], "offset": [0.1, 0.5]}),
    ],
}

HALL_FRAMES = [
    # Over the two frames painted on the hall's wall, cycling like every other frame.
    {"prefab": "prefabs/roomsB/PictureFrame", "name": "PictureFrameLeft", "position": [-9.17, 2.64, 0],
     "scale": [1.45, 1.45, 1]},
    {"prefab": "prefabs/roomsB/PictureFrame", "name": "PictureFrameRight", "position": [9.2, 2.64, 0],
     "scale": [1.45, 1.45, 1], "overrides": {"Piece1#SpriteView": {"sprite": "sprites/toyroom/frame_pumpkin"}}},
]

POUF_SEAT = {
    # A seat like a chair's: a child let go over the cushion sits on it.
    "name": "Seat",
    "position": [0, 1.3, 0],
    "components": [
        {"type": "CollisionShape", "shape": "box", "size": [2.0, 0.7], "offset": [0, 0.2], "isTrigger": True},
        {"type": "PlacingObjectData", "isAutoGet": True, "objectForReference_SP": "Room/Pouf#SpriteView",
         "clipToPlay": "anim/characters/sit", "arrayOfObjectPlacedSounds": ["sounds/placement"]},
    ],
    "children": [{"name": "Point0", "position": [0, 0]}],
}
POUF_SEAT_REF = "Room/Pouf/Seat#CollisionShape"


def room(scene):
    return next(n for n in scene["nodes"] if n.get("name") == "Room")


def wire_hall(scene):
    r = room(scene)
    kids = r.setdefault("children", [])
    names = [k.get("name") for k in kids]
    at = names.index("Background") + 1 if "Background" in names else 0
    for frame in reversed(HALL_FRAMES):
        if frame["name"] not in names:
            kids.insert(at, dict(frame))
    pouf = next(k for k in kids if k.get("name") == "Pouf")
    if not any(c.get("name") == "Seat" for c in pouf.get("children", [])):
        pouf.setdefault("children", []).append(POUF_SEAT)
    # Every child of the hall may sit on it: those standing in the room and those in the bar.
    for k in kids:
        if k.get("name") != "Characters":
            continue
        for c in k.get("children", []):
            seats = c.setdefault("overrides", {}).setdefault("#CharacterManager", {}).setdefault(
                "arrayOfAreasToCollideWith", [])
            if POUF_SEAT_REF not in seats:
                seats.append(POUF_SEAT_REF)
    for n in scene["nodes"]:
        if n.get("name") != "Main Camera":
            continue
        for bar in n.get("children", []):
            for key, fields in bar.get("overrides", {}).items():
                if key.endswith("#CharacterManager"):
                    seats = fields.setdefault("arrayOfAreasToCollideWith", [])
                    if POUF_SEAT_REF not in seats:
                        seats.append(POUF_SEAT_REF)


def main():
    for name, edits in EDITS.items():
        path = os.path.join(SCENES, name + ".json")
        scene = load(path)
        for target, fields in edits:
            apply(scene, target, [f"{k}={json_value(v)}" for k, v in fields.items()])
        if name == "HallScene":
            wire_hall(scene)
        save(path, scene)


def json_value(v):
    import json
    return json.dumps(v)


if __name__ == "__main__":
    main()
