#!/usr/bin/env bash
# Builds the libraries the web version links, for WebAssembly, from Debian's source
# packages, into build/web-deps/prefix. Each library is built once: a stamp per
# package says it is done, so a second run costs nothing. Header-only libraries are
# copied from the Debian packages as they are.
#
# The source packages come through a sources file of our own (deb-src of the same
# archive the machine uses), read by apt into lists of our own: the machine's apt
# setup is left as it is and no root is needed.
set -euo pipefail
source "$(dirname "$0")/web-env.sh"
cd "$web_root"
jobs="${JOBS:-$(nproc)}"

apt_dir="$web_deps/apt"
src_dir="$web_deps/src"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$src_dir" "$web_prefix"

# The machine's own archive entries, as deb-src.
if [ ! -f "$apt_dir/sources.list" ]; then
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN{RS="";FS="\n"} /Types:[^\n]*deb/ {
             uri="";suites="";comps="";key=""
             for(i=1;i<=NF;i++){
               if($i ~ /^URIs:/){sub(/^URIs:[ \t]*/,"",$i);uri=$i}
               if($i ~ /^Suites:/){sub(/^Suites:[ \t]*/,"",$i);suites=$i}
               if($i ~ /^Components:/){sub(/^Components:[ \t]*/,"",$i);comps=$i}
               if($i ~ /^Signed-By:/){sub(/^Signed-By:[ \t]*/,"",$i);key=$i}
             }
             if(uri ~ /debian/) {
               n=split(suites,s," ")
               for(j=1;j<=n;j++) printf "deb-src [signed-by=%s] %s %s %s\n", key, uri, s[j], comps
             }
           }' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list
    fi
  } | sort -u > "$apt_dir/sources.list.tmp"
  if [ ! -s "$apt_dir/sources.list.tmp" ]; then
    echo "no Debian archive entry found in /etc/apt to take the source packages from" >&2
    exit 1
  fi
  mv "$apt_dir/sources.list.tmp" "$apt_dir/sources.list"
fi
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
          -o "Debug::NoLocking=1" -o "APT::Sandbox::User=$(id -un)")

updated=0
fetch_source() {  # package → prints the unpacked folder
  local pkg="$1" dir
  dir="$(find "$src_dir/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1 || true)"
  if [ -z "$dir" ]; then
    if [ "$updated" = 0 ]; then
      apt-get "${apt_opts[@]}" update -qq >&2
      updated=1
    fi
    rm -rf "$src_dir/$pkg"
    mkdir -p "$src_dir/$pkg"
    (cd "$src_dir/$pkg" && apt-get "${apt_opts[@]}" source -qq "$pkg" >&2)
    dir="$(find "$src_dir/$pkg" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
  fi
  echo "$dir"
}

# package cmake-options... : configure, build and install into the prefix, once.
cmake_dep() {
  local pkg="$1"
  shift
  local stamp="$web_deps/stamps/$pkg"
  [ -f "$stamp" ] && return 0
  local dir
  dir="$(fetch_source "$pkg")"
  echo "== $pkg (from $(basename "$dir"))"
  # Debian's zlib leaves out the Windows folder its CMake file still names.
  if [ "$pkg" = zlib ]; then mkdir -p "$dir/win32" && touch "$dir/win32/zlib1.rc"; fi
  rm -rf "$web_deps/obj/$pkg"
  mkdir -p "$web_deps/obj"
  emcmake cmake -S "$dir" -B "$web_deps/obj/$pkg" -G "Unix Makefiles" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$web_prefix" -DCMAKE_PREFIX_PATH="$web_prefix" \
    -DCMAKE_FIND_ROOT_PATH="$web_prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2 -fexceptions" "$@" > "$web_deps/obj/$pkg.configure.log" 2>&1 ||
    { tail -n 40 "$web_deps/obj/$pkg.configure.log"; exit 1; }
  # zlib's shared library becomes a second static libz.a under emscripten: its two
  # targets would write the same file at once.
  local j="$jobs"
  if [ "$pkg" = zlib ]; then j=1; fi
  cmake --build "$web_deps/obj/$pkg" -j"$j" > "$web_deps/obj/$pkg.build.log" 2>&1 ||
    { tail -n 40 "$web_deps/obj/$pkg.build.log"; exit 1; }
  cmake --install "$web_deps/obj/$pkg" > "$web_deps/obj/$pkg.install.log" 2>&1 ||
    { tail -n 40 "$web_deps/obj/$pkg.install.log"; exit 1; }
  mkdir -p "$web_deps/stamps"
  touch "$stamp"
}

cmake_dep zlib
cmake_dep libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$web_prefix" -DZLIB_LIBRARY="$web_prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$web_prefix/include" \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF
# emscripten 3.1.6 measures size_t wrongly here (9); wasm32 is 4.
cmake_dep libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DREQUIRE_SIMD=OFF -DCMAKE_INSTALL_LIBDIR="$web_prefix/lib" \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
# With our zlib: left alone, freetype builds a copy of its own into the same program.
cmake_dep freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
  -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$web_prefix"
# SDL itself: emscripten's video, audio, events and timers, no threads.
cmake_dep libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
cmake_dep libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_PNG_SAVE=OFF
# Ogg Vorbis through the stb decoder SDL_mixer carries: no libogg/libvorbis to build.
cmake_dep libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF
cmake_dep libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DFREETYPE_INCLUDE_DIRS="$web_prefix/include/freetype2" -DFREETYPE_LIBRARY="$web_prefix/lib/libfreetype.a"
cmake_dep box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
cmake_dep fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_dep spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF \
  -DSPDLOG_BUILD_BENCH=OFF -DSPDLOG_BUILD_SHARED=OFF

# Header-only libraries: the Debian packages' own headers (the whole /usr/include
# would bring the machine's C library along).
for h in nlohmann CLI stb; do
  if [ ! -d "$web_prefix/include/$h" ]; then
    if [ ! -d "/usr/include/$h" ]; then
      echo "/usr/include/$h is missing: run scripts/install-deps.sh" >&2
      exit 1
    fi
    cp -r "/usr/include/$h" "$web_prefix/include/$h"
  fi
done
# Their CMake files find the headers beside themselves, so they move along.
for c in nlohmann_json CLI11; do
  if [ ! -d "$web_prefix/share/cmake/$c" ]; then
    mkdir -p "$web_prefix/share/cmake"
    cp -r "/usr/share/cmake/$c" "$web_prefix/share/cmake/$c"
  fi
done
echo "web dependencies are in $web_prefix"
