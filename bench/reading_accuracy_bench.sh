#!/usr/bin/env bash
# Runs the reading accuracy benchmark (bench/reading_accuracy_bench.cpp) on
# the native release build: generated sheets with every degradation, read as
# the run reads pages; prints the share of boxes read wrongly, the sheets
# refused for missing marks and their targets.
# Usage: bench/reading_accuracy_bench.sh [sheets] [jobs] [after] [scaled|touching|grid]
#   (default 10000, 2, 0): the sheets of seeds after + 1 to after + sheets, a
#   tenth as many scaled, outline, scan area and touching boxes pages and a
#   fiftieth as many blank pages; with "scaled", only the scaled, outline,
#   scan area and touching boxes pages; with "touching", only pages of
#   touching boxes (as many as sheets); with "grid", only pages of the page
#   grid, after to after +
#   sheets (sheets 0: the whole grid, 133,956 pages).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sheets=${1:-10000}
jobs=${2:-2}
bench_root=${BENCH_ROOT:-$root/build/bench}
bash "$root/bench/build.sh" native
"$bench_root/native/bin/reading_accuracy_bench" "$sheets" "$jobs" "${@:3}"
