#!/usr/bin/env python3
"""Sets fields of scripts in a scene file, keeping the file's one form.

    python3 tools/scenes/set_fields.py scenes/ToyandKitchenScene.json \\
        'Room/Kitchen/DrawerUnit/DrawerTop/Inside#PlacingObjectData' sortingOrderOfPlacingObject=16 ...

Each `NODE#Type` names a component by the node's path from the scene root; the
`field=value` pairs after it (value in JSON; a bare word is a string) are set on
it. A node inside a prefab instance gets the fields as an override of that
instance (a script must be in the prefab to be overridden). `NODE` alone with `position=[x,y,z]`, `scale=...`, `active=...` sets the
node's own values. A component the node does not have yet is added. Running it
again changes nothing.
"""
import json
import sys

import scene_file


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, scene):
    scene_file.save(path, scene)


def find(nodes, parts):
    """The node at `parts` below `nodes`, or (prefab instance, rest of the path)."""
    for n in nodes:
        if n.get("name") != parts[0]:
            continue
        if len(parts) == 1:
            return n, None
        # A prefab instance may have children of its own in the scene besides the
        # prefab's.
        if "prefab" in n and not any(k.get("name") == parts[1] for k in n.get("children", [])):
            return n, "/".join(parts[1:])
        return find(n.get("children", []), parts[1:])
    raise SystemExit("no node " + "/".join(parts))


NODE_KEYS = ("position", "rotation", "scale", "active", "tag", "layer")


def value(text):
    try:
        return json.loads(text)
    except json.JSONDecodeError:
        return text


def apply(scene, target, pairs):
    path, _, type_ = target.partition("#")
    node, inner = find(scene["nodes"], path.split("/"))
    fields = dict((k, value(v)) for k, v in (p.split("=", 1) for p in pairs))
    if inner is not None or ("prefab" in node and type_):
        # Overrides of a prefab instance: "Inner/Path#Type" for a script, "Inner/Path"
        # for a node's own values, "#Type" for a script on the instance itself.
        key = (inner or "") + ("#" + type_ if type_ else "")
        node.setdefault("overrides", {}).setdefault(key, {}).update(fields)
        return
    if not type_:
        for k, v in fields.items():
            if k not in NODE_KEYS:
                raise SystemExit(f"{path}: {k} is not a node value")
            node[k] = v
        return
    for c in node.setdefault("components", []):
        if c.get("type") == type_:
            c.update(fields)
            return
    node["components"].append({"type": type_, **fields})


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    scene_file = argv[1]
    scene = load(scene_file)
    target, pairs = None, []
    for a in argv[2:] + [None]:
        if a is None or "=" not in a:
            if target:
                apply(scene, target, pairs)
            target, pairs = a, []
        else:
            pairs.append(a)
    save(scene_file, scene)


if __name__ == "__main__":
    main(sys.argv)
