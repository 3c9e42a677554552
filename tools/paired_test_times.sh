#!/usr/bin/env bash
# The processor time of native test programs of this tree beside the same
# programs of another build, each pair run at the same time so that both
# meet the same load: run as ctest runs them (in the build's bin folder,
# with --gtest_brief=1 and tools/test.sh's sanitizer options) under
# /usr/bin/time. A test given as name=filter also runs here with that
# gtest filter (the other build's tests alone, where this tree's program
# holds more), beside the pair. Prints user and system seconds, the ratio
# to the other build's, the seconds on the clock and the load (the
# one-minute average at the start and the end of each pair).
# Usage: tools/paired_test_times.sh <other build folder> test[=filter] ...
#   e.g. tools/paired_test_times.sh ../defe2e1/build/native \
#          reading_box_ink_test=-BoxInk.TheGrainsOfAFillRubbedOutAreNoMark
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
other=$(cd "${1:?usage: paired_test_times.sh <other build folder> test[=filter] ...}" && pwd)
shift
here=${BUILD_ROOT:-$root/build}/native
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # build folder, test, result name, gtest arguments...
  local build=$1 test=$2 name=$3
  shift 3
  (cd "$build/bin" &&
   /usr/bin/time -f '%U %S %e %x' -o "$work/$name" ./"$test" --gtest_brief=1 "$@" >"$work/$name.log" 2>&1) || true
}
seconds() {  # result name: "processor clock", or nothing when the test failed
  awk '$4 == 0 { printf "%.1f %.1f", $1 + $2, $3 }' "$work/$1"
}
load() { cut -d' ' -f1 /proc/loadavg; }

printf '%-32s %9s %9s %7s %9s %7s %s\n' test other here ratio filtered ratio "clock (other/here/filtered), load"
status=0
for spec in "$@"; do
  test=${spec%%=*}
  filter=
  [ "$spec" = "$test" ] || filter=${spec#*=}
  start=$(load)
  pids=()
  run "$other" "$test" other & pids+=($!)
  run "$here" "$test" here & pids+=($!)
  [ -z "$filter" ] || { run "$here" "$test" filtered "--gtest_filter=$filter" & pids+=($!); }
  wait "${pids[@]}"
  read -r o oc <<<"$(seconds other)" || true
  read -r h hc <<<"$(seconds here)" || true
  f=- fc=- fr=-
  if [ -n "$filter" ]; then
    read -r f fc <<<"$(seconds filtered)" || true
  fi
  if [ -z "${o:-}" ] || [ -z "${h:-}" ] || [ -z "${f:-}" ]; then
    echo "$test: a run failed (logs: $work, kept)" >&2
    trap - EXIT
    status=1
    continue
  fi
  [ "$f" = - ] || fr=$(awk -v a="$f" -v b="$o" 'BEGIN { printf "%.2f", a / b }')
  printf '%-32s %9s %9s %7.2f %9s %7s %s / %s / %s s, load %s to %s\n' "$test" "$o" "$h" \
    "$(awk -v a="$h" -v b="$o" 'BEGIN { print a / b }')" "$f" "$fr" "$oc" "$hc" "$fc" "$start" "$(load)"
  unset o h oc hc
done
exit $status
