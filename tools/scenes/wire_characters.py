#!/usr/bin/env python3
"""Wires the children into the rooms: their prefabs, the character bar, the seats.

    python3 tools/scenes/wire_characters.py

- Every child's prefab gets its CharacterManager (voices, dresses, shoes, faces, the
  two hands set by hand) and a placing area with a trigger shape on each hand that
  gives the arm its holding pose. The hand nodes keep their names: clips drive them.
- scenes/prefabs/ui/CharacterBar.json (all seven children) and CharacterBarHall.json
  (the four who are not standing in the hall) are written from one template.
- Every room with children hangs a bar under its camera; the chairs, the bed, the
  rides and the benches get seats with a pose; each child in the room accepts the
  room's seats, and every prop accepts the children's hands.

Running it again changes nothing, so after a merge of the scene files it can simply
be run once more.
"""
import json
import os
import re
import sys

import scene_file

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "scenes")
CHILDREN = ["Boo", "Vlad", "Wanda", "Mumu", "Bones", "Moss", "Luna"]
SIT, SLEEP, RIDE = "anim/characters/sit", "anim/characters/sleep", "anim/characters/ride"

# Bar geometry (world units): a strip 30 wide and 3.8 high, the children's feet
# 0.3 above its lower edge, 2.4 apart. 100 canvas units are one world unit at the
# canvas's 1080 reference height and the cameras' size of 5.4.
BAR_SIZE = [30, 3.8]
POINT_GAP = 2.4
POINT_Y = -1.6
BUTTON_HIDDEN_Y = 24
BUTTON_SHOWN_Y = BUTTON_HIDDEN_Y + 100 * BAR_SIZE[1]

BAR_PATH = "Main Camera/CharacterBar"

# Room → (bar prefab, seats the children accept, in order; scene paths of shapes).
ROOMS = {
    "ToyandKitchenScene": ("CharacterBar", [
        "Room/Kitchen/ChairLeft/Seat", "Room/Kitchen/ChairRight/Seat", "Room/ToyRoom/Bed/BedSeat",
        "Room/ToyRoom/DrumHolder"]),
    "WashroomScene": ("CharacterBar", ["Room/BathTub/TubSeat"]),
    "PlayGroundScene": ("CharacterBar", [
        "Room/RockingHorse/Horse/HorseSeat", "Room/Swing/SwingSeatLeft/SeatArea", "Room/Swing/SwingSeatRight/SeatArea",
        "Room/SeeSaw/Plank/SeatLeft", "Room/SeeSaw/Plank/SeatRight"]),
    "HouseOutDoor": ("CharacterBar", ["Room/Bench/Seat"]),
    "HallScene": ("CharacterBarHall", []),
}
HALL_STANDING = ["Vlad", "Wanda", "Luna"]

# Poses of the seats that live in scene files: (scene, node path) → clip.
SCENE_SEAT_CLIPS = {
    ("PlayGroundScene", "Room/RockingHorse/Horse/HorseSeat"): RIDE,
    ("PlayGroundScene", "Room/SeeSaw/Plank/SeatLeft"): SIT,
    ("PlayGroundScene", "Room/SeeSaw/Plank/SeatRight"): SIT,
    ("HouseOutDoor", "Room/Bench/Seat"): SIT,
    ("WashroomScene", "Room/BathTub/TubSeat"): SIT,
}


def load(path):
    text = open(path).read()
    return json.loads(re.sub(r"^\s*//.*$", "", text, flags=re.M))


def save(path, doc):
    # A file whose content is already right keeps its own layout.
    if os.path.exists(path) and load(path) == doc:
        return
    scene_file.save(path, doc)
    print("wrote", os.path.relpath(path, ROOT))


def comp(node, type_):
    for c in node.get("components", []):
        if c.get("type") == type_:
            return c
    return None


def child(node, name):
    for c in node.get("children", []):
        if (c.get("name") or c.get("prefab", "").split("/")[-1]) == name:
            return c
    return None


def find(nodes, path):
    parts = path.split("/")
    cur = next((n for n in nodes if (n.get("name") or n.get("prefab", "").split("/")[-1]) == parts[0]), None)
    for p in parts[1:]:
        cur = child(cur, p) if cur else None
    return cur


# --- the children's prefabs -------------------------------------------------------

def hand_area(side, clip):
    return [
        {"type": "CollisionShape", "shape": "box", "size": [0.9, 0.9], "offset": [0, -1.05], "isTrigger": True},
        {"type": "PlacingObjectData", "objectForReference_SP": f"./{side}#SpriteView",
         "arrayOfPoints": [f"./{side}/Point0"], "UseAnimattorOfParent": True, "MyParent": "./#AnimationPlayer",
         "clipToPlay": clip, "arrayOfObjectPlacedSounds": ["sounds/placement"]},
    ]


def wire_child(name):
    path = os.path.join(SCENES, "prefabs", "characters", name + ".json")
    doc = load(path)
    if not comp(doc, "CharacterManager"):
        dress = [f"./Dress/{d['name']}" for d in child(doc, "Dress")["children"]]
        shoes = [f"./Shoes/{s['name']}" for s in child(doc, "Shoes")["children"]]
        doc["components"].append({
            "type": "CharacterManager",
            "CharacterVoices": [f"sounds/voice_{name.lower()}_{i}" for i in (1, 2, 3)],
            "arrayOfDress": dress, "arrayOfShoes": shoes,
            "Smile": "./Head/Face/Smile", "Sad": "./Head/Face/Sad", "Surprize": "./Head/Face/Surprize",
            "Normal": "./Head/Face/Normal",
            "arrayOfHands": ["./HandLeft", "./HandRight"],
        })
    for side, clip in (("HandLeft", "anim/characters/hold_left"), ("HandRight", "anim/characters/hold_right")):
        h = child(doc, side)
        if not comp(h, "PlacingObjectData"):
            h.setdefault("components", []).extend(hand_area(side, clip))
    save(path, doc)


# --- seats in prefabs --------------------------------------------------------------

def seat_area(reference, clip):
    return {"type": "PlacingObjectData", "isAutoGet": True, "objectForReference_SP": reference, "clipToPlay": clip,
            "arrayOfObjectPlacedSounds": ["sounds/placement"]}


def wire_prefab_seat(prefab, seat, reference, clip):
    path = os.path.join(SCENES, "prefabs", prefab + ".json")
    doc = load(path)
    node = child(doc, seat)
    if not comp(node, "PlacingObjectData"):
        node["components"].append(seat_area(reference, clip))
    save(path, doc)


# --- the bar -----------------------------------------------------------------------

def bar_prefab(name, children):
    points = []
    for i in range(len(CHILDREN)):
        p = {"name": f"Point{i}", "position": [round(-POINT_GAP * (len(CHILDREN) - 1) / 2 + POINT_GAP * i, 3), POINT_Y, 0]}
        if i < len(children):
            p["children"] = [{"prefab": f"prefabs/characters/{children[i]}"}]
        points.append(p)
    return {
        "name": name, "position": [0, -20, 10],
        "children": [
            {"name": "Bar",
             "components": [
                 {"type": "SpriteView", "sprite": "sprites/ui/character_bar", "drawMode": 1, "size": BAR_SIZE,
                  "sortingLayer": "Character_Layer", "sortingOrder": -10},
                 {"type": "CharacterBarController", "isAutoGetStandingPoints": True,
                  "MakeScalingUpFactor_CharacterScale": True, "characterPanelTransform": "./Canvas/BarButton",
                  "ButtonYPositionWithHiddenPanel": BUTTON_HIDDEN_Y,
                  "ButtonYPositionWithShowingPanel": BUTTON_SHOWN_Y,
                  "ButtonSpriteWithHiddenPanel": "sprites/ui/character_bar_button",
                  "ButtonSpriteWithShowingPanel": "sprites/ui/character_bar_button_close"}],
             "children": points},
            {"name": "Canvas",
             "components": [{"type": "UiCanvas", "referenceResolution": [1920, 1080], "sortOrder": 5}],
             "children": [
                 {"name": "BarButton", "position": [36, BUTTON_HIDDEN_Y, 0],
                  "components": [
                      {"type": "UiRect", "size": [190, 190], "anchor": [0, 0], "pivot": [0, 0]},
                      {"type": "UiImage", "sprite": "sprites/ui/character_bar_button", "preserveAspect": True},
                      {"type": "UiButton"}]}]},
        ],
    }


# --- rooms -------------------------------------------------------------------------

def wire_room(scene, prefab, seats):
    path = os.path.join(SCENES, scene + ".json")
    doc = load(path)
    nodes = doc["nodes"]
    cam = find(nodes, "Main Camera")
    if not find(nodes, BAR_PATH):
        cam.setdefault("children", []).append({"prefab": f"prefabs/ui/{prefab}", "name": "CharacterBar"})
    bar = find(nodes, BAR_PATH)

    if scene == "ToyandKitchenScene":
        bed = find(nodes, "Room/ToyRoom/Bed")
        if not child(bed, "BedSeat"):
            bed["children"].append({
                "name": "BedSeat", "position": [0.3, 1.45],
                "components": [
                    {"type": "CollisionShape", "shape": "box", "size": [2.6, 0.8], "offset": [0, 0.2], "isTrigger": True},
                    seat_area("Room/ToyRoom/Bed#SpriteView", SLEEP)],
                "children": [{"name": "SeatPoint", "position": [0, 0]}]})
    for (s, p), clip in SCENE_SEAT_CLIPS.items():
        if s == scene:
            area = comp(find(nodes, p), "PlacingObjectData")
            area.setdefault("clipToPlay", clip)

    # Who is in the room: the bar's children, and those standing in the hall.
    in_bar = CHILDREN if prefab == "CharacterBar" else [c for c in CHILDREN if c not in HALL_STANDING]
    people = [f"{BAR_PATH}/Bar/Point{i}/{c}" for i, c in enumerate(in_bar)]
    if scene == "HallScene":
        people += [f"Room/Characters/{c}" for c in HALL_STANDING]
    seat_shapes = [f"{s}#CollisionShape" for s in seats]
    overrides = bar.setdefault("overrides", {})
    for i, c in enumerate(in_bar):
        overrides.setdefault(f"Bar/Point{i}/{c}#CharacterManager", {})["arrayOfAreasToCollideWith"] = seat_shapes
    if scene == "HallScene":
        for c in HALL_STANDING:
            inst = find(nodes, f"Room/Characters/{c}")
            o = inst.setdefault("overrides", {}).setdefault("#CharacterManager", {})
            o.update({"isInCharacterBar": False, "isAlreadyOnGround": True, "arrayOfAreasToCollideWith": seat_shapes})

    # Every prop may be put into any child's hand. The hands go first in each list,
    # so that areas other scripts append at the end merge without a clash.
    hands = [f"{p}/{h}#CollisionShape" for p in people for h in ("HandLeft", "HandRight")]

    def walk(ns):
        for n in ns:
            it = comp(n, "Interactable")
            if it is not None:
                areas = it.setdefault("arrayOfAreasToCollideWith", [])
                missing = [h for h in hands if h not in areas]
                if missing:
                    it["arrayOfAreasToCollideWith"] = missing + areas
            walk(n.get("children", []))
    walk(nodes)
    save(path, doc)


def main():
    for c in CHILDREN:
        wire_child(c)
    wire_prefab_seat("roomsB/Chair", "Seat", "./#SpriteView", SIT)
    wire_prefab_seat("roomsA/SwingSeat", "SeatArea", "./Chains#SpriteView", SIT)
    save(os.path.join(SCENES, "prefabs", "ui", "CharacterBar.json"), bar_prefab("CharacterBar", CHILDREN))
    save(os.path.join(SCENES, "prefabs", "ui", "CharacterBarHall.json"),
         bar_prefab("CharacterBarHall", [c for c in CHILDREN if c not in HALL_STANDING]))
    for scene, (prefab, seats) in ROOMS.items():
        wire_room(scene, prefab, seats)
    return 0


if __name__ == "__main__":
    sys.exit(main())
