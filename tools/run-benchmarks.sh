#!/usr/bin/env bash
# Builds the release preset with the benchmarks and prints their figures.
# Arguments go to the benchmark program (e.g. --benchmark_filter=Fill).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release -DVELTA_BENCH=ON >/dev/null
cmake --build --preset release --target velta_bench -j"$(nproc)" || {
  echo "run-benchmarks: velta_bench could not be built (Google Benchmark: package libbenchmark-dev)" >&2
  exit 1
}
exec build/release/bench/velta_bench "$@"
