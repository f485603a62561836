#!/usr/bin/env python3
"""Makes a room's loose props draggable and its surfaces placing areas.

    python3 tools/scenes/wire_rooms.py scenes/ToyandKitchenScene.json ...

A surface is a node with a trigger shape whose children are its landing points
("Point0", "Point1", …); it gets a PlacingObjectData taking its points from its
children, drawing what it holds just above the furniture it belongs to. A prop is
an instance of a room's Prop prefab, or anything standing on a landing point; it
gets an Interactable that accepts every surface of the room. The "ItemMover" node
gets its script. The containers listed in CONTAINERS get their locker, curtain or
cell-door script. Running it again changes nothing.
"""
import json
import re
import sys

import scene_file

PROP_PREFABS = ("/Prop", "/Glass", "/Duck", "/Towel", "/SeedBag", "/Balloon")


def comps(node):
    return node.setdefault("components", [])


def has(node, type_):
    return any(c.get("type") == type_ for c in node.get("components", []))


def sprite_order(node):
    for c in node.get("components", []):
        if c.get("type") == "SpriteView":
            return c.get("sortingOrder", 0)
    over = node.get("overrides", {}).get("#SpriteView", {})
    return over.get("sortingOrder")


def is_surface(node):
    kids = [k.get("name", "") for k in node.get("children", [])]
    trig = any(c.get("type") == "CollisionShape" and c.get("isTrigger") for c in node.get("components", []))
    return trig and "Point0" in kids


def walk(nodes, prefix, parents, out):
    for n in nodes:
        name = n.get("name") or n.get("prefab", "").split("/")[-1]
        path = f"{prefix}/{name}" if prefix else name
        out.append((n, path, parents))
        walk(n.get("children", []), path, parents + [n], out)


K = "Room/Kitchen"
T = "Room/ToyRoom"


def shapes(*paths):
    return [f"{p}#CollisionShape" for p in paths]


def image_locker(door, areas, sound, **extra):
    return dict({"type": "LockerObject", "isAngleBased": False, "arrayOfAreaUnderConsidration": shapes(*areas),
                 "OpenStateImage": f"{door}/Open", "CloseStateImage": f"{door}/Closed",
                 "openingSound": f"sounds/{sound}_open", "closingSound": f"sounds/{sound}_close"}, **extra)


def door_locker(areas, sound, angle=150, pair=None, hide=False):
    c = {"type": "LockerObject", "isAngleBased": True, "rotationAngleY": angle,
         "arrayOfAreaUnderConsidration": shapes(*areas),
         "openingSound": f"sounds/{sound}_open", "closingSound": f"sounds/{sound}_close"}
    if pair:
        c["pairedLocker"] = f"{pair}#LockerObject"
    if hide:
        c["isToHideAlsoWhenClosed"] = True
    return c


# Scene file -> [(node path, component)]. Prefab parts (drawers, wall cabinets)
# carry their scripts in the prefab; the scene names only the areas behind them.
CONTAINERS = {
    "ToyandKitchenScene.json": [
        (f"{T}/ToyCupboard/DoorLeft", door_locker([f"{T}/ToyCupboard/ShelfTop", f"{T}/ToyCupboard/ShelfBottom"],
                                                   "tk_cupboard", angle=135, pair=f"{T}/ToyCupboard/DoorRight")),
        (f"{T}/ToyCupboard/DoorRight", door_locker([f"{T}/ToyCupboard/ShelfTop", f"{T}/ToyCupboard/ShelfBottom"],
                                                    "tk_cupboard", angle=135, pair=f"{T}/ToyCupboard/DoorLeft")),
        (f"{T}/Curtains", {"type": "CurtainHandler", "CurtainObject": f"{T}/Curtains",
                           "arrayOfAreaUnderConsidration": shapes(f"{T}/WindowSill"),
                           "OpenClip": {"name": "CurtainOpen"}, "CloseClip": {"name": "CurtainClose"},
                           "openingSound": "sounds/tk_curtain_open", "closingSound": "sounds/tk_curtain_close"}),
        (f"{T}/PetHouse", {"type": "CellDoorHandler", "OpenState": f"{T}/PetHouse/OpenState#CollisionShape",
                           "CloseState": f"{T}/PetHouse/CloseState#CollisionShape",
                           "AreaToEffect": shapes(f"{T}/PetHouse/PetBed"), "Gate": f"{T}/PetHouse/GateRail/Gate",
                           "GreenLight": f"{T}/PetHouse/GreenLight", "Redight": f"{T}/PetHouse/RedLight",
                           "OpenSound": "sounds/tk_gate_open", "CloseSound": "sounds/tk_gate_close"}),
        (f"{K}/Fridge/FridgeDoor", image_locker(f"{K}/Fridge/FridgeDoor", [f"{K}/Fridge/FridgeShelf{i}" for i in range(3)],
                                                "tk_fridge")),
        (f"{K}/Oven/OvenDoor", image_locker(f"{K}/Oven/OvenDoor", [f"{K}/Oven/OvenInside"], "tk_oven")),
        (f"{K}/Cupboard/CupboardDoors", image_locker(f"{K}/Cupboard/CupboardDoors",
                                                     [f"{K}/Cupboard/ShelfUpper", f"{K}/Cupboard/ShelfLower"],
                                                     "tk_cupboard")),
        (f"{K}/Juicer/Cap", image_locker(f"{K}/Juicer/Cap", [f"{K}/Juicer/FruitArea"], "tk_drawer")),
    ],
    "WashroomScene.json": [
        ("Room/LinenCupboard/CupboardDoor", door_locker([f"Room/LinenCupboard/Shelf{s}" for s in ("Top", "Middle", "Bottom")],
                                                        "tk_cupboard", hide=True)),  # its door covers only part
        ("Room/Vanity/VanityDoor", door_locker(["Room/Vanity/Inside"], "tk_cupboard")),
    ],
    "PlayGroundScene.json": [
        ("Room/ToyChest", image_locker("Room/ToyChest", ["Room/ToyChest/ChestInside"], "tk_cupboard",
                                       OpenStateImage="Room/ToyChest/ChestLid",
                                       CloseStateImage="Room/ToyChest/ChestLidClosed",
                                       isColliderBased=True, isToHideAlsoWhenClosed=True)),
    ],
}
# Prefab instances whose prefab holds the locker: node path -> {override key: areas}.
CONTAINER_AREAS = {
    "ToyandKitchenScene.json": {
        f"{K}/DrawerUnit/DrawerTop": {"#LockerObject": [f"{K}/DrawerUnit/DrawerTop/Inside"]},
        f"{K}/DrawerUnit/DrawerBottom": {"#LockerObject": [f"{K}/DrawerUnit/DrawerBottom/Inside"]},
        f"{K}/WallCabinetLeft": {f"{d}#LockerObject": [f"{K}/WallCabinetLeft/ShelfUpper", f"{K}/WallCabinetLeft/ShelfLower"]
                                 for d in ("DoorLeft", "DoorRight")},
        f"{K}/WallCabinetRight": {f"{d}#LockerObject": [f"{K}/WallCabinetRight/ShelfUpper", f"{K}/WallCabinetRight/ShelfLower"]
                                  for d in ("DoorLeft", "DoorRight")},
    },
}


def wire_containers(file, flat):
    name = file.split("/")[-1]
    by_path = {p: n for n, p, _ in flat}
    for path, comp in CONTAINERS.get(name, []):
        n = by_path[path]
        if not has(n, comp["type"]):
            comps(n).append(comp)
    for path, overrides in CONTAINER_AREAS.get(name, {}).items():
        over = by_path[path].setdefault("overrides", {})
        for key, areas in overrides.items():
            over.setdefault(key, {"arrayOfAreaUnderConsidration": shapes(*areas)})


def wire(file):
    text = open(file).read()
    doc = json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))
    flat = []
    walk(doc["nodes"], "", [], flat)
    surfaces = [(n, p, ps) for n, p, ps in flat if is_surface(n)]
    areas = [f"{p}#CollisionShape" for _, p, _ in surfaces]
    for n, p, ps in surfaces:
        if has(n, "PlacingObjectData"):
            continue
        order = None
        for anc in reversed(ps):
            order = sprite_order(anc)
            if order is not None:
                break
        comps(n).append({"type": "PlacingObjectData", "isAutoGet": True,
                         "sortingOrderOfPlacingObject": (order or 10) + 2,
                         "arrayOfObjectPlacedSounds": ["sounds/drop", "sounds/placement"]})
    for n, p, ps in flat:
        on_point = bool(ps) and re.fullmatch(r"Point\d+", ps[-1].get("name", "")) is not None
        prop = n.get("prefab", "").endswith(PROP_PREFABS)
        if not (on_point or prop) or has(n, "Interactable") or n.get("tag") == "Character":
            continue
        if "prefab" not in n and not has(n, "CollisionShape"):
            comps(n).append({"type": "CollisionShape", "shape": "box"})
        n["layer"] = "InteractableObject"
        comps(n).append({"type": "Interactable", "arrayOfAreasToCollideWith": areas,
                         "ChildOfPAO": on_point, "isAlreadyOnGround": not on_point,
                         "tappingSound": "sounds/thing_tap",
                         "arrayOfObjectPlacedSounds": ["sounds/drop"]})
    for n, p, ps in flat:
        if p == "ItemMover" and not has(n, "ItemMover"):
            comps(n).append({"type": "ItemMover", "leftStop": "ItemMover/LeftStop",
                             "rightStop": "ItemMover/RightStop", "interactableLayer": ["InteractableObject"]})
    wire_containers(file, flat)
    scene_file.save(file, doc)
    print(f"{file}: {len(surfaces)} surfaces")


if __name__ == "__main__":
    for f in sys.argv[1:]:
        wire(f)
