#!/usr/bin/env python3
"""Writes the service worker into the page's folder: the list of every file of
the page and a version made from their contents."""
import hashlib
import json
import os
import sys


def main():
    template, site = sys.argv[1], sys.argv[2]
    files = []
    for root, _, names in os.walk(site):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), site)
            if rel != "sw.js" and not name.startswith("."):
                files.append(rel.replace(os.sep, "/"))
    files.sort()
    with open(template, encoding="utf-8") as f:
        text = f.read()
    digest = hashlib.sha256(text.encode())  # a new worker is a new version too
    for rel in files:
        digest.update(rel.encode())
        with open(os.path.join(site, rel), "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    version = digest.hexdigest()[:16]
    listed = ["./"] + files
    text = text.replace("@VERSION@", version).replace("@FILES@", json.dumps(listed))
    out = os.path.join(site, "sw.js")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)
    print(f"service worker: {len(files)} files, version {version}")


if __name__ == "__main__":
    main()
