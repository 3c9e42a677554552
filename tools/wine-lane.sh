#!/usr/bin/env bash
# Runs one Windows test program in the lane CTest gave it (the resource
# "lanes" of the file tools/services.sh writes): the lane's Wine prefix,
# display, PostgreSQL server and PDF printer, and a program folder of the
# lane's own, made the image of the build's before the program starts. The
# tests of different lanes share nothing they write, so they run side by
# side; within a lane one runs at a time. Without a lane (CTest run without
# the lanes' file), lane 00, the one of the services' printed environment.
# Usage: wine-lane.sh <Windows build folder> <program folder below the lane>
#                     <program> [arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export BUILD_WIN=$1
folder_below_lane=$2
program=$3
shift 3

lane=00
# CTest names the lane as "id:03,slots:1".
if [ -n "${CTEST_RESOURCE_GROUP_0_LANES:-}" ]; then
  lane=${CTEST_RESOURCE_GROUP_0_LANES#id:}
  lane=${lane%%,*}
fi
lane_root="$BUILD_WIN/lanes/$lane"
mkdir -p "$lane_root"
# One program at a time in a lane, however it was started (two runs of
# CTest at once, or one without the lanes' file).
exec 9>"$lane_root/lock"
flock 9

. "$here/wine-env.sh"
# The lane's services; without them the tests that need one say so.
[ ! -f "$lane_root/env" ] || . "$lane_root/env"

folder="$lane_root/$folder_below_lane"
python3 "$here/lane_folder.py" "$BUILD_WIN/bin" "$folder"
# The data sources' file a test's environment names in lane 00 is its
# lane's.
case "${ODBCINI:-}" in
  "$BUILD_WIN/lanes/00/"*) export ODBCINI="$lane_root/${ODBCINI#"$BUILD_WIN/lanes/00/"}" ;;
esac

cd "$folder"
# Wine takes the current folder from PWD when it is the same folder.
export PWD="$folder"
# The lock stays with this script: a Wine server or a program the test
# leaves running must not hold the lane.
status=0
"$WINE" "$folder/$program" "$@" 9>&- || status=$?
# Wine says nothing of a program it could not load (a library missing or
# failing to start: statuses 0xC0000135 and 0xC0000142, of which the exit
# code keeps the low byte) under WINEDEBUG=-all, and the test would fail
# without a line: it is started once more with the loader's errors shown,
# and the first status is named either way.
case $status in
  53 | 66)
    echo "wine-lane: $program did not start in lane $lane (status $status); once more, with the loader's errors" >&2
    status=0
    WINEDEBUG=err+module "$WINE" "$folder/$program" "$@" 9>&- || status=$?
    ;;
esac
if [ "$status" -ne 0 ]; then
  echo "wine-lane: $program ended with status $status in lane $lane" >&2
fi
exit "$status"
