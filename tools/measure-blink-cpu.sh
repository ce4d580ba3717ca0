#!/usr/bin/env bash
# Measures how much CPU the game uses while an arrow blinks on the map in a
# real window: starts Xvfb on a free display and the game on it, types its
# way with xdotool to the training on Asia and the look at Азербайджан (a
# country with the arrow), lets it settle for 2 s and counts the game's CPU
# time over 10 s. Screen dumps of the window over half a second, before and after, show
# that it blinks.
#   tools/measure-blink-cpu.sh [PROGRAM]
# Default program: build/release/game/velta.
set -euo pipefail
cd "$(dirname "$0")/.."

settle=2
span=10
program=${1:-build/release/game/velta}
[ -x "$program" ] || { echo "measure-blink-cpu: $program not found (cmake --preset release && cmake --build --preset release)" >&2; exit 1; }
for tool in Xvfb xdotool xwd; do
  command -v "$tool" >/dev/null || { echo "measure-blink-cpu: $tool is needed (packages xvfb, xdotool, x11-apps)" >&2; exit 1; }
done

display=
for n in $(seq 90 199); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    display=$n
    break
  fi
done
[ -n "$display" ] || { echo "measure-blink-cpu: no free X display" >&2; exit 1; }

xvfb_pid=
program_pid=
dumps=$(mktemp -d)
stop() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}
cleanup() {
  stop "$program_pid"
  stop "$xvfb_pid"
  rm -rf "$dumps"
}
trap cleanup EXIT

Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$display" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$display" ] || { echo "measure-blink-cpu: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

# The X pointer stays outside the window; the game's pointer stays where the
# mouse driver put it, in the middle of the screen.
xdotool mousemove 5 5
SDL_VIDEODRIVER=x11 "$program" EGA --data-dir=data --trace="$dumps/trace" >/dev/null &
program_pid=$!
window=$(xdotool search --sync --pid "$program_pid" | head -n 1)

# Keys typed into the focused window (events sent to a window directly are
# not always taken), with a pause between them, as a person types.
press() {
  xdotool windowfocus --sync "$window"
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.4
  done
}
# Title, the image game, Азия (PgUp: the list's first line, whatever lies
# under the pointer), all its countries, the training (with a mouse a key
# shows the menu's marker first), Азербайджан.
press Return Return Prior Return Return Right Right Return Return

cpu_ticks() {
  local stat
  stat=$(cat "/proc/$program_pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  set -- $stat
  echo $(( ${12} + ${13} ))
}

sleep "$settle"
# Whether the window changes within half a second.
blinks() {
  for i in 1 2 3 4 5 6 7 8; do
    xwd -id "$window" -silent | md5sum
    sleep 0.07
  done >"$dumps/sums"
  [ "$(sort -u "$dumps/sums" | wc -l)" -ge 2 ]
}
nothing_blinks() {
  echo "measure-blink-cpu: the window did not change within 0.5 s: nothing blinks; the last texts:" >&2
  grep -o '"s":"[^"]*"' "$dumps/trace" | tail -n 5 >&2
  exit 1
}
blinks || nothing_blinks
start=$(cpu_ticks) || { echo "measure-blink-cpu: the game ended before the measurement" >&2; exit 1; }
sleep "$span"
end=$(cpu_ticks) || { echo "measure-blink-cpu: the game ended during the measurement" >&2; exit 1; }
blinks || nothing_blinks
hz=$(getconf CLK_TCK)
awk -v d=$((end - start)) -v hz="$hz" -v s="$span" 'BEGIN { printf "blinking CPU: %.2f %% of a core\n", 100 * d / hz / s }'
