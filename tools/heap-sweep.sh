#!/usr/bin/env bash
# Runs two scripted sessions at heaps from 1 KB to 2 MB (1 KB steps to
# 64 KB, then 32 KB steps): the image game at once after the title, on a map
# set in its easy, hard and training modes; and a whole session (the quit
# question, a three-player data game, the image game in its three modes
# again, the quit question). Every run must end normally or with an
# out-of-memory message (the fatal memory text, or run-time error 203, heap
# overflow), never with a sanitizer report, a graphics or window error (the
# library's Swedish "Fel N" message: a lack of memory the program should
# have answered itself), another run-time error or a temporary file left
# behind. Prints one line a run whose outcome differs from the one before,
# and a summary; exits non-zero when any run failed.
#
#   tools/heap-sweep.sh [PROGRAM]
# Default program: build/asan/game/velta (./check builds it).
set -uo pipefail
cd "$(dirname "$0")/.."

program=${1:-build/asan/game/velta}
[ -x "$program" ] || { echo "heap-sweep: $program not found (run ./check first)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r data "$work/data"

# Keys with a pause after each, so that none is typed ahead of its screen.
keys() { for key in "$@"; do printf 'key %s\nwait 100\n' "$key"; done; }

# From the main menu with the image game marked: a map set in each mode,
# and back to the menu.
image_game() {
  keys Enter                                                     # the image game
  for mode in 0 1 2; do                                          # easy, hard, training
    keys Enter Enter                                             # Asia, its first task
    for ((i = 0; i < mode; i++)); do keys Right; done
    keys Enter                                                   # the mode
    if [ "$mode" -lt 2 ]; then
      keys Esc Enter                                             # leave at once: yes
    else
      keys Enter Esc Esc                                         # show a country, leave
    fi
  done
  keys Esc                                                       # back to the menu
}

{
  printf 'key Enter\n'                                           # the title
  image_game
  printf 'key Esc\nkey j\n'                                      # the quit question, yes
} >"$work/image.txt"

{
  printf 'key Enter\nkey Esc\nkey n\n'                          # the title, the quit question, no
  printf 'key Down\nkey Enter\nkey Down\nkey Enter\n'            # the data game, "Страны Америки"
  printf 'key Right\nkey Right\nkey Enter\n'                     # three players
  for player in 1 2 3; do
    printf 'key Enter\nkey Enter\nkey Enter\n'                   # three facts
    for guess in 1 2 3 4 5; do printf 'key PgDn\nkey Enter\nkey Enter\nkey Enter\n'; done
    printf 'key Enter\n'
  done
  printf 'key Enter\nkey n\nkey Esc\n'                          # no more games, back to the menu
  printf 'key Up\n'                                              # the image game
  image_game
  printf 'key Esc\nkey j\n'                                      # the quit question, yes
} >"$work/session.txt"

# The outcome of one run of `program` on the script $1 at the heap $2.
run_outcome() {
  "$program" --headless --no-mouse --data-dir="$work/data" --heap="$2" --script="$1" \
    >"$work/out.txt" 2>"$work/err.txt"
  code=$?
  left=$(find "$work/data" -maxdepth 1 -iname '$vyr*.tmp' | wc -l)
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err.txt" || [ "$left" -ne 0 ]; then
    echo "FAILED: sanitizer report or $left temporary files left"
  elif grep -q 'Run-time error 203' "$work/out.txt"; then
    echo "out of memory: run-time error 203"
  elif grep -q 'Run-time error' "$work/out.txt"; then
    echo "FAILED: $(grep -m1 'Run-time error' "$work/out.txt")"
  elif grep -q 'Не хватает памяти' "$work/out.txt"; then
    echo "out of memory: the fatal memory message"
  elif grep -aq 'Fel [0-9]' "$work/out.txt"; then
    echo "FAILED: $(grep -a -m1 -o 'Fel [0-9].*' "$work/out.txt" | tr -d '\r' | iconv -f CP437 -t UTF-8)"
  elif [ "$code" -eq 0 ]; then
    echo "normal end"
  elif [ "$code" -eq 3 ]; then
    echo "normal end, but the script ran out first"
  else
    echo "FAILED: status $code"
  fi
  find "$work/data" -maxdepth 1 -iname '$vyr*.tmp' -delete
}

heaps="$(seq 1 64) $(seq 96 32 2048)"
failed=0 normal=0 memory=0
for session in image session; do
  last=""
  for heap in $heaps; do
    outcome=$(run_outcome "$work/$session.txt" "$heap")
    case "$outcome" in
      FAILED*) failed=$((failed + 1)) ;;
      out*) memory=$((memory + 1)) ;;
      *) normal=$((normal + 1)) ;;
    esac
    if [ "$outcome" != "$last" ]; then
      echo "$session, heap ${heap} KB: $outcome"
      last=$outcome
    fi
  done
done
echo "heap sweep: $normal normal ends, $memory out-of-memory ends, $failed failed"
[ "$failed" -eq 0 ]
