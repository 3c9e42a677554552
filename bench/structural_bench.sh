#!/usr/bin/env bash
# MUPA32's structural stage on digits, on the release build: the builder
# trains a digit dictionary with its structure section on, its derived stroke
# models of the thinned family alone named after the class-check rows that
# read their training writings best (--structural 1 --check-names 1
# --polygon-models 0), writes its training writings as a pack, held-out
# digits (other fonts and seeds than training) and MNIST samples 600..699;
# three more runs write validation digits (the training fonts at other
# seeds). arbitration_rows measures recognition mode 3's rows on the
# training and validation digits (what the tables in
# ocrlib/frame/arbitration_tables.cpp hold) and compares each branch of the
# digit decision by structure with the pattern classifier; class_check_reach
# prints top-1 of the held-out digits in modes 1, 2 and 3 with the
# structural stage and pattern-only, against the targets, and the
# class-check routines the validation digits reach, with what each
# confirmed and rejected.
# Usage: bench/structural_bench.sh [held-out and validation samples, default 2000]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench_root=${BENCH_ROOT:-$root/build/bench}
samples=${1:-2000}
bash "$root/bench/build.sh" native
bin="$bench_root/native/bin"
held="$bench_root/structural_held" valid="$bench_root/structural_validation"
rm -rf "$held" "$valid"
mkdir -p "$held" "$valid"
bash "$root/tools/fetch-mnist.sh" "$bench_root/host-tools/mnist"
echo "== builder"
"$bin/mupa_dictbuilder" "$held" --mnist "$bench_root/host-tools/mnist" --set digits \
  --structural 1 --check-names 1 --polygon-models 0 --kept-odds 3 --training-pack 1 --test-samples "$samples"
packs=digits_training
for seed in 5000 6000 7000; do
  mkdir -p "$valid/$seed"
  "$bin/mupa_dictbuilder" "$valid/$seed" --set digits --stroke-models 0 \
    --test-samples "$((samples * 2))" --test-seed "$seed" >/dev/null
  mv "$valid/$seed/digits_test.pack" "$valid/validation_$seed.pack"
  packs="$packs,validation_$seed"
  rm -rf "${valid:?}/$seed"
done
cp "$held/digits.dic" "$held/digits_training.pack" "$valid/"
echo "== arbitration rows measured on the training and validation digits"
"$bin/arbitration_rows" "$valid" digits "$packs"
echo "== the structural stage and the class checks"
cp "$valid/validation_5000.pack" "$valid/digits_test.pack"
"$bin/class_check_reach" "$held" "$valid"
rm -rf "$held" "$valid"
