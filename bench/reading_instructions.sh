#!/usr/bin/env bash
# Counts the instructions the reader spends on a sheet (ReadPageInMemory:
# speck erasure, mark search, turning, compensation, every field) with
# callgrind on the release build of the reading accuracy benchmark: the
# benchmark sheet (three marks, drop-out, boxes 1 mm apart) and the
# designer's defaults (two marks, outlined, touching boxes), seeds 1 to
# `sheets`, each at the resolution its seed gives ("seeds": 200, 300 and
# 400 dpi in turn, as the accuracy benchmark reads them) or all at one
# resolution; prints for each the instructions a sheet, the target (what
# c8d9607 spent, before the outline rules) and the ratio. The generator
# runs uninstrumented (--instr-atstart=no; the benchmark instruments each
# page's reading alone), so a count takes a few minutes, not an hour.
# Usage: bench/reading_instructions.sh [sheets] [seeds|dpi ...]
#   (default 20, seeds 200 300 400)
#   SHEETDESK_BENCH_BINARY: another build's reading_accuracy_bench (default
#   the release build of this tree, built first).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sheets=${1:-20}
shift || true
resolutions=("$@")
[ ${#resolutions[@]} -gt 0 ] || resolutions=(seeds 200 300 400)
bench=${SHEETDESK_BENCH_BINARY:-}
if [ -z "$bench" ]; then
  bash "$root/bench/build.sh" native
  bench=${BENCH_ROOT:-$root/build/bench}/native/bin/reading_accuracy_bench
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The targets, instructions a sheet in millions, by kind and resolution:
# what c8d9607 spent, at the seeds' resolutions and at 200 dpi on the pages
# its own generator drew (issue 104), at 300 and 400 dpi on this tree's
# (bench/reading_instructions_of.sh).
declare -A target=([0,seeds]=874.6 [1,seeds]=398.0 [0,200]=342.1 [1,200]=168.7
                   [0,300]=776.6 [1,300]=386.4 [0,400]=1305.7 [1,400]=540.6)
kinds=("the benchmark sheet" "the designer's defaults")

# Each resolution in a run of its own, side by side; each run reads each
# kind of sheet in a process of its own, one after the other (one
# callgrind file each, written as it ends: the benchmark sheet's first).
for dpi in "${resolutions[@]}"; do
  mkdir -p "$work/$dpi"
  valgrind --tool=callgrind --instr-atstart=no --toggle-collect='*ReadPageInMemory*' \
    --callgrind-out-file="$work/$dpi/callgrind.%p" \
    "$bench" "$sheets" 1 0 sheets "${dpi/seeds/0}" >"$work/$dpi/log" 2>&1 &
done
wait

status=0
for dpi in "${resolutions[@]}"; do
  if ! grep -q "verdict:" "$work/$dpi/log"; then
    echo "the run at $dpi failed:" >&2
    tail -n 20 "$work/$dpi/log" >&2
    status=1
    continue
  fi
  at=$([ "$dpi" = seeds ] && echo "the seeds' resolutions" || echo "$dpi dpi")
  # The children's files in the order they were written (process numbers
  # may wrap round), the parent's (which reads nothing) left out.
  mapfile -t counts < <(for f in $(ls -tr "$work/$dpi"/callgrind.*); do
    awk '/^totals:/ { print $2; exit }' "$f"
  done | awk '$1 > 0')
  if [ ${#counts[@]} -ne 2 ]; then
    echo "at $at: ${#counts[@]} counted processes, not 2" >&2
    status=1
    continue
  fi
  for k in 0 1; do
    awk -v kind="${kinds[$k]}" -v at="$at" -v n="$sheets" -v count="${counts[$k]}" \
        -v goal="${target[$k,$dpi]:-}" 'BEGIN {
      m = count / n / 1e6
      if (goal == "") {
        printf "instructions a sheet, %s, %s (seeds 1-%d): %.1f M, no target\n", kind, at, n, m
      } else {
        printf "instructions a sheet, %s, %s (seeds 1-%d): %.1f M, target at most %.1f M, ratio %.2f (%s)\n",
               kind, at, n, m, goal, m / goal, m <= goal ? "met" : "not met"
      }
    }'
  done
  grep "read wrongly" "$work/$dpi/log" | sed "s/^/  at $at: /"
done
exit $status
