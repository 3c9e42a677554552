#!/usr/bin/env bash
# MUPA32's structural stage on digits and capitals, on the release build:
# the builder trains the digit dictionary with its structure section on
# (--structural 1; its thinned stroke models, as the build ships them,
# named after the class-check rows that, with the models' strokes in the
# best of every order, read the choosing writings best and kept where
# right at least three times as often as wrong) and a capital dictionary
# with its structure section on (--structural 1 --check-names 1), writes their choosing
# writings as packs, held-out digits and capitals (other seeds than
# training) and MNIST samples 600..699; three more runs of each write
# validation characters (the
# training fonts at other seeds). arbitration_rows measures recognition
# mode 3's rows on the training and validation characters of each type
# within its share of each table (what the tables in
# ocrlib/frame/arbitration_tables.cpp hold) and compares each branch of the
# digit decision by structure with the pattern classifier;
# class_check_reach prints top-1 of the held-out characters in modes 1, 2
# and 3 with the structural stage and pattern-only, against the targets,
# and the class-check routines the validation characters reach, with what
# each confirmed and rejected.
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
  case $set in
    digits) model_options="--structural 1" mask=1 ;;
    capitals) model_options="--structural 1 --check-names 1" mask=2 ;;
  esac
  # shellcheck disable=SC2086  # the options are words
  "$bin/mupa_dictbuilder" "$held" --mnist "$bench_root/host-tools/mnist" --set "$set" \
    $model_options --training-pack 1 --test-samples "$samples"
  packs=${set}_training
  for seed in 5000 6000 7000; do
    mkdir -p "$valid/$seed"
    "$bin/mupa_dictbuilder" "$valid/$seed" --set "$set" --stroke-models 0 \
      --test-samples "$((samples * 2))" --test-seed "$seed" >/dev/null
    mv "$valid/$seed/${set}_test.pack" "$valid/${set}_validation_$seed.pack"
    packs="$packs,${set}_validation_$seed"
    rm -rf "${valid:?}/$seed"
  done
  cp "$held/$set.dic" "$held/${set}_training.pack" "$valid/"
  echo "== arbitration rows measured on the training and validation $set"
  "$bin/arbitration_rows" "$valid" "$set" "$packs" "$mask"
  cp "$valid/${set}_validation_5000.pack" "$valid/${set}_test.pack"
done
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
# Then the same with the models chosen across hands (each half of the
# training faces derives models that the other half's writings name and
# keep, never wrong and at least once right there), and mode 3's rows
# measured on validation katakana of the left-out faces (a seed of their
# own) read with those models: the pairs of answers the structural
# recogniser makes on a hand it never saw (printed only: the tables hold
# rows measured on the training faces).
cross_options="--cross-hands 1 --kept-odds 1000 --kept-right 1"
for hand in Klee komatuna Konatu ouzan Yusei aoyagi; do
  echo "== katakana of the faces named *$hand*, left out of training"
  one="$bench_root/structural_kana_$hand"
  rm -rf "$one" && mkdir -p "$one"
  "$bin/mupa_dictbuilder" "$one" --set katakana --structural 1 --check-names 1 \
    --unseen "$hand" --test-samples "$samples" >/dev/null
  "$bin/class_check_reach" "$one"
  echo "== the same, the models chosen across hands ($cross_options)"
  # shellcheck disable=SC2086  # the options are words
  "$bin/mupa_dictbuilder" "$one" --set katakana --structural 1 --check-names 1 \
    $cross_options --unseen "$hand" --test-samples "$samples" >/dev/null
  "$bin/class_check_reach" "$one"
  mkdir -p "$one/validation"
  "$bin/mupa_dictbuilder" "$one/validation" --set katakana --stroke-models 0 --unseen "$hand" \
    --test-samples "$((samples * 2))" --test-seed 7000 >/dev/null
  cp "$one/katakana.dic" "$one/validation/"
  echo "== arbitration rows of those models measured on validation katakana of *$hand*"
  "$bin/arbitration_rows" "$one/validation" katakana katakana_test 8
  rm -rf "$one"
done
rm -rf "$kana_held" "$kana_valid"

# Capital and katakana models whose strokes are numbered as their rows read
# them, on a face left out of training (Comic Neue's capitals, Klee One's
# katakana): in the derived order, in the best of every order up to four
# strokes, and so with each wrong answer on the choosing writings weighed
# ten times against a right one.
for run in capitals:Comic katakana:Klee; do
  set_name=${run%%:*} hand=${run#*:}
  for options in "" "--stroke-orders 4" "--stroke-orders 4 --wrong-cost 10"; do
    echo "== $set_name of the faces named *$hand*, left out of training: ${options:-derived order}"
    one="$bench_root/structural_order_$set_name"
    rm -rf "$one" && mkdir -p "$one"
    # shellcheck disable=SC2086  # the options are words
    "$bin/mupa_dictbuilder" "$one" --set "$set_name" --structural 1 --check-names 1 $options \
      --unseen "$hand" --test-samples "$samples" >/dev/null
    "$bin/class_check_reach" "$one"
    rm -rf "$one"
  done
done
