#!/usr/bin/env bash
# Runs the window benchmark of two builds side by side, interleaved, under one Xvfb on
# Mesa's llvmpipe, and prints each figure of both with their ratio (new / base).
#
#   BASE=/tmp/base/build/release NEW=build/release bash bench/window_bench.sh
#
# Knobs: PAIRS=3 rounds (the order turns round every other round), NS="200 2000 10000"
# sprite counts, SCENES (default: the build list), PARTS="sprites scenes drag switch paced"
# (paced: every scene and the switch as the game's own loop runs them, with its pacing
# and its rest), SWITCHES=100,
# WORK=/tmp/boo-window-bench for the workload, logs and results.jsonl.
set -euo pipefail
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BASE=${BASE:?set BASE to the other build folder} NEW=${NEW:?set NEW to this build folder}
PAIRS=${PAIRS:-3}
NS=${NS:-"200 2000 10000"}
PARTS=${PARTS:-"sprites scenes drag switch paced"}
SWITCHES=${SWITCHES:-100}
WORK=${WORK:-/tmp/boo-window-bench}
SCENES=${SCENES:-$(python3 -c "import json;print(' '.join(json.load(open('$HERE/../scenes/build.json'))['scenes']))")}
ROOMS=${ROOMS:-"HallScene ToyandKitchenScene WashroomScene PlayGroundScene HouseOutDoor"}
SWITCH=${SWITCH:-"HallScene,ToyandKitchenScene"}
mkdir -p "$WORK"
OUT=$WORK/results.jsonl
: >"$OUT"

if [ "${1:-}" != --inner ]; then
  python3 "$HERE/make_sprite_scene.py" "$WORK/game" $NS
  export BASE NEW PAIRS NS PARTS WORK SCENES ROOMS SWITCH SWITCHES
  xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" --inner
  python3 "$HERE/window_bench_table.py" "$OUT" "$BASE" "$NEW"
  exit 0
fi

# The display has no vertical blank to wait for; frames run as fast as they can.
export SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
run() {  # run LABEL BUILD ARGS...
  local label=$1 build=$2; shift 2
  local line
  # The result is the last line (a build may print a log line before it).
  line=$("$build/bench/window_bench" "$@" 2>>"$WORK/stderr.log" | tail -n 1) || { echo "failed: $label $*" >&2; return 0; }
  printf '{"build": "%s", "case": "%s", "result": %s}\n' "$build" "$label" "$line" >>"$OUT"
}
pair() {  # pair ROUND LABEL ARGS...
  local r=$1 label=$2; shift 2
  if [ $((r % 2)) = 1 ]; then run "$label" "$BASE" "$@"; run "$label" "$NEW" "$@"
  else run "$label" "$NEW" "$@"; run "$label" "$BASE" "$@"; fi
}
G=(--scenes "$WORK/game/scenes" --assets "$WORK/game/assets")
for r in $(seq 1 "$PAIRS"); do
  echo "round $r/$PAIRS; load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
  if [[ " $PARTS " == *" sprites "* ]]; then
    for n in $NS; do
      if [ "$n" -ge 10000 ]; then f=(--warmup 20 --frames 100); else f=(--warmup 60 --frames 300); fi
      pair "$r" "sprites$n" "${G[@]}" --scene "BenchSprites$n" "${f[@]}"
    done
  fi
  if [[ " $PARTS " == *" scenes "* ]]; then
    for s in $SCENES; do pair "$r" "scene:$s" --scene "$s" --warmup 30 --frames 120; done
  fi
  if [[ " $PARTS " == *" drag "* ]]; then
    for s in $ROOMS; do pair "$r" "drag:$s" --scene "$s" --warmup 30 --frames 120 --drag; done
  fi
  if [[ " $PARTS " == *" switch "* ]]; then
    pair "$r" "switch:$SWITCH" --switch "$SWITCH" --switches "$SWITCHES" --switch-every 4
  fi
  if [[ " $PARTS " == *" paced "* ]]; then
    for s in $SCENES; do pair "$r" "paced:$s" --scene "$s" --warmup 60 --frames 240 --paced; done
    for s in $ROOMS; do pair "$r" "paced-drag:$s" --scene "$s" --warmup 30 --frames 120 --drag --paced; done
    pair "$r" "paced-switch:$SWITCH" --switch "$SWITCH" --switches 20 --switch-every 30 --paced
  fi
done
