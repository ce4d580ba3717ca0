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

. tools/xdisplay.sh
xvfb_pid=
program_pid=
dumps=$(mktemp -d)
cleanup() {
  stop_process "$program_pid"
  stop_process "$xvfb_pid"
  rm -rf "$dumps"
}
trap cleanup EXIT
start_private_xvfb measure-blink-cpu

# The X pointer stays outside the window; the game's pointer stands at the
# edge of its screen nearest to it.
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
# Title; the image game, Азия, all its countries (PgUp puts each list's
# marker on its first line: with a mouse a list shows no marker until a key
# or the pointer comes); the training; Азербайджан.
press Return Prior Return Prior Return Prior Return Right Right Return Prior Return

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
start=$(cpu_ticks "$program_pid") || { echo "measure-blink-cpu: the game ended before the measurement" >&2; exit 1; }
switches_before=$(context_switches "$program_pid")
sleep "$span"
end=$(cpu_ticks "$program_pid") || { echo "measure-blink-cpu: the game ended during the measurement" >&2; exit 1; }
switches_after=$(context_switches "$program_pid")
blinks || nothing_blinks
hz=$(getconf CLK_TCK)
awk -v d=$((end - start)) -v hz="$hz" -v s="$span" 'BEGIN { printf "blinking CPU: %.2f %% of a core\n", 100 * d / hz / s }'
awk -v n=$((switches_after - switches_before)) -v s="$span" 'BEGIN { printf "wake-ups while blinking: %.1f a second (a blink changes the arrow 5 times a second)\n", n / s }'
