#!/usr/bin/env bash
# Sets up a fresh Debian machine (packages, builds, Wine prefix, services) and
# runs every test headless: the native tests under the sanitizers, the
# Windows tests under Wine and Xvfb, and the fuzz targets for a bounded time.
# Ends with one summary line over all of them, then the five slowest tests of
# each build with their times and timeouts.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export BUILD_ROOT=${BUILD_ROOT:-$root/build}

bash tools/install-packages.sh || exit 1
# What the build downloads, fetched before it starts.
bash tools/fetch-mnist.sh "$BUILD_ROOT/host-tools/mnist" || exit 1
bash tools/build.sh || exit 1
BUILD_WIN="$BUILD_ROOT/win" bash tools/prepare-runtime.sh ||
  { echo "tests: the Windows programs' runtime could not be prepared" >&2; exit 1; }

# The feeder that tools/run.sh sets up beside the programs for its sample
# ("SCANFEED.INI") is put aside while the tests set up and remove feeders of
# their own in the same folder, and back afterwards. A copy already aside (a
# run that was killed) is the user's: what stands there then is a test's.
feeder="$BUILD_ROOT/win/bin/SCANFEED.INI"
feeder_aside="$BUILD_ROOT/win/SCANFEED.INI.aside"
if [ -f "$feeder_aside" ]; then
  rm -f "$feeder"
elif [ -f "$feeder" ]; then
  mv "$feeder" "$feeder_aside"
fi
# The Windows tests run side by side in lanes, one for every two cores (two at
# the least): a test under Wine keeps its program, its wineserver and its
# display busy at once, so a lane a core starves them on a busy machine.
cores=$(nproc)
export SHEETDESK_LANES=${SHEETDESK_LANES:-$((cores > 4 ? cores / 2 : 2))}
trap 'bash "$root/tools/services.sh" stop; [ ! -f "$feeder_aside" ] || mv -f "$feeder_aside" "$feeder"' EXIT
env_lines=$(bash tools/services.sh start) ||
  { echo "tests: the services the tests need did not start" >&2; exit 1; }
eval "$env_lines"

export SHEETDESK_REQUIRE_SERVICES=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$cores
passed=0
failed=0
passed_again=
for build in native win fuzz; do
  echo "== tests: $build"
  log="$BUILD_ROOT/$build/ctest.log"
  junit="$BUILD_ROOT/$build/ctest-junit.xml"
  rm -f "$junit"
  ctest --test-dir "$BUILD_ROOT/$build" -j "$jobs" --output-on-failure --output-junit "$junit" 2>&1 |
    tee "$log"
  # "100% tests passed, 0 tests failed out of 12" or "No tests were found!!!"
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
    # Wine has, now and then on a loaded machine, failed a test by its own
    # machinery (a program or child process that did not start, a process
    # killed after its checks had passed), a different test each time. A
    # Windows test that failed is run once more, alone in its lane; both
    # outputs stay above, and the summary names every test that passed only
    # the second time.
    if [ "$build" = win ] && [ "$bad" -gt 0 ] && [ "$bad" -le 3 ]; then
      first_failures=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log" | tr '\n' ' ')
      echo "== tests: $build, the failed ones once more: $first_failures"
      ctest --test-dir "$BUILD_ROOT/$build" --rerun-failed --output-on-failure 2>&1 | tee "$log.again"
      again=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log.again" | tail -n 1)
      if [ -n "$again" ]; then
        still=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$again")
        [ "$still" -eq "$bad" ] || passed_again="$first_failures($((bad - still)) of $bad passed the second time)"
        bad=$still
      fi
    fi
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  elif ! grep -q "No tests were found" "$log"; then
    failed=$((failed + 1))
  fi
done

echo "tests: $passed passed, $failed failed"
[ -z "$passed_again" ] ||
  echo "tests: failed at first, run once more and counted by the second run: $passed_again"
for build in native win fuzz; do
  echo "slowest tests: $build"
  python3 tools/slowest_tests.py "$BUILD_ROOT/$build" "$BUILD_ROOT/$build/ctest-junit.xml" 5
done
[ "$failed" -eq 0 ]
