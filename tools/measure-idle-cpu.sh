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

display=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || { echo "measure-idle-cpu: no free X display" >&2; exit 1; }

xvfb_pid=
program_pid=
stop() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  stop "$program_pid"
  stop "$xvfb_pid"
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "measure-idle-cpu: Xvfb did not start" >&2; exit 1; }

DISPLAY=":$display" SDL_VIDEODRIVER=x11 "$@" >/dev/null &
program_pid=$!

# utime + stime of the process, in clock ticks (fields 14 and 15 of
# /proc/PID/stat, counted after the parenthesised command name).
cpu_ticks() {
  local stat
  stat=$(cat "/proc/$program_pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}

sleep "$settle"
start=$(cpu_ticks) || { echo "measure-idle-cpu: $1 ended before the measurement" >&2; exit 1; }
sleep "$span"
end=$(cpu_ticks) || { echo "measure-idle-cpu: $1 ended during the measurement" >&2; exit 1; }
hz=$(getconf CLK_TCK)
awk -v d=$((end - start)) -v hz="$hz" -v s="$span" 'BEGIN { printf "idle CPU: %.2f %% of a core\n", 100 * d / hz / s }'
