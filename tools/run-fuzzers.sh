#!/bin/sh
# Builds the libFuzzer targets with clang in build/fuzz (the fuzz preset)
# and runs all of them in parallel for SECONDS each (default 600). Findings land in
# build/fuzz/artifacts/<target>/; the exit status is non-zero when any target
# found one.
#
#   tools/run-fuzzers.sh [SECONDS]
set -eu

seconds=${1:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
seeds="$root/tests/fixtures/fuzz"
targets="pcx fon videomode mapset coordinates facts editor_facts script"

(cd "$root" && cmake --preset fuzz >/dev/null)
cmake --build "$build" --target $(for t in $targets; do printf "fuzz_%s " "$t"; done) -j6

pids=""
for target in $targets; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -dict="$seeds/$target.dict" -artifact_prefix="$artifacts/" \
    "$corpus" "$seeds/$target" >"$build/fuzz_$target.log" 2>&1 &
  pids="$pids $!"
done

status=0
for pid in $pids; do
  wait "$pid" || status=1
done

for target in $targets; do
  log="$build/fuzz_$target.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
  echo "fuzz_$target: $runs runs; $last"
  if ls "$build/artifacts/$target/"* >/dev/null 2>&1; then
    echo "  findings in $build/artifacts/$target/"
    status=1
  fi
done
exit $status
