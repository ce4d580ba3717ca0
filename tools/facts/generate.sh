#!/bin/sh
# Regenerates the data game's facts files and their pictures in data/:
# AFRIKA.FAK, AMERIKA.FAK, ASIEN.FAK, EUROPA.FAK, FL_*.PCX, E*.PCX, C*.PCX.
#   tools/facts/generate.sh [PCXCONV]
# Needs node and npm, and Debian's librsvg2-bin (rsvg-convert), netpbm
# (pngtopnm). PCXCONV is the project's pcxconv tool; without
# it, the target pcxconv is built first in build/facts-tools.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pcxconv=${1:-}
if [ -n "$pcxconv" ]; then
  pcxconv=$(cd "$(dirname "$pcxconv")" && pwd)/$(basename "$pcxconv")
else
  cmake -S "$root" -B "$root/build/facts-tools" -DCMAKE_BUILD_TYPE=Release -DVELTA_TESTS=OFF -DVELTA_BENCH=OFF >/dev/null
  cmake --build "$root/build/facts-tools" --target pcxconv >/dev/null
  pcxconv="$root/build/facts-tools/tools/pcxconv/pcxconv"
fi
cd "$here"
npm ci --no-audit --no-fund --silent
[ -x "$pcxconv" ] || { echo "generate.sh: no pcxconv at $pcxconv" >&2; exit 1; }
rm -f "$root"/data/FL_*.PCX
node generate.js "$root/data" "$pcxconv"
