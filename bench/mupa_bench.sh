#!/usr/bin/env bash
# MUPA32's recognition benchmarks on the release build: the builder trains
# the digit, capital and katakana dictionaries from the handwriting fonts,
# pen drawings and MNIST samples 0..599 of each digit, and writes 10,000
# held-out digits, capitals and katakana, MNIST samples 600..699 of each
# digit and those from 700 on (one command: mupa_dictbuilder); the pattern
# classifier reads them natively and under Wine, and so does the whole
# pipeline through the recognition exports (single characters, fields,
# lines); segmentation cuts rendered lines into boxes. The dictionaries are pattern-only, as they
# ship; then all three are trained once more with their structure sections
# on (--structural 1 --check-names 1: models named after the class-check
# rows) and every type is read in recognition mode 3 under Wine, against
# the speed target of single characters.
# Usage: bench/mupa_bench.sh [lines]   (segmentation lines per type, default 300)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=${BENCH_ROOT:-$root/build/bench}
bash "$root/bench/build.sh" native win
export BUILD_WIN="$bench_root/win"
bash "$root/tools/prepare-runtime.sh" >/dev/null

bin="$BUILD_WIN/bin"
work="$bin/mupa_bench_work"  # beside the Windows program: Wine reads it by a relative path
rm -rf "$work"
mkdir -p "$work"
echo "== builder"
bash "$root/tools/fetch-mnist.sh" "$bench_root/host-tools/mnist"
"$bench_root/native/bin/mupa_dictbuilder" "$work" --mnist "$bench_root/host-tools/mnist" \
  --test-samples 10000 --final-mnist 1
echo "== pattern classifier, native"
"$bench_root/native/bin/classifier_bench" "$work"
echo "== pattern classifier, under Wine"
(cd "$bin" && bash "$root/tools/wine-exec.sh" ./classifier_bench.exe mupa_bench_work)
echo "== recognition through the exports, native"
"$bench_root/native/bin/recognition_bench" "$work"
echo "== recognition through the exports, under Wine"
(cd "$bin" && bash "$root/tools/wine-exec.sh" ./recognition_bench.exe mupa_bench_work)
echo "== single characters with the structural stage on, native"
structural="$bin/mupa_structural_work"  # beside the Windows program, as above
rm -rf "$structural" && mkdir -p "$structural"
"$bench_root/native/bin/mupa_dictbuilder" "$structural" --mnist "$bench_root/host-tools/mnist" \
  --structural 1 --check-names 1 | grep "stroke models"
cp "$work"/*_test.pack "$work"/digits_mnist_final.pack "$structural/"
"$bench_root/native/bin/recognition_bench" "$structural" >"$structural/figures.txt"
sed -n '/^capitals_test\|^recognition_bench:/q;p' "$structural/figures.txt"
echo "== single characters with the structural stage on (recognition mode 3), under Wine"
(cd "$bin" && bash "$root/tools/wine-exec.sh" ./recognition_bench.exe mupa_structural_work \
  2000 3) | grep "test (\|final (\|chars/s (target"
rm -rf "$structural"
echo "== segmentation"
"$bench_root/native/bin/segment_bench" "${1:-300}"
rm -rf "$work"
