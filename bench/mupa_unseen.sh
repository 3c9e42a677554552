#!/usr/bin/env bash
# MUPA32 on hands it never saw, on the release build: for each family of
# faces, the builder trains the set's dictionary as the build ships it
# (for digits with MNIST samples 0..599) but without those faces
# (--unseen PART), and writes samples of those faces alone at the held-out
# seeds; recognition_bench reads them through the exports, one by one
# (then in fields and lines), natively on one core. Prints each family's
# single-character top-1 and the class it read worst.
# Usage: bench/mupa_unseen.sh [samples per family, default 2000] [parallel runs, default 2]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=${BENCH_ROOT:-$root/build/bench}
samples=${1:-2000}
jobs=${2:-2}
bash "$root/bench/build.sh" native
bin="$bench_root/native/bin"
mnist="$bench_root/host-tools/mnist"
bash "$root/tools/fetch-mnist.sh" "$mnist"
# The families by a part of their file names: digits and capitals are
# written by Latin handwriting faces and Klee One, katakana by the Japanese
# handwriting and brush faces.
runs=()
for face in Klee BecauseWe Humor Comic reip Kristi; do
  runs+=("digits:$face" "capitals:$face")
done
for face in Klee komatuna Konatu ouzan Yusei aoyagi; do
  runs+=("katakana:$face")
done

one() {  # set:face
  local set_name=${1%%:*} face=${1#*:}
  local dir="$bench_root/unseen_${set_name}_$face"
  rm -rf "$dir" && mkdir -p "$dir"
  "$bin/mupa_dictbuilder" "$dir" --mnist "$mnist" --set "$set_name" --unseen "$face" \
    --test-samples "$samples" >"$dir/builder.log"
  "$bin/recognition_bench" "$dir" >"$dir/figures.txt" 2>&1
  {
    echo "== $set_name of the faces named *$face*, left out of training"
    sed -n "/^${set_name}_test (/,/worst/p" "$dir/figures.txt" | grep "one character\|worst"
  } >"$dir/summary.txt"
}
export -f one
export bin mnist samples bench_root
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'one "$1"' _ {}
for run in "${runs[@]}"; do
  dir="$bench_root/unseen_${run%%:*}_${run#*:}"
  cat "$dir/summary.txt"
  rm -rf "$dir"
done
