#!/usr/bin/env bash
# Measures how much CPU a program uses while it waits for input in a real
# window: starts Xvfb on a free display, starts the program on it, lets it
# settle for 2 s and counts its CPU time over 10 s.
#   tools/measure-idle-cpu.sh [PROGRAM [ARGS…]]
# Default program: build/release/tools/testcard (draws a test card and waits
# for a key).
set -euo pipefail
cd "$(dirname "$0")/.."

settle=2
span=10
if [ $# -eq 0 ]; then
  set -- build/release/tools/testcard
fi
if [ ! -x "$1" ] && ! command -v "$1" >/dev/null; then
  echo "measure-idle-cpu: $1 not found (build it first: cmake --preset release && cmake --build --preset release)" >&2
  exit 1
fi
command -v Xvfb >/dev/null || { echo "measure-idle-cpu: Xvfb is needed (package xvfb)" >&2; exit 1; }

. tools/xdisplay.sh
xvfb_pid=
program_pid=
cleanup() {
  stop_process "$program_pid"
  stop_process "$xvfb_pid"
}
trap cleanup EXIT
start_private_xvfb measure-idle-cpu

SDL_VIDEODRIVER=x11 "$@" >/dev/null &
program_pid=$!

sleep "$settle"
start=$(cpu_ticks "$program_pid") || { echo "measure-idle-cpu: $1 ended before the measurement" >&2; exit 1; }
sleep "$span"
end=$(cpu_ticks "$program_pid") || { echo "measure-idle-cpu: $1 ended during the measurement" >&2; exit 1; }
hz=$(getconf CLK_TCK)
awk -v d=$((end - start)) -v hz="$hz" -v s="$span" 'BEGIN { printf "idle CPU: %.2f %% of a core\n", 100 * d / hz / s }'
