#!/usr/bin/env bash
# Makes the pictures of the operating manual while the Windows build is
# built: the screens of the road of the sample survey, as the program shows
# them (tools/shell_pictures), as PNG files in a folder.
# It needs nothing that runs on the machine and disturbs none of it (the
# tests' Xvfb and Wine server): it starts an Xvfb of its own on a free
# display and runs Wine in a prefix of its own, "wineprefix-pictures" of
# the build folder, prepared (tools/prepare-runtime.sh) when it is missing
# or its preparation did not finish. On its way out it ends that prefix's
# Wine server and stops its Xvfb by its pid. A step that hangs is ended and
# the build fails.
# Usage: manual_pictures.sh <folder>   (BUILD_WIN: the Windows build folder)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
[ $# -eq 1 ] || { echo "usage: $0 <folder>" >&2; exit 2; }
out=$(realpath -m "$1")
: "${BUILD_WIN:?the Windows build folder}"
export SHEETDESK_WINEPREFIX="$BUILD_WIN/wineprefix-pictures"
# One virtual desktop holds the windows, as in the tests: no window manager.
export SHEETDESK_WINDOWS=desktop
. "$root/tools/wine-env.sh"

fail() {
  echo "manual_pictures: $*" >&2
  exit 1
}

state=$(mktemp -d "${TMPDIR:-/tmp}/sheetdesk-manual.XXXXXX")
xvfb=""
finish() {
  "$WINESERVER" -k 2>/dev/null || true
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$state"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

started=$SECONDS
ready="$WINEPREFIX/.sheetdesk-pictures-ready"
if [ ! -f "$ready" ]; then
  rm -rf "$WINEPREFIX"
  timeout 300 bash "$root/tools/prepare-runtime.sh" --prefix-only >"$state/prefix.log" 2>&1 ||
    fail "the Wine prefix $WINEPREFIX was not prepared: $(cat "$state/prefix.log")"
  touch "$ready"
  echo "manual_pictures: Wine prefix prepared in $((SECONDS - started)) s"
fi

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" >"$state/xvfb.log" 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$state/display" ] && break
  sleep 0.1
done
[ -s "$state/display" ] || fail "Xvfb did not start: $(cat "$state/xvfb.log")"
export DISPLAY=":$(cat "$state/display")"
# No printer: neither the machine's nor the tests' CUPS is asked.
export CUPS_SERVER="$state/no-cups.sock"

pictures_started=$SECONDS
timeout 300 bash "$root/tools/shell_pictures/shell_pictures.sh" "$out" >"$state/pictures.log" 2>&1 ||
  fail "the pictures were not made: $(cat "$state/pictures.log")"
echo "manual_pictures: $(grep -c '\.png$' "$state/pictures.log") pictures in $((SECONDS - pictures_started)) s"
