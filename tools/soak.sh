#!/usr/bin/env bash
# Soaks a program with random input: COMMANDS random keys, clicks, moves and
# short waits (default 100000) from SEED (default 1), headless, on a copy of
# the shipped data, at the default heap and at a heap small enough to swap
# window images to temporary files. The commands are given in runs of 500
# from the start of the program (random input soon finds the way out), in
# turn from the title, from the way into the data game and from the way
# into the image game. Each
# run must end within its time limit (SOAK_RUN_LIMIT seconds, default 60; a
# run still going then is ended by timeout(1) and counts as failed), without
# a sanitizer report, leave no temporary file, and end with the status its
# trace says. Prints one line for each heap and exits non-zero when any run
# failed.
#
#   tools/soak.sh [COMMANDS] [SEED] [PROGRAM]
# Default program: build/asan/game/velta (./check builds it).
set -uo pipefail
cd "$(dirname "$0")/.."

commands=${1:-100000}
seed=${2:-1}
program=${3:-build/asan/game/velta}
limit=${SOAK_RUN_LIMIT:-60}
[ -x "$program" ] || { echo "soak: $program not found (run ./check first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Keys of every kind the programs take; Esc is rare, "n" (no) frequent, and
# F10 (the way out), "j" and "д" (yes) and the window's close are left out,
# so that a run is not ended at once by the quit question.
awk -v n="$commands" -v seed="$seed" 'BEGIN {
  srand(seed)
  split("Enter Enter Tab ShiftTab Backspace Space Up Down Left Right PgUp PgDn Home End Ins Del n n n " \
        "F1 F2 F3 F4 F5 F6 F7 F8 F9 ShiftF1 AltF1 n a 1 2 3 4 5 z", keys, " ")
  nk = length(keys)
  for (i = 0; i < n; i++) {
    r = rand()
    if (r < 0.01) print "key Esc"
    else if (r < 0.55) printf "key %s\n", keys[int(rand() * nk) + 1]
    else if (r < 0.70) printf "move %d %d\n", int(rand() * 640), int(rand() * 350)
    else if (r < 0.85) print "click"
    else if (r < 0.93) printf "type %c\n", 97 + int(rand() * 26)
    else printf "wait %d\n", int(rand() * 200)
  }
}' > "$work/script.txt"

chunk=500
prefixes=("" "key Enter\nkey Down\nkey Enter\n" "key Enter\nkey Enter\n")
split -l "$chunk" -d -a 4 "$work/script.txt" "$work/part-"

status=0
for heap in default 11; do
  data="$work/data-$heap"
  cp -r data "$data"
  heapOption=()
  [ "$heap" = default ] || heapOption=(--heap="$heap")
  runs=0 failed=0 exhausted=0 timedOut=0 start=$(date +%s)
  for part in "$work"/part-*; do
    printf "%b" "${prefixes[$((runs % 3))]}" | cat - "$part" >"$work/run.txt"
    runs=$((runs + 1))
    rm -f "$work/trace.jsonl"
    # timeout(1) answers 124 when it had to end the run (137 when that took
    # SIGKILL), whatever status the run's own exit path gave.
    timeout --kill-after=10 "$limit" "$program" --headless --data-dir="$data" "${heapOption[@]}" \
      --script="$work/run.txt" --trace="$work/trace.jsonl" >"$work/out.txt" 2>"$work/err.txt"
    code=$?
    late=0
    if [ "$code" = 124 ] || [ "$code" = 137 ]; then
      late=1
      timedOut=$((timedOut + 1))
    fi
    [ "$code" = 3 ] && exhausted=$((exhausted + 1))
    traced=$(sed -n 's/.*"ev":"exit","code":\([0-9]*\)}.*/\1/p' "$work/trace.jsonl" 2>/dev/null | tail -n 1)
    left=$(find "$data" -maxdepth 1 -iname '$vyr*.tmp' | wc -l)
    reports=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err.txt")
    if [ "$late" -ne 0 ] || [ "$code" != "$traced" ] || [ "$left" -ne 0 ] || [ "$reports" -ne 0 ]; then
      failed=$((failed + 1))
      status=1
      why="status $code"
      [ "$late" -ne 0 ] && why="still running after ${limit}s"
      echo "soak: $(basename "$part") at heap $heap: $why, trace says ${traced:-nothing}," \
           "$left temporary files left, $reports sanitizer reports" >&2
      sed -n '1,20p' "$work/err.txt" >&2
      cp "$work/run.txt" "soak-failed-$heap-$(basename "$part").txt"
    fi
  done
  echo "soak heap=$heap: $commands commands from seed $seed in $runs runs ($exhausted used up their commands)," \
       "$failed failed ($timedOut past the time limit), $(( $(date +%s) - start ))s"
done
exit $status
