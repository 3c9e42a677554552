#!/usr/bin/env bash
# MUPA32's structural stage on digits and capitals, on the release build:
# the builder trains a digit and a capital dictionary whose derived stroke
# models are named after the class-check rows that read their training
# writings best, with their structure sections on (--structural 1
# --check-names 1), and writes held-out digits and capitals (other fonts and
# seeds than training) and MNIST samples 600..699; a second run writes
# validation digits and capitals (the training fonts at another seed).
# arbitration_rows measures recognition mode 3's rows on the validation
# characters of each type (what the tables in
# ocrlib/frame/arbitration_tables.cpp hold); class_check_reach prints top-1
# of the held-out characters in modes 1, 2 and 3 with the structural stage
# and pattern-only, against the targets, and the class-check routines the
# validation characters reach, with what each confirmed and rejected.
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
for set in digits capitals; do
  "$bin/mupa_dictbuilder" "$held" --mnist "$bench_root/host-tools/mnist" --set "$set" \
    --structural 1 --check-names 1 --test-samples "$samples"
  "$bin/mupa_dictbuilder" "$valid" --set "$set" --stroke-models 0 --test-samples "$samples" \
    --test-seed 5000 >/dev/null
  cp "$held/$set.dic" "$valid/$set.dic"
done
echo "== arbitration rows measured on the validation digits"
"$bin/arbitration_rows" "$valid"
echo "== arbitration rows measured on the validation capitals"
"$bin/arbitration_rows" "$valid" capitals capitals_test 2 26,31,70,15,45
echo "== the structural stage and the class checks"
"$bin/class_check_reach" "$held" "$valid"
rm -rf "$held" "$valid"

# Katakana: the same on a dictionary whose derived katakana models are named
# after the kana rows, then per hand the builder leaves out of training (its
# models and patterns alike), top-1 of that hand's characters with and
# without the structural stage. Mode 3's katakana rows
# (ocrlib/frame/arbitration_tables_kana.cpp) are measured on the validation
# katakana of the training faces, never on a left-out hand.
kana_held="$bench_root/structural_kana_held" kana_valid="$bench_root/structural_kana_validation"
rm -rf "$kana_held" "$kana_valid"
mkdir -p "$kana_held" "$kana_valid"
echo "== katakana builder"
start=$SECONDS
"$bin/mupa_dictbuilder" "$kana_held" --set katakana --structural 1 --check-names 1 \
  --test-samples "$samples"
echo "katakana dictionary with named stroke models built in $((SECONDS - start)) s"
# 40,000 validation katakana: the tables' rows were measured on these.
"$bin/mupa_dictbuilder" "$kana_valid" --set katakana --stroke-models 0 \
  --test-samples 40000 --test-seed 7000 >/dev/null
cp "$kana_held/katakana.dic" "$kana_valid/katakana.dic"
echo "== arbitration rows measured on the validation katakana"
"$bin/arbitration_rows" "$kana_valid" katakana katakana_test 8
echo "== the structural stage and the class checks on katakana"
"$bin/class_check_reach" "$kana_held" "$kana_valid"
for hand in Klee komatuna Konatu ouzan Yusei aoyagi; do
  echo "== katakana of the faces named *$hand*, left out of training"
  one="$bench_root/structural_kana_$hand"
  rm -rf "$one" && mkdir -p "$one"
  "$bin/mupa_dictbuilder" "$one" --set katakana --structural 1 --check-names 1 \
    --unseen "$hand" --test-samples "$samples" >/dev/null
  "$bin/class_check_reach" "$one"
  rm -rf "$one"
done
rm -rf "$kana_held" "$kana_valid"
