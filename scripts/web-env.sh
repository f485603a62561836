# Sourced by the web scripts: emscripten with a configuration and a cache of the
# build's own (Debian's freezes its cache, and its ports would download), and the
# folders the web dependencies live in.
web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web_deps="${BOO_WEB_DEPS:-$web_root/build/web-deps}"
web_prefix="$web_deps/prefix"
mkdir -p "$web_deps/em-cache"
if [ ! -f "$web_deps/emscripten.config" ] || ! grep -qF "$web_deps/em-cache" "$web_deps/emscripten.config"; then
  # Debian's own settings, less the frozen cache, plus a cache we may write to.
  grep -vE '^\s*(FROZEN_CACHE|CACHE)\s*=' /usr/share/emscripten/.emscripten > "$web_deps/emscripten.config.tmp"
  {
    echo "FROZEN_CACHE = False"
    echo "CACHE = '$web_deps/em-cache'"
    echo "PORTS = '$web_deps/em-ports'"
  } >> "$web_deps/emscripten.config.tmp"
  mv "$web_deps/emscripten.config.tmp" "$web_deps/emscripten.config"
fi
export EM_CONFIG="$web_deps/emscripten.config"
export EM_CACHE="$web_deps/em-cache"
# Start from the libraries Debian built into its cache, so only what is missing is built.
if [ ! -f "$web_deps/em-cache/.seeded" ]; then
  cp -a /usr/share/emscripten/cache/. "$web_deps/em-cache/"
  rm -f "$web_deps/em-cache/cache.lock"
  touch "$web_deps/em-cache/.seeded"
fi
# Debian's emscripten runs its JavaScript tools with Debian's node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
