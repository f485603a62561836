#!/usr/bin/env python3
"""Lays the game's files out in two folders for the page's two packs.

menu/  what the first scenes need: every scene file, the animations, every sound,
       the fonts, the pictures of the user-interface folder and each picture the first scenes
       and their prefabs name; the page waits for this pack alone.
house/ every other picture, fetched while the menu plays; a scene that needs it
       waits on its loading screen until it is in.
"""
import json
import os
import re
import shutil
import sys

SPRITE_RE = re.compile(r'"(sprites/[^"]+)"')
PREFAB_RE = re.compile(r'"prefab[A-Za-z]*"\s*:\s*"([^"]+)"')


def named_sprites(scenes_dir, first_scenes):
    seen_files, sprites = set(), set()
    todo = [os.path.join(scenes_dir, s + ".json") for s in first_scenes]
    while todo:
        path = todo.pop()
        if path in seen_files or not os.path.isfile(path):
            continue
        seen_files.add(path)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        sprites.update(SPRITE_RE.findall(text))
        for prefab in PREFAB_RE.findall(text):
            todo.append(os.path.join(scenes_dir, prefab + ".json"))
    return sprites


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def main():
    cooked, source, out, first = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4].split(",")
    shutil.rmtree(out, ignore_errors=True)
    menu, house = os.path.join(out, "menu"), os.path.join(out, "house")
    scenes_dir = os.path.join(source, "scenes")
    wanted = named_sprites(scenes_dir, first)
    shutil.copytree(scenes_dir, os.path.join(menu, "scenes"))
    shutil.copytree(os.path.join(source, "assets", "anim"), os.path.join(menu, "assets", "anim"))
    sounds = os.path.join(cooked, "sounds")
    for name in sorted(os.listdir(sounds)):
        if name.endswith(".ogg"):
            copy(os.path.join(sounds, name), os.path.join(menu, "assets", "sounds", name))
    # The fonts: the menu draws text from its first frame.
    fonts = os.path.join(cooked, "fonts")
    for name in sorted(os.listdir(fonts)) if os.path.isdir(fonts) else []:
        copy(os.path.join(fonts, name), os.path.join(menu, "assets", "fonts", name))
    counts = {"menu": 0, "house": 0}
    sprites = os.path.join(cooked, "sprites")
    for root, _, files in os.walk(sprites):
        for name in sorted(files):
            if name.startswith("."):
                continue
            rel = os.path.relpath(os.path.join(root, name), cooked)
            stem = re.sub(r"(@2x)?\.(png|sprite\.json)$", "", rel)
            first_pack = stem in wanted or rel.startswith("sprites/ui/")
            copy(os.path.join(cooked, rel), os.path.join(menu if first_pack else house, "assets", rel))
            counts["menu" if first_pack else "house"] += 1
    # The house pack's own mark: once it is in the file system, every scene may start.
    with open(os.path.join(house, "assets", ".house-pack"), "w") as f:
        f.write("1\n")
    json.dump(counts, sys.stdout)
    print()


if __name__ == "__main__":
    main()
