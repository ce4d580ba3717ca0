#!/usr/bin/env bash
# Two builds of velta started without a window, alternating: `--version`,
# and `--headless` with a script that quits at once. Prints the median and
# range of the whole process's time, in ms, for each.
#   tools/bench/compare-headless.sh BEFORE AFTER [RUNS]    (default 60 runs)
set -euo pipefail
cd "$(dirname "$0")/../.."
[ $# -ge 2 ] || { echo "usage: tools/bench/compare-headless.sh BEFORE AFTER [RUNS]" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'key Enter\nkey Esc\nkey j\n' >"$work/quit.txt"
python3 - "$(realpath "$1")" "$(realpath "$2")" "${3:-60}" "$work/quit.txt" <<'PY'
import statistics, subprocess, sys, time
before, after, runs, script = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
print(f"{runs} runs each, median [range] in ms          before                 after   ratio")
for name, args in (("--version", ["--version"]), ("--headless, quitting", ["--headless", "--script=" + script])):
    times = {before: [], after: []}
    for _ in range(runs):
        for program in (before, after):
            t = time.perf_counter()
            subprocess.run([program] + args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            times[program].append((time.perf_counter() - t) * 1000)
    cell = lambda v: f"{statistics.median(v):7.2f} [{min(v):.2f}–{max(v):.2f}]"
    print(f"{name:<30} {cell(times[before]):>22} {cell(times[after]):>22}   "
          f"{statistics.median(times[after]) / statistics.median(times[before]):.2f}")
PY
