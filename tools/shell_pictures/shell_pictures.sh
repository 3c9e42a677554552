#!/usr/bin/env bash
# Saves a PNG of each screen of the shell and of the road of the sample
# survey (shell_pictures.cpp: the menu, the sheet settings, the design
# workbench, the survey items, the reading workbench, the list of the
# records read, the tally) into a folder.
# The program runs in a program folder made for the run and removed after
# it: links to the build's programs and libraries, copies of the settings
# and pictures the build writes beside them, and the screens loaded from
# data/screens. The sample, its feeder and the settings the program writes
# stay out of the build's program folder, and what a run of the program
# or of the tests left there does not change the pictures.
# Usage: shell_pictures.sh [folder]   (default: build/shell_pictures)
#   Needs the Windows build (tools/build.sh win), its Wine prefix
#   (tools/prepare-runtime.sh) and a display: the services' one
#   (eval "$(tools/services.sh start)") or the user's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
: "${DISPLAY:?start the services first (eval "$(tools/services.sh start)") or set DISPLAY}"
. "$root/tools/wine-env.sh"
out=$(realpath -m "${1:-$BUILD_ROOT/shell_pictures}")
bin="$BUILD_WIN/bin"

# The program folder "C:\sheetdesk" of the Wine prefix, as a user would
# install it: its path shows in the pictures, the same on every machine.
# Made afresh and taken away at the end; what it holds is the run's own.
program="$WINEPREFIX/drive_c/sheetdesk"
work=$(mktemp -d "${TMPDIR:-/tmp}/sheetdesk-pictures.XXXXXX")
trap 'rm -rf "$work" "$program"' EXIT
rm -rf "$program"
mkdir -p "$program" "$work/pictures"
for file in "$bin"/shell_pictures.exe "$bin"/screen_db_load.exe "$bin"/*.dll; do
  ln -s "$file" "$program/"
done
for file in "$bin"/*.SPC "$bin"/*.BMP "$bin"/*.wav "$bin"/OCR.INI "$bin"/USER.INI "$bin"/西暦和暦.txt; do
  cp "$file" "$program/"
done
cp -r "$root/data/screens" "$program/screens"

cd "$program"
"$WINE" 'C:\sheetdesk\screen_db_load.exe' screens >/dev/null
status=0
"$WINE" 'C:\sheetdesk\shell_pictures.exe' "Z:$(printf '%s' "$work/pictures" | tr '/' '\\')" || status=$?
mkdir -p "$out"
for picture in "$work"/pictures/*.png; do
  [ -f "$picture" ] || continue
  mv "$picture" "$out/"
  echo "$out/${picture##*/}"
done
exit "$status"
