#!/usr/bin/env bash
# Installs every Debian package Boohouse needs to build, run and test, and nothing
# when they are all there. Works as root or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbox2d-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libstb-dev libcurl4-openssl-dev
  libpng-dev libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-sil-andika fonts-quicksand
  librsvg2-bin pngquant libvorbis-dev
  clang libclang-rt-dev clang-format python3
  xvfb xauth
  emscripten dpkg-dev chromium
)
# The browser tests' npm packages (puppeteer-core drives the Debian chromium above).
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
# Installed again whenever the lock file changes (npm keeps its own copy of it).
install_npm_packages() {
  if ! cmp -s "$web_tests/package-lock.json" "$web_tests/node_modules/.package-lock.json.boo" 2>/dev/null; then
    (cd "$web_tests" && npm ci --no-audit --no-fund && cp package-lock.json node_modules/.package-lock.json.boo)
  fi
}
# node and npm may come from elsewhere than Debian (NodeSource); any will do.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All ${#packages[@]} packages are installed."
  install_npm_packages
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "Run this as root or install sudo: the packages above are missing." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_npm_packages
