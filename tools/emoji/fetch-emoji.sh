#!/usr/bin/env bash
# Copies Fluent emoji ("modern" style) into the art sources, with the licence:
#   bash tools/emoji/fetch-emoji.sh FOLDER teddy-bear cupcake ...
# The package is pinned; only the named files land in assets/art/emoji/FOLDER/, where
# the build cooks them like our own art (give the folder a cook.json with a width:
# the emoji are drawn 32 units square). Nothing is fetched at build time.
set -euo pipefail
version=1.3.0
here=$(cd "$(dirname "$0")/../.." && pwd)
dest="$here/assets/art/emoji"
[ $# -gt 1 ] || { echo "usage: $0 FOLDER EMOJI-NAME..." >&2; exit 2; }
folder=$1
shift
case "$folder" in *[!A-Za-z0-9_-]*|"") echo "folder: letters, digits, - and _" >&2; exit 2;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "fluentui-emoji@$version" >/dev/null && tar xzf "fluentui-emoji-$version.tgz")
mkdir -p "$dest/$folder"
cp "$work/package/LICENSE" "$dest/LICENSE-fluentui-emoji.txt"
for name in "$@"; do
  src="$work/package/icons/modern/$name.svg"
  [ -f "$src" ] || { echo "no emoji named '$name'" >&2; exit 1; }
  cp "$src" "$dest/$folder/$name.svg"
  echo "assets/art/emoji/$folder/$name.svg"
done
