#!/usr/bin/env python3
"""Writes the sprite workload of the window benchmark as game data.

  make_sprite_scene.py OUT_DIR N [N ...]

OUT_DIR gets
  assets/bench/*.png        20 of the game's emoji, rasterised at 128 px (rsvg-convert)
  scenes/build.json         the build list
  scenes/BenchSpritesN.json one scene per N (load with --scenes OUT_DIR/scenes
                            --assets OUT_DIR/assets --scene BenchSpritesN)

Each scene: a camera whose view is 1280x720 world pixels at 100 px per unit, then N
nodes, each a SpriteView (one of the 20 pictures, tinted r,g,b in [0.5, 1], sorting
order in 0..99) turning a whole turn at its own rate through an AnimationPlayer clip
(up to 0.02 rad a frame at 60 frames a second). Position anywhere in the view,
rotation any, scale in [0.25, 1]. Seeded, so every run draws the same thing.
"""
import json
import math
import os
import random
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EMOJI = os.path.join(HERE, "..", "assets", "art", "emoji")
VIEW_W, VIEW_H, PPU = 1280.0, 720.0, 100.0


def pictures(out_dir, count=20):
    svgs = sorted(os.path.join(r, f) for r, _, fs in os.walk(EMOJI) for f in fs if f.endswith(".svg"))
    step = max(1, len(svgs) // count)
    chosen = svgs[::step][:count]
    os.makedirs(out_dir, exist_ok=True)
    names = []
    for svg in chosen:
        name = os.path.splitext(os.path.basename(svg))[0]
        png = os.path.join(out_dir, name + ".png")
        if not os.path.exists(png):
            subprocess.run(["rsvg-convert", "-w", "128", "-h", "128", "-o", png, svg], check=True)
        names.append(name)
    return names


def scene(n, names, seed=12345, orders=100):
    rng = random.Random(seed)
    nodes = [{"name": "Main Camera", "position": [VIEW_W / 2 / PPU, VIEW_H / 2 / PPU, -10],
              "components": [{"type": "Camera", "orthographicSize": VIEW_H / 2 / PPU, "background": "#303040"}]}]
    for i in range(n):
        t = rng.randrange(len(names))
        x, y = rng.uniform(0, VIEW_W), rng.uniform(0, VIEW_H)
        rot = rng.uniform(0, 360.0)
        s = rng.uniform(0.25, 1.0)
        col = [round(rng.uniform(0.5, 1.0), 4) for _ in range(3)] + [1]
        order = rng.randrange(orders)
        deg_s = math.degrees(rng.uniform(-0.02, 0.02)) * 60.0
        comps = [{"type": "SpriteView", "sprite": "bench/" + names[t], "color": col, "sortingOrder": order}]
        if abs(deg_s) > 1e-6:
            length = round(360.0 / abs(deg_s), 4)
            comps.append({"type": "AnimationPlayer", "clips": [{
                "name": "Spin", "length": length, "loop": True,
                "tracks": [{"target": "", "property": "rotation",
                            "keys": [{"t": 0, "value": round(rot, 4)},
                                     {"t": length, "value": round(rot + math.copysign(360.0, deg_s), 4)}]}]}]})
        nodes.append({"name": f"S{i}", "position": [round(x / PPU, 5), round(y / PPU, 5), 0],
                      "rotation": round(rot, 4), "scale": round(s, 5), "components": comps})
    return {"name": f"BenchSprites{n}", "nodes": nodes}


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out, ns = sys.argv[1], [int(a) for a in sys.argv[2:]]
    names = pictures(os.path.join(out, "assets", "bench"))
    sdir = os.path.join(out, "scenes")
    os.makedirs(sdir, exist_ok=True)
    for n in ns:
        with open(os.path.join(sdir, f"BenchSprites{n}.json"), "w") as f:
            json.dump(scene(n, names), f, separators=(",", ":"))
    with open(os.path.join(sdir, "build.json"), "w") as f:
        json.dump({"scenes": [f"BenchSprites{n}" for n in ns]}, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
