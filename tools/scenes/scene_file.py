"""Reading and writing scene files for the scene scripts here, in the one form
tools/scene_format keeps every scene file in (so a script's edit stays a small diff)."""
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scene_format"))
import format_scenes  # noqa: E402


def load(path):
    # The scripts here rewrite whole files, so they take files without comments only.
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def save(path, doc):
    text = format_scenes.format_text(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")
    format_scenes.write_atomically(path, text.encode("utf-8"))
