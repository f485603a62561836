#!/usr/bin/env bash
# The web build's figures beside the native window's, in one run on this machine:
#   bytes a first visit transfers (gzip): code (wasm, js, html) and assets (packs)
#   navigation to the first drawn menu frame in headless Chromium (median of RUNS)
#   the garden's frames with a finger dragging the shovel: Chromium (SwiftShader's
#   WebGL 2) and the native window under Xvfb on Mesa's llvmpipe (bench/window_bench).
#   In Chromium the GPU draws in its own process: "frame work" is the game's frame
#   alone, "with the GPU's drawing" waits for SwiftShader too (gl.finish) and is the
#   figure to set beside the native frame, whose llvmpipe draws in the frame.
#
#   bash bench/web_bench.sh            (NATIVE=build/release, else build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${RUNS:-5}
NATIVE=${NATIVE:-$( [ -x build/release/bench/window_bench ] && echo build/release || echo build/debug )}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

node bench/web_bench.js "$RUNS" > "$work/web.json"
# The window benchmark drags a prop round in circles too; its frames run unpaced.
SDL_RENDER_VSYNC=0 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1600x720x24" "$NATIVE/bench/window_bench" --scene HouseOutDoor --size 1600x720 \
  --drag --warmup 30 --frames 240 > "$work/native.json" 2>/dev/null

python3 - "$work/web.json" "$work/native.json" "$NATIVE" <<'PY'
import json, sys
web = json.load(open(sys.argv[1]))
native = json.loads(open(sys.argv[2]).read().strip().splitlines()[-1])
first = web["firstMenuFrameMs"]
g = web["garden"]
def mb(b): return f"{b / 1e6:.2f} MB"
print(f"first visit, gzip:   code {mb(web['codeGzip'])} (raw {mb(web['codeRaw'])}),"
      f" assets {mb(web['assetsGzip'])} (raw {mb(web['assetsRaw'])})")
print(f"first menu frame:    {first[len(first) // 2]:.0f} ms median of {len(first)}"
      f" (from {first[0]:.0f} to {first[-1]:.0f} ms)")
print(f"garden, Chromium:    frame work p50 {g['workP50Ms']:.2f} ms, p95 {g['workP95Ms']:.2f} ms;"
      f" frame interval p50 {g['intervalP50Ms']:.2f} ms, p95 {g['intervalP95Ms']:.2f} ms ({g['frames']} frames)")
print(f"garden, Chromium:    frame with the GPU's drawing (gl.finish) p50 {g['withGpuP50Ms']:.2f} ms,"
      f" p95 {g['withGpuP95Ms']:.2f} ms ({g['gpuFrames']} frames)")
print(f"garden, native:      frame p50 {native['frameMedianMs']:.2f} ms, p95 {native['frameP95Ms']:.2f} ms"
      f" ({sys.argv[3]}, llvmpipe under Xvfb)")
print(f"ratio web/native:    p50 {g['withGpuP50Ms'] / native['frameMedianMs']:.2f},"
      f" p95 {g['withGpuP95Ms'] / native['frameP95Ms']:.2f} (frames with the GPU's drawing)")
PY
