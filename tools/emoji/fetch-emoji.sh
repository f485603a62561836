#!/usr/bin/env bash
# Copies Fluent emoji ("modern" style) into the art sources, with the licence:
#   bash tools/emoji/fetch-emoji.sh teddy-bear cupcake ...
# The package is pinned; only the named files land in assets/art/emoji/, where the
# build cooks them like our own art. Nothing is fetched at build time.
set -euo pipefail
version=1.3.0
here=$(cd "$(dirname "$0")/../.." && pwd)
dest="$here/assets/art/emoji"
[ $# -gt 0 ] || { echo "usage: $0 EMOJI-NAME..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "fluentui-emoji@$version" >/dev/null && tar xzf "fluentui-emoji-$version.tgz")
mkdir -p "$dest"
cp "$work/package/LICENSE" "$dest/LICENSE-fluentui-emoji.txt"
for name in "$@"; do
  src="$work/package/icons/modern/$name.svg"
  [ -f "$src" ] || { echo "no emoji named '$name'" >&2; exit 1; }
  cp "$src" "$dest/$name.svg"
  echo "assets/art/emoji/$name.svg"
done
