#!/usr/bin/env bash
# Every fuzz target that tests/fuzz builds is run by tools/run-fuzzers.sh,
# with a folder of seeds and a dictionary in tests/fixtures/fuzz/.
#   check_targets.sh SOURCE_DIR
set -euo pipefail
root=$1
built=$(sed -n 's/^velta_fuzz_target(fuzz_\([a-z_]*\).*/\1/p' "$root/tests/fuzz/CMakeLists.txt")
run=$(sed -n 's/^targets="\(.*\)"$/\1/p' "$root/tools/run-fuzzers.sh")
[ -n "$built" ] || { echo "no fuzz targets found in tests/fuzz/CMakeLists.txt" >&2; exit 1; }
status=0
for target in $built; do
  seeds=$root/tests/fixtures/fuzz/$target
  grep -qw -- "$target" <<<"$run" || { echo "fuzz_$target: not run by tools/run-fuzzers.sh" >&2; status=1; }
  [ -n "$(ls -A "$seeds" 2>/dev/null)" ] || { echo "fuzz_$target: no seeds in $seeds" >&2; status=1; }
  [ -f "$seeds.dict" ] || { echo "fuzz_$target: no dictionary $seeds.dict" >&2; status=1; }
done
exit $status
