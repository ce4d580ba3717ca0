#!/usr/bin/env bash
# Runs a whole scripted session (the quit question, a three-player data
# game, the image game's first steps, the quit question again) at heaps from
# 1 KB to 2 MB: 1 KB steps to 64 KB, then 32 KB steps. Every run must end
# normally or with an out-of-memory message (the fatal memory text, a
# graphics error for lack of memory, or run-time error 203, heap overflow),
# never with a sanitizer report, another
# run-time error or a temporary file left behind. Prints one line a run
# whose outcome differs from the one before, and a summary; exits non-zero
# when any run failed.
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
  printf 'key Up\nkey Enter\nwait 100\nkey Esc\nkey Esc\n'     # the image game
  printf 'key Esc\nkey j\n'                                      # the quit question, yes
} >"$work/script.txt"

heaps="$(seq 1 64) $(seq 96 32 2048)"
failed=0 normal=0 memory=0 last=""
for heap in $heaps; do
  "$program" --headless --no-mouse --data-dir="$work/data" --heap="$heap" --script="$work/script.txt" \
    >"$work/out.txt" 2>"$work/err.txt"
  code=$?
  left=$(find "$work/data" -maxdepth 1 -iname '$vyr*.tmp' | wc -l)
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err.txt" || [ "$left" -ne 0 ]; then
    outcome="FAILED: sanitizer report or $left temporary files left"
  elif grep -q 'Run-time error 203' "$work/out.txt"; then
    outcome="out of memory: run-time error 203"
  elif grep -q 'Run-time error' "$work/out.txt"; then
    outcome="FAILED: $(grep -m1 'Run-time error' "$work/out.txt")"
  elif grep -q 'Не хватает памяти' "$work/out.txt"; then
    outcome="out of memory: the fatal memory message"
  elif grep -q 'minne saknas' "$work/out.txt"; then
    outcome="out of memory: $(grep -m1 'minne saknas' "$work/out.txt")"
  elif [ "$code" -eq 0 ]; then
    outcome="normal end"
  elif [ "$code" -eq 3 ]; then
    outcome="normal end, but the script ran out first"
  else
    outcome="FAILED: status $code"
  fi
  case "$outcome" in
    FAILED*) failed=$((failed + 1)) ;;
    out*) memory=$((memory + 1)) ;;
    *) normal=$((normal + 1)) ;;
  esac
  if [ "$outcome" != "$last" ]; then
    echo "heap ${heap} KB: status $code, $outcome"
    last=$outcome
  fi
done
echo "heap sweep: $normal normal ends, $memory out-of-memory ends, $failed failed"
[ "$failed" -eq 0 ]
