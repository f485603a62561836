#!/usr/bin/env bash
# Serves the web build (build/web) at http://127.0.0.1:PORT/ (8080 unless PORT is
# set) for trying it in a browser on this machine. Ctrl-C stops it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${BOO_WEB_SITE:-$root/build/web}"
if [ ! -f "$site/index.html" ]; then
  echo "no web build in $site: cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
exec python3 "$root/web/serve.py" "$site" --port "${PORT:-8080}" "$@"
