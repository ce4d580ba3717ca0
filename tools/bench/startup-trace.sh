#!/usr/bin/env bash
# Where a program's start-up in a window goes: runs it on a private Xvfb
# through `xprobe launch` with tools/bench/starttrace.c preloaded and prints,
# in milliseconds from the launch, its calls into SDL (start, duration), the
# files and libraries it opens, and xprobe's moments of the window mapped
# and the first frame seen (the title screen's blue). One warm-up run, then
# RUNS traced runs (default 1), each printed whole.
#   tools/bench/startup-trace.sh [RUNS [PROGRAM [ARGS...]]]
# Default program: build/release/game/velta (build the release preset first).
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-1}
shift || true
[ $# -gt 0 ] || set -- build/release/game/velta
out=build/release/tools/bench
mkdir -p "$out"
cc -O2 -std=c11 -o "$out/xprobe" tools/bench/xprobe.c -lX11 -lXtst
# shellcheck disable=SC2046  # the flags are words
cc -O2 -shared -fPIC $(pkg-config --cflags sdl2) -o "$out/starttrace.so" tools/bench/starttrace.c -ldl

. tools/xdisplay.sh
start_measuring startup-trace
export HOME="$work"

one() {
  local line
  line=$("$out/xprobe" launch 0000AA@640,480 \
    env STARTTRACE_FILE="$work/trace" LD_PRELOAD="$PWD/$out/starttrace.so" "$@")
  program_pid=$(sed 's/.*pid=\([0-9]*\).*/\1/' <<<"$line")
  sleep 0.5
  stop_process "$program_pid"
  program_pid=
  {
    cat "$work/trace"
    sed 's/.*window_ms=\([^ ]*\).*/\1/' <<<"$line" | awk '{printf "%8.2f        xprobe: the window is mapped\n", $1}'
    sed 's/.*frame_ms=\([^ ]*\).*/\1/' <<<"$line" | awk '{printf "%8.2f        xprobe: the first frame is seen\n", $1}'
  } | sort -g -s -k1,1
}

one "$@" >/dev/null
for i in $(seq "$runs"); do
  echo "startup-trace: run $i of $runs: $*"
  one "$@"
done
