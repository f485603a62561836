#!/usr/bin/env python3
"""Makes a room's loose props draggable and its surfaces placing areas.

    python3 tools/scenes/wire_rooms.py scenes/ToyandKitchenScene.json ...

A surface is a node with a trigger shape whose children are its landing points
("Point0", "Point1", …); it gets a PlacingObjectData taking its points from its
children, drawing what it holds just above the furniture it belongs to. A prop is
an instance of a room's Prop prefab, or anything standing on a landing point; it
gets an Interactable that accepts every surface of the room. The "ItemMover" node
gets its script. Running it again changes nothing.
"""
import json
import re
import sys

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
    open(file, "w").write(json.dumps(doc, indent=1) + "\n")
    print(f"{file}: {len(surfaces)} surfaces")


if __name__ == "__main__":
    for f in sys.argv[1:]:
        wire(f)
