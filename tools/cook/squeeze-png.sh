#!/bin/sh
# Squeezes cooked pictures in place: pngquant's palette keeps our flat, soft art
# looking the same at a third of the bytes. A picture that would lose too much, or
# not get smaller, stays as it is.
#   squeeze-png.sh PNGQUANT FILE...
set -u
pngquant=$1
shift
for f in "$@"; do
  "$pngquant" --quality=70-95 --speed 3 --skip-if-larger --strip --force --output "$f" -- "$f"
  rc=$?
  # 98: below the quality floor; 99: not smaller. Both keep the original.
  if [ $rc -ne 0 ] && [ $rc -ne 98 ] && [ $rc -ne 99 ]; then
    echo "squeeze-png: pngquant failed on $f ($rc)" >&2
    exit $rc
  fi
done
