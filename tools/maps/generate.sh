#!/bin/sh
#   tools/maps/generate.sh [PCXCONV]
# Regenerates the image game's map sets, pointer pictures and the rasters the
# tests compare with: builds pcxconv (unless its path is given), installs the
# pinned node packages when they are missing or older than the lock file,
# and runs the generator.
# Contact sheets to look at go to tools/maps/out/.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pcxconv=$1
if [ -z "$pcxconv" ]; then
  build=$root/build/maps-tools
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELTA_TESTS=OFF -DVELTA_BENCH=OFF >/dev/null
  cmake --build "$build" --target pcxconv -j4 >/dev/null
  pcxconv=$build/tools/pcxconv/pcxconv
fi
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
exec node "$here/generate.mjs" --pcxconv "$pcxconv"
