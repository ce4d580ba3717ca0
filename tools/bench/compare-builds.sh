#!/usr/bin/env bash
# Measures the start of two builds of a program side by side in one private
# Xvfb, alternating run by run, and prints for each the medians and ranges
# of launch → window mapped and launch → first frame (the title screen's
# blue seen through tools/bench/xprobe.c), and the ratio of the second to
# the first: a before and an after on the same machine at the same time.
#   tools/bench/compare-builds.sh BEFORE AFTER [RUNS]    (default 15 runs)
# e.g. keep a copy of build/release/game/velta, change, build, and compare.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 2 ] || { echo "usage: tools/bench/compare-builds.sh BEFORE AFTER [RUNS]" >&2; exit 1; }
before=$(realpath "$1")
after=$(realpath "$2")
runs=${3:-15}
out=build/release/tools/bench
mkdir -p "$out"
cc -O2 -std=c11 -o "$out/xprobe" tools/bench/xprobe.c -lX11 -lXtst

. tools/xdisplay.sh
start_measuring compare-builds
export HOME="$work"

one() {  # name, program
  local line
  line=$("$out/xprobe" launch 0000AA@640,480 "$2")
  program_pid=$(sed 's/.*pid=\([0-9]*\).*/\1/' <<<"$line")
  echo "$1 $(sed 's/.*window_ms=\([^ ]*\) frame_ms=\([^ ]*\).*/\1 \2/' <<<"$line")" >>"$work/results"
  sleep 0.3
  stop_process "$program_pid"
  program_pid=
}

one before "$before"
one after "$after"
: >"$work/results"
for i in $(seq "$runs"); do
  if [ $((i % 2)) -eq 1 ]; then one before "$before"; one after "$after"; else one after "$after"; one before "$before"; fi
done

stats() {  # name, field → "median min max"
  awk -v n="$1" -v f="$2" '$1 == n {print $f}' "$work/results" | sort -g |
    awk '{v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}'
}
printf '%-28s %22s %22s %8s\n' "$runs runs each, median [range]" before after ratio
for f in 2:window 3:"first frame"; do
  read -r bm bmin bmax <<<"$(stats before "${f%%:*}")"
  read -r am amin amax <<<"$(stats after "${f%%:*}")"
  printf '%-28s %22s %22s %8s\n' "launch → ${f#*:} (ms)" "$(printf '%.2f [%.2f–%.2f]' "$bm" "$bmin" "$bmax")" \
    "$(printf '%.2f [%.2f–%.2f]' "$am" "$amin" "$amax")" "$(awk -v a="$am" -v b="$bm" 'BEGIN {printf "%.2f", a / b}')"
done
